// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the shockwave under its content name.
void RegisterShockwaveComponents(engine::ComponentRegistry& registry);

} // namespace game
