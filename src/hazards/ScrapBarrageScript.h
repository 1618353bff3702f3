// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/audio/AudioClipRef.h"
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

class BulletSpreadScript;
class PlayerScript;

/// A scrap drop aimed at a spot on the floor. Its warning mark shows at once ("spawn"); dropTime s later
/// the scrap lands there, catches the player if the player still stands within kCatchDistance, and bursts
/// its bullet spread from the impact point. The landed scrap stays until a wipe or the next aim.
class ScrapBarrageScript final : public engine::Component
{
public:
    /// How near the spot the player is caught by the impact (metres, in the plane).
    static constexpr float kCatchDistance = 0.5f;

    void Describe(engine::Fields& f) override;
    void OnDisable() override;

    /// Marks the spot and starts the drop. Aiming again before the impact moves the mark; the pending
    /// impact then lands at the new spot too.
    void Aim(engine::Vec2 target);
    /// Cancels a pending impact and hides the barrage: with perma its burst goes for good, otherwise the
    /// burst's bullets stop where they are. Nothing on a hidden barrage.
    void Destruction(bool perma);
    /// Destroys the burst, cancels a pending impact and hides the barrage. Nothing on a hidden barrage.
    void Wipe();
    /// Whether the warning mark shows: an impact is still to come at the barrage's spot.
    bool IsMarked() const;

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<BulletSpreadScript> nova;
    engine::Ref<engine::Animator> animator;
    engine::Ref<PlayerScript> player;
    float dropTime = 0.5f;
    std::vector<engine::AudioClipRef> impactClip;

private:
    engine::Routine Drop();

    /// Impacts still to come; hiding the barrage cancels them all.
    int pendingDrops = 0;
};

} // namespace game
