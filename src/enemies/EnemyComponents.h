// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the enemies and their projectiles under their content names, bases before subclasses, so an
/// operation bound in content on a base (SpawnAudio, WipeEvent) reaches every subclass.
void RegisterEnemyComponents(engine::ComponentRegistry& registry);

} // namespace game
