// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "player/IHighlightable.h"
#include "shift/PartCodes.h"

namespace engine
{
class Animator;
class BoxCollider2D;
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace game
{

class PlayerScript;

/// A machine of the room that forges one kind of spare part. The player starts it with an interaction, a
/// bar fills over the forging time, and the finished part waits on the machine until the player takes it
/// into a hand. A machine with an input part (want) only starts while the player carries that part, and
/// takes it when forging starts. The coil machine (part 4) never runs out: taking its part re-arms it, and
/// it becomes a target again when its activation animation calls Ready().
class AparatusScript final : public engine::Component, public IHighlightable
{
public:
    void Describe(engine::Fields& f) override;
    void Start() override;

    /// Becomes interactible on true (while wanting, only when a hand holds the input part) and shows or
    /// hides the highlights when that changes.
    void Highlight(bool active) override;
    /// Takes the ready part, or starts forging. Does nothing while not interactible or while the machine's
    /// collider is off (forging, or re-arming the coil machine).
    void Interaction() override;

    /// Shows (true) or hides the part on the machine and switches the matching highlight.
    void JunkStateUpdate(bool shown);
    /// Ends forging: the part is ready and the machine is a target again.
    void Forged();
    /// The machine is a target again; the end of the activation animation calls it.
    void Ready();

    /// One tick of timerTic after another, filling the bar, until requiredTime has passed.
    engine::Routine Forging();

    // --- Fields, in content order -----------------------------------------------------------------------
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    /// Part code the machine needs before it forges; kNoPart: none.
    int want = kNoPart;
    engine::Ref<engine::SpriteRenderer> junkSprite;
    engine::Ref<engine::GameObject> hourglass;
    engine::Ref<engine::Animator> hourglassAnimator;
    engine::Ref<engine::GameObject> barfillTransform;
    std::vector<engine::Ref<engine::SpriteRenderer>> highlights;
    engine::Ref<engine::GameObject> aparatusHlight;
    engine::Ref<engine::GameObject> junkHlight;
    engine::Ref<engine::GameObject> hintBubble;
    engine::Ref<PlayerScript> playerScript;
    /// Seconds per forging tick.
    float timerTic = 0.2f;
    /// Local height position of the bar fill when forging starts.
    float emptyBarPosition = 0.32f;
    /// Local height scale of the bar fill when forging ends.
    float filledBarScale = 0.6f;
    /// Seconds of forging.
    float requiredTime = 5.0f;
    /// Part code this machine makes, 1 to 5.
    int junk = 0;
    /// Waiting for the input part; a machine with want kNoPart must start with this false.
    bool wanting = true;
    bool junkReady = false;
    /// Summed tick by tick in 32-bit floats: with the defaults, 25 ticks make 4.9999995, so the part is
    /// ready at the 26th tick.
    float timePassed = 0.0f;
    bool interactible = false;
    /// One clip per part code, entry junk - 1.
    std::vector<engine::AudioClipRef> startClipArray;
    std::vector<engine::AudioClipRef> endClipArray;
    std::vector<engine::AudioClipRef> pickupClipArray;

private:
    void Play(const std::vector<engine::AudioClipRef>& clips) const;
    void SetCollider(bool on);
    void PickUp();
    void StartForging();
    /// One forging tick; false once the part is ready.
    bool Tick();
};

} // namespace game
