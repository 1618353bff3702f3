// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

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

class BulletSpreadScript;

/// A stationary boiler that vents a ring of bullets. Its own looping animation drives it: the event
/// BoilerStartup plays the next start-up sound, BoilWave fires the spread. The level-end wipe turns it off.
class BoilerScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;

    /// Animation event: fires the spread from the boiler.
    void BoilWave();
    /// Animation event: plays the start-up sounds in turn.
    void BoilerStartup();
    /// Level-end wipe: "off", and the bullets in flight end.
    void WipeEvent();

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<BulletSpreadScript> spreadScript;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::AudioClipRef> soundClip;
    int index = 0;
};

} // namespace game
