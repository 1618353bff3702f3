// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/InputLayerComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "player/InputScript.h"

namespace game
{

void RegisterInputLayerComponents(engine::ComponentRegistry& registry)
{
    registry.Register<InputScript>("InputScript");
}

} // namespace game
