// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/audio/AudioClipRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
class GameObject;
class TextLabel;
class Transform;
} // namespace engine

namespace game
{

class PlayerScript;
class TransitionScript;

/// The cinematic overlay that interrupts play: the haunting-enemy intro, the drone hit, the victory on the
/// last repaired generator and the two game-overs (a generator exploded, the player killed).
///
/// The level director starts each scene with a command, which is also the animation trigger. The overlay's
/// animation plays on real time, since the game is frozen meanwhile, and calls back: UnlockTime() ends
/// the intro and the drone hit, Victory() clears the arena, GameoverAudio() and Transition() end a lost
/// chapter with the door. IntroLoop() marks the intro waiting for the player's confirm. A game-over
/// scene says why the shift was lost on its card before the door closes; the retry stays automatic.
class UpscaleAnimatorScript final : public engine::Component
{
public:
    static constexpr int kGenDeathLine = 93;
    static constexpr int kCharaDeathLine = 94;

    void Describe(engine::Fields& f) override;
    /// Takes the own animator and puts it on real time.
    void Start() override;

    /// Starts an overlay scene: "introStart", "introEnd", "droneDeath", "genFix", "genDeath" or
    /// "charaDeath". The overlay shows target (its handle moves there), its sprite mirrored by xFlip.
    void Activator(const std::string& command, engine::Transform& target, int xFlip);

    // --- Animation events -------------------------------------------------------------------------------
    /// A lost chapter's scene is over: the door closes, and the chapter loads again behind it.
    void Transition();
    /// Victory scene: game time runs, the winning generator shows fixed, the screen gets "genFix", the
    /// wipe hook clears the arena and the repair counter hides. The chapter binds its closing cutscene to
    /// the same hook; from there on the story, not the overlay, completes the chapter and closes the door.
    void Victory();
    /// End of the intro or the drone hit: game time runs, paused sounds resume, the music is back at its
    /// level after an intro, the player is released and the director replays what it held back.
    void UnlockTime();
    /// The intro waits in its loop for the player's confirm.
    void IntroLoop();
    void GameoverAudio();

    // Fields, in declaration order.
    engine::Ref<engine::Animator> animator;
    engine::Ref<TransitionScript> tranScript;
    /// Mirrored towards the target: its horizontal scale becomes the command's xFlip.
    engine::Ref<engine::GameObject> flipSprite;
    /// Moved onto the target, so the overlay shows it.
    engine::Ref<engine::GameObject> handle;
    /// Animator of the generator whose repair won the level; set by the director.
    engine::Ref<engine::Animator> genAnim;
    /// Gets "genFix" at victory.
    engine::Ref<engine::Animator> screenAnim;
    engine::Ref<PlayerScript> playerScript;
    /// The repair counter, hidden at victory.
    engine::Ref<engine::GameObject> scoreObject;
    /// The drone-hit overlay is playing; the director holds events back meanwhile.
    bool droneHit = false;
    engine::AudioClipRef gameoverClip;
    engine::AudioClipRef ghostIntroAudio;
    /// Bound in the scene to the wipe operations of the level's enemies and hazards (arena clear).
    engine::EventHook wipeEvent;
    /// The intro waits in its loop for the player's confirm.
    bool inIntro = false;
    /// Tier caption of the intro, menu text line tierNumber.
    engine::Ref<engine::TextLabel> ghostTier;
    int tierNumber = 0;
    /// Optional on-screen touch controls, hidden during the intro.
    engine::Ref<engine::GameObject> mcontrols;
    /// The game-over card's caption: why the shift was lost ("A generator blew", "You were caught").
    engine::Ref<engine::TextLabel> reasonText;
    /// menuTxt lines of the two reasons.
    int genDeathLine = kGenDeathLine;
    int charaDeathLine = kCharaDeathLine;
    /// The last command started (for the overlay's own bookkeeping and for tests).
    std::string lastCommand;
};

} // namespace game
