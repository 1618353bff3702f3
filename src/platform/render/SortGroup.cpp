// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/SortGroup.h"

namespace engine
{

void SortGroup::Describe(Fields& f)
{
    f("depthOffset", depthOffset);
}

} // namespace engine
