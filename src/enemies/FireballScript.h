// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "enemies/ThrowableScript.h"
#include "platform/audio/AudioClipRef.h"

namespace game
{

class BulletSpreadPoolScript;

/// Nikita's fireball: a thrown projectile that sets off a flame burst (a spread of its pool) where it
/// hits a wall.
class FireballScript final : public ThrowableScript
{
public:
    void Describe(engine::Fields& f) override;
    /// Burst, impact sound, then the hit.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    engine::Ref<BulletSpreadPoolScript> spreadPoolScript;
    std::vector<engine::AudioClipRef> soundClip;
};

} // namespace game
