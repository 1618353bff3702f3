// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "enemies/GhostAiScript.h"
#include "platform/render/Sprite.h"

namespace engine
{
class Animator;
}

namespace game
{

class CutterLineScript;
class ThrowableScript;

/// The wire ghost. In reach it comes out and, while the player stays within three times its reach (at
/// most twice), lurches at the player throwing a fan of three cutters; every attack ends with a trap
/// dropped where it stands and a lunge. Out of reach it only chases.
class CutwireAiScript final : public GhostAiScript
{
public:
    /// Coming out, aim before a volley, and the time a volley takes (seconds).
    static constexpr double kComeOut = 0.6;
    static constexpr double kAim = 0.3;
    static constexpr double kVolley = 1.2;
    /// Volleys per attack at most, and the recovery after the lunge.
    static constexpr int kMaxVolleys = 2;
    static constexpr float kRecovery = 1.3f;
    /// How the reach grows while the Cutwire is out.
    static constexpr float kOutReach = 3.0f;
    /// The push along a volley.
    static constexpr float kLurchForce = 400.0f;

    void Describe(engine::Fields& f) override;

    /// Cutters parked, traps removed, then the base exorcism.
    void WipeEvent() override;
    /// Whether the Cutwire is out (its reach tripled) right now.
    bool IsOutAttacking() const { return outAttacking; }
    /// Traps this Cutwire has laid that still lie in the level, oldest first.
    int LiveTraps() const;

    // --- Fields ------------------------------------------------------------------------------------------
    std::vector<engine::Ref<ThrowableScript>> projectileArray;
    engine::TemplateRef trap;
    std::vector<engine::SpriteRef> trapSprite;
    /// The hologram that points each volley; one carrying a CutterHoloScript is cast at the volley's start.
    engine::Ref<engine::GameObject> holoTransform;
    engine::Ref<engine::Animator> holoAnimator;
    std::vector<engine::AudioClipRef> soundArray;
    std::vector<engine::AudioClipRef> otherSounds;
    /// Traps left lying at once (at least 1): a long shift with nobody stepping on them would otherwise
    /// pile them up for ever. The oldest goes first. A normal level lays far fewer.
    int maxTraps = 16;
    /// Lines that show each cutter's path while the Cutwire aims a volley (up to three, optional).
    std::vector<engine::Ref<CutterLineScript>> cutterLines;

protected:
    void InRangeAction() override;
    void SingleThrow(engine::Vec2 dir) override;

private:
    engine::Routine CutterThrow();
    void PlayOther(std::size_t index);
    void DropTrap();
    void ShowLines(engine::Vec2 dir);
    void CastHologram(engine::Vec2 dir);

    std::vector<engine::Ref<engine::GameObject>> traps;
    int trapIndex = 0;
    bool spawning = true;
    bool outAttacking = false;
};

} // namespace game
