// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Json.h"
#include "platform/core/Result.h"
#include "platform/scene/Layers.h"

namespace engine
{

/// Which layers' colliders make contacts with which. Box2D filters on 16 category bits, so layers 0 to 15
/// take part in contacts; a collider on a higher layer makes none (queries still see it).
///
/// Project settings (data/project.json) list the pairs that do NOT meet, by layer name, symmetric, under
/// "collisionMatrix"; every other pair meets:
///     "collisionMatrix": { "Bullet": ["Bullet", "Enemy"], "Pickup": ["Wall"] }
/// Listing the exceptions keeps the file short, since almost every pair meets.
class CollisionMatrix final
{
public:
    static constexpr int kLayerCount = 16;

    /// Every layer meets every layer.
    CollisionMatrix();

    /// Reads the "collisionMatrix" entry of the project settings; a missing entry means all pairs meet.
    /// Fails on an unknown layer name, a layer above 15 or a value of the wrong kind.
    [[nodiscard]] static Result<CollisionMatrix> FromSettings(const Json& settings, const Layers& layers,
                                                              const std::string& file);

    void SetCollides(int layerA, int layerB, bool collides);
    bool Collides(int layerA, int layerB) const;
    /// The Box2D category bit of a layer (0 for layers that take no part in contacts).
    static std::uint16_t CategoryBits(int layer);
    /// The categories a collider on this layer meets.
    std::uint16_t MaskBits(int layer) const;

private:
    std::array<std::uint16_t, kLayerCount> masks;
};

} // namespace engine
