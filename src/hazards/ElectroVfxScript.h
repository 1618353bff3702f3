// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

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

/// One spark of a shockwave's chain: shown where the wave passed, in one of seven shapes (animator
/// triggers "1" to "7"), gone 0.4 s later. Parked (inactive) between sparks.
class ElectroVfxScript final : public engine::Component
{
public:
    /// How long one spark shows (seconds).
    static constexpr double kLifetime = 0.4;

    void Describe(engine::Fields& f) override;
    void Awake() override;

    /// Shows the spark near place (up to 0.1 off on each axis) with the shape named by trigger.
    void Discharge(engine::Vec3 place, std::string trigger);
    /// Parks the spark.
    void AnimationEnd();

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<engine::Animator> animator;

private:
    bool discharging = false;
};

} // namespace game
