// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
class GameObject;
class Transform;
} // namespace engine

namespace game
{

/// The cinematic overlay that interrupts play: haunting intro, drone hit, victory and the two game-overs.
/// This first version holds what the level director and the confirm router use (the command entry and
/// the droneHit, genAnim and inIntro flags); the overlay's own component work completes it with the
/// intro caption, sounds, the animation-event operations and the door hand-over.
class UpscaleAnimatorScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void Start() override;

    /// Starts an overlay scene: shows target, mirrored by xFlip, and sets the animation trigger command.
    void Activator(const std::string& command, engine::Transform& target, int xFlip);

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> flipSprite;
    engine::Ref<engine::GameObject> handle;
    /// Animator of the generator whose repair won the level; set by the director.
    engine::Ref<engine::Animator> genAnim;
    /// The drone-hit overlay is playing; the director holds events back meanwhile.
    bool droneHit = false;
    /// The intro waits in its loop for the player's confirm.
    bool inIntro = false;
    /// The last command started (for the overlay's own bookkeeping and for tests).
    std::string lastCommand;
};

} // namespace game
