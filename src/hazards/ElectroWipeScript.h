// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
}

namespace game
{

class BigStrigaScript;

/// The electric discharge the level director sets off where the player stands when the drone is
/// destroyed in a boss chapter: it shows its "wipe" animation there and makes the boss clear the arena.
/// It never parks itself; its animation ends on an empty frame.
class ElectroWipeScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;

    /// Releases the wipe centred on (x, y).
    void Activate(float x, float y);

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<engine::Animator> animator;
    /// The boss that clears the arena; a wipe without one only shows.
    engine::Ref<BigStrigaScript> boss;
};

} // namespace game
