// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the player-side components (player, confirm router, hitbox, input layer) under their content
/// names.
void RegisterPlayerComponents(engine::ComponentRegistry& registry);

} // namespace game
