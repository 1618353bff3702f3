// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
}

namespace game
{

class ShockwaveScript;

/// A stationary coil box on a wall that sends a shockwave straight down. Its own looping animation
/// drives it: SoundPlay hums (two clips in turn, when audible), BoilWave emits the wave from just below
/// the box. The level-end wipe turns it off and ends the wave.
class CoilboxScript final : public engine::Component
{
public:
    /// How far below the box's centre the wave starts (metres).
    static constexpr float kOriginDrop = 0.27f;

    void Describe(engine::Fields& f) override;
    void Start() override;

    /// Animation event: the wave, pushed straight down.
    void BoilWave();
    /// Animation event: the next hum, when audible.
    void SoundPlay();
    /// Level-end wipe.
    void WipeEvent();

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<ShockwaveScript> shock;
    engine::Ref<engine::Animator> animator;
    bool audible = false;
    std::vector<engine::AudioClipRef> soundClip;
    int index = 0;

private:
    engine::Vec2 origin;
};

} // namespace game
