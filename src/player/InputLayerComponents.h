// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the input layer (InputScript) under its content name.
void RegisterInputLayerComponents(engine::ComponentRegistry& registry);

} // namespace game
