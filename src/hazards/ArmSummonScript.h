// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class GameObject;
}

namespace game
{

class RotationScript;

/// Raises arms out of the floor, one a second, while the level's first haunting enemy haunts alone; it
/// looks again every 0.5 s otherwise. The level-end wipe removes the arms that are left and stops it.
class ArmSummonScript final : public engine::Component
{
public:
    /// Seconds between two looks at the director, and the pause after an arm.
    static constexpr double kLookPeriod = 0.5;

    void Describe(engine::Fields& f) override;
    void Start() override;

    /// Level-end wipe.
    void WipeEvent();

    /// The arms spawned so far (broken ones read as gone).
    const std::vector<engine::Ref<engine::GameObject>>& Arms() const { return arms; }

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<RotationScript> rotationScript;
    engine::TemplateRef arm;

private:
    engine::Routine ArmSpawn();

    std::vector<engine::Ref<engine::GameObject>> arms;
};

} // namespace game
