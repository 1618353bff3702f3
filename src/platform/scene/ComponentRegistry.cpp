// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/ComponentRegistry.h"

namespace engine
{

std::unique_ptr<Component> ComponentRegistry::Create(const TypeInfo& info) const
{
    std::unique_ptr<Component> c = info.factory();
    return c;
}

} // namespace engine
