// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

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

/// One lightning of Zmora's super slam. A bolt strikes one of the first three of its placed locations;
/// its animation ("activate") shows the warning, the strike and its lethal moment.
class ThunderScript final : public engine::Component
{
public:
    /// Only this many of the locations are struck.
    static constexpr int kStrikeSpots = 3;

    void Describe(engine::Fields& f) override;

    /// Moves to one of the locations, chosen uniformly, and strikes. Nothing without locations.
    void Bolt();

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Vec2> location;
};

} // namespace game
