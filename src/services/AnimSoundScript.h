// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/scene/Component.h"

namespace game
{

/// Plays sounds for animation events, on the manager's long pool.
class AnimSoundScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    /// Plays clipArray[number]; a number outside the array plays nothing.
    void AnimAudio(int number);
    // Animation events call operations without arguments; these play the first clips.
    void AnimAudio0() { AnimAudio(0); }
    void AnimAudio1() { AnimAudio(1); }
    void AnimAudio2() { AnimAudio(2); }
    void AnimAudio3() { AnimAudio(3); }

    std::vector<engine::AudioClipRef> clipArray;
};

} // namespace game
