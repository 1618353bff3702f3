// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/Registration.h"

#include "enemies/EnemyComponents.h"
#include "hazards/HazardComponents.h"
#include "menus/MenuComponents.h"
#include "menus/StoryComponents.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioComponents.h"
#include "platform/input/InputComponents.h"
#include "platform/path/PathComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiComponents.h"
#include "player/InputLayerComponents.h"
#include "player/PlayerComponents.h"
#include "services/ServicesComponents.h"
#include "shift/AparatusComponents.h"
#include "shift/CinematicsComponents.h"
#include "shift/ShiftComponents.h"

namespace app
{

// Fills the engine's component registry by passing that one registry through a registration
// function for each area, platform areas first and the game's own after them. Nothing is returned,
// so a caller learns of no result here.
void RegisterAllComponents(engine::Engine& engine)
{
    // Held by reference, so each call below adds to the registry the engine itself owns; types put
    // into a copy would be gone when this function returns.
    engine::ComponentRegistry& registry = engine.Registry();
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterAnimComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterInputComponents(registry);
    engine::RegisterPathComponents(registry);
    engine::RegisterUiComponents(registry);
    // The game's areas start here. A new area needs its header included above and its own call in
    // this list, or its types stay out of this registration.
    game::RegisterServicesComponents(registry);
    game::RegisterShiftComponents(registry);
    game::RegisterCinematicsComponents(registry);
    game::RegisterAparatusComponents(registry);
    game::RegisterPlayerComponents(registry);
    game::RegisterInputLayerComponents(registry);
    game::RegisterMenuComponents(registry);
    game::RegisterStoryComponents(registry);
    game::RegisterEnemyComponents(registry);
    game::RegisterHazardComponents(registry);
}

} // namespace app
