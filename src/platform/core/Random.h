// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace engine
{

/// The engine's one random source (xoshiro128**), seedable so a run with the same seed repeats exactly.
/// Draws are uniform: integers in [a, b) with b excluded, reals in [a, b] with both ends included.
class Random final
{
public:
    explicit Random(std::uint64_t seed = 1);

    void Seed(std::uint64_t seed);
    /// An integer in [a, b); returns a when b <= a.
    int Range(int a, int b);
    /// A real in [a, b].
    float Range(float a, float b);
    /// A real in [0, 1].
    float Value();
    /// A point inside (or on) the unit circle.
    Vec2 InsideUnitCircle();
    /// A point inside (or on) the unit sphere.
    Vec3 InsideUnitSphere();
    std::uint32_t NextU32();

private:
    std::uint32_t state[4] = {};
};

} // namespace engine
