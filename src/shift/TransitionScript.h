// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/audio/AudioClipRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
}

namespace game
{

class PlayerScript;

/// The door that covers every scene change. It opens when a scene starts and then releases the game;
/// closing it ends the scene, and at the end of its closing the game manager loads the next one.
///
/// The door's animation plays on real time (the game is frozen while it moves) and calls back PlayOpen()
/// and Starter() when it opens, Loader() when it has closed.
class TransitionScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    /// Takes the own animator. The first door of the run is shown open at once and releases the game in
    /// this call; every later door waits for its opening animation.
    void Start() override;

    /// Closes the door (the overlay's game over, the menu, the end of a cutscene or of the credits).
    void Transition();
    /// Animation event, the door is open: background sounds are allowed again, game time runs and the
    /// player may move.
    void Starter();
    /// Animation event, the door starts to open: its sound.
    void PlayOpen();
    /// Animation event, the door is shut: the manager loads the next scene.
    void Loader();

    // Fields, in declaration order.
    engine::Ref<PlayerScript> playerScript;
    engine::Ref<engine::Animator> animator;
    engine::AudioClipRef doorCloseSound;
    engine::AudioClipRef doorOpenSound;
};

} // namespace game
