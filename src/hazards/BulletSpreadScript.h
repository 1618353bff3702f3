// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace game
{

class BulletScript;

/// One pattern of bullets: the BulletScripts among this object's active descendants, laid out in the
/// template with their own directions. It fires them all in one frame (Spread) or one by one (TimedSpread)
/// and ends them (Wipe). Place it active: it parks its bullets at its start.
class BulletSpreadScript final : public engine::Component
{
public:
    /// Seconds between the bullets of a timed spread.
    static constexpr double kBulletGap = 0.05;

    void Start() override;

    /// Moves the spread to origin and casts every bullet in this frame, in array order.
    void Spread(engine::Vec3 origin);
    /// Casts the bullets one by one, kBulletGap apart, from where the spread stands.
    engine::Routine TimedSpread();
    /// Starts TimedSpread on this spread (for animation events and event hooks).
    void WallSpread();
    /// Ends every bullet and stops the spread's own routines (a timed spread casts nothing more).
    void Wipe();

    /// The bullets, in casting order; filled at start.
    std::vector<engine::Ref<BulletScript>> allBullets;

private:
    void Gather();

    bool gathered = false;
};

} // namespace game
