// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/PlayerComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "player/HitboxScript.h"
#include "player/InputScript.h"
#include "player/InteractionScript.h"
#include "player/PlayerScript.h"
#include "player/TouchControlsVisibility.h"

namespace game
{

// Binds the player-side component types to the names content uses for them, and some PlayerScript
// methods to names of their own.
void RegisterPlayerComponents(engine::ComponentRegistry& registry)
{
    // These strings must match the content: the running clip calls FootstepsAudio and the eating
    // clip calls PostEat.
    registry.Register<PlayerScript>("PlayerScript")
        .Op<&PlayerScript::InputConfirm>("InputConfirm")
        .Op<&PlayerScript::Gameover>("Gameover")
        .Op<&PlayerScript::ArraySwapper>("ArraySwapper")
        .Op<&PlayerScript::TargetUpdate>("TargetUpdate")
        .Op<&PlayerScript::EatEnder>("EatEnder")
        .Op<&PlayerScript::PostEat>("PostEat")
        .Op<&PlayerScript::FootstepsAudio>("FootstepsAudio");
    registry.Register<InteractionScript>("InteractionScript");
    registry.Register<HitboxScript>("HitboxScript");
    registry.Register<InputScript>("InputScript");
    registry.Register<TouchControlsVisibility>("TouchControlsVisibility");
}

} // namespace game
