// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "player/IHighlightable.h"
#include "shift/PartCodes.h"

namespace engine
{
class Animator;
class AudioSource;
class BoxCollider2D;
class GameObject;
class ParticleEffect;
class SpriteRenderer;
class TextLabel;
} // namespace engine

namespace game
{

class PlayerScript;
class RotationScript;

/// One generator of the room. It works until the director breaks it with a defect that wants one or two
/// parts and gives it a repair time; then it sparks, shows a time bar and a countdown, and waits for the
/// player. The first interaction reveals the wanted parts, later ones take matching parts out of the
/// player's hands. With both slots filled it reports the repair and, 2 s later, goes back to the working
/// list; when its time runs out it explodes and reports a game over.
class EngineScript final : public engine::Component, public IHighlightable
{
public:
    /// menuTxt line of the mark shown instead of a number where the countdown stands still ("∞").
    static constexpr int kEndlessMarkLine = 108;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

    void Highlight(bool active) override;
    void Interaction() override;

    /// Breaks the generator: wants randomWant (kNoPart in a slot that wants nothing) within time
    /// seconds (kEndlessRepairTime: the countdown stands still).
    void DefectStart(std::array<int, 2> randomWant, float time);
    /// Runs 2 s after a completed repair: back to working.
    void PostRepair();

    /// broken true: after 0.5 s the generator becomes a target. false: 2 s after a repair it settles.
    engine::Routine Break(bool broken);
    /// The repair countdown, one tick of timerTic at a time, until completion or expiry.
    engine::Routine Countdown();

    // --- Fields, in content order -----------------------------------------------------------------------
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SpriteRenderer> highlight;
    std::array<engine::Ref<engine::SpriteRenderer>, 2> junk;
    engine::SpriteRef checkerSprite;
    std::array<engine::Ref<engine::Animator>, 2> junkAnimator;
    engine::Ref<engine::GameObject> barfillTransform;
    engine::Ref<engine::TextLabel> timerText;
    engine::Ref<engine::GameObject> secondBubble;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    engine::Ref<engine::GameObject> uiObject;
    std::vector<engine::Ref<engine::ParticleEffect>> sparks;
    engine::Ref<RotationScript> rotationScript;
    engine::Ref<engine::Animator> sparkAnimator;
    engine::Ref<PlayerScript> playerScript;
    float timerTic = 0.2f;
    float emptyBarPosition = -0.9f;
    float filledBarScale = 1.8f;
    int nextSparkTime = 5;
    int sparkIndex = 0;
    int xFlip = 1;
    bool redBats = false;
    std::array<int, 2> want{kNoPart, kNoPart};
    float requiredTime = 0.0f;
    /// Summed tick by tick in 32-bit floats, so the remainder and the expiry fall on the same ticks as
    /// the level's timing was tuned for (40 s expires at the 200th tick, with a sum of 40.00008).
    float timePassed = 0.0f;
    bool interactible = false;
    bool wanting = false;
    std::array<std::string, 3> sparkTrigger{"sparkA", "sparkB", "sparkC"};
    int sparkTimer = 0;
    std::array<engine::AudioClipRef, 2> dmgClip;
    std::array<engine::AudioClipRef, 2> exploClip;
    std::array<engine::AudioClipRef, 2> viewClip;
    std::array<engine::AudioClipRef, 2> repairClip;
    std::array<engine::AudioClipRef, 2> lateClip;
    std::array<engine::AudioClipRef, 10> insertClip;
    engine::Ref<engine::AudioSource> lateSource;
    bool isLate = false;
    int soundSide = 0;

private:
    void ShowPart(std::size_t bubble, int code);
    void SetSparks(bool playing);
    /// One countdown tick; false once the generator has expired.
    bool Tick();
    void Deliver();
};

} // namespace game
