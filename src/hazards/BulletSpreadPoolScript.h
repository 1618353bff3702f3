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

class BulletSpreadScript;

/// Spreads of one pattern handed out in turn, so several bursts can be in flight at once: the
/// BulletSpreadScripts among this object's active descendants. Place it active.
class BulletSpreadPoolScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void Start() override;

    /// Spreads the next spread in turn at origin. The index wraps at the call after the last spread.
    void Ignite(engine::Vec3 origin);
    /// Wipes every spread of the pool (bound to the level-end wipe, called by the boss's electro wipe).
    void WipeEvent();

    /// The spreads, in turn order; filled at start.
    std::vector<engine::Ref<BulletSpreadScript>> allSpreads;
    int spreadIndex = 0;

private:
    void Gather();

    bool gathered = false;
};

} // namespace game
