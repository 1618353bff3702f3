// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/InputComponents.h"

#include "platform/input/PlayerInput.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine
{

void RegisterInputComponents(ComponentRegistry& registry)
{
    registry.Register<PlayerInput>("PlayerInput");
}

} // namespace engine
