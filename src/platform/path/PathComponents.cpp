// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/path/PathComponents.h"

#include "platform/path/PathGrid.h"
#include "platform/path/Seeker.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine
{

void RegisterPathComponents(ComponentRegistry& registry)
{
    registry.Register<Seeker>("Seeker");
    registry.Register<PathGrid>("PathGrid");
}

} // namespace engine
