// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game
{

/// On the one-shot sound template: once the clip has had its game time, leaves the manager's list and
/// removes the copy.
class AudioSourceRemover final : public engine::Component
{
public:
    void Start() override;
    engine::Routine Countdown();

    engine::Ref<engine::AudioSource> source;
};

} // namespace game
