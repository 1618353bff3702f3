// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"

namespace game
{

/// A loose part of a debris effect: flung up once with a random push and a spin, it falls under its
/// body's gravity and goes when it drops back to its starting height (local y 0) or after at most 0.8 s.
/// Place it above local y 0 in its effect, or it goes at its first frame.
class PartsScatterScript final : public engine::Component
{
public:
    static constexpr float kTorque = 300.0f;

    void Start() override;
    void Update() override;
};

} // namespace game
