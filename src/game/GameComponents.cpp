// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "game/GameComponents.h"

#include "enemies/EnemyComponents.h"
#include "hazards/HazardComponents.h"
#include "menus/MenuComponents.h"
#include "player/PlayerComponents.h"
#include "services/ServicesComponents.h"
#include "shift/ShiftComponents.h"

namespace game
{

void RegisterGameComponents(engine::ComponentRegistry& registry)
{
    RegisterServicesComponents(registry);
    RegisterShiftComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterMenuComponents(registry);
    // Enemies before hazards: a hazard may derive from an enemy base, and bases register first.
    RegisterEnemyComponents(registry);
    RegisterHazardComponents(registry);
}

} // namespace game
