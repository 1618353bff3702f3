// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/core/Random.h"

namespace engine
{
namespace
{
std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// k must be 1 to 31: at 0 the right shift would be by 32, which is undefined.
std::uint32_t Rotl(std::uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}
} // namespace

Random::Random(std::uint64_t seed)
{
    Seed(seed);
}

void Random::Seed(std::uint64_t seed)
{
    std::uint64_t x = seed;
    // Successive SplitMix results differ, so a and b can't both be zero, even for seed 0. An
    // all-zero state would make NextU32 return 0 forever.
    std::uint64_t a = SplitMix(x);
    std::uint64_t b = SplitMix(x);
    state[0] = static_cast<std::uint32_t>(a);
    state[1] = static_cast<std::uint32_t>(a >> 32);
    state[2] = static_cast<std::uint32_t>(b);
    state[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::NextU32()
{
    std::uint32_t result = Rotl(state[1] * 5, 7) * 9;
    // Taken before state[1] changes below; the order of these updates defines the sequence a seed
    // gives.
    std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}

int Random::Range(int a, int b)
{
    // An empty range uses up no draw, so it leaves the sequence where it was.
    if (b <= a)
    {
        return a;
    }
    // Widened before subtracting, since b - a can exceed an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift maps 32 random bits onto the span without the modulo's bias toward small values.
    std::uint64_t r = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
    // With a = 1, b = 7 and a draw of 2^31, r is 6 * 2^31 >> 32 = 3, giving 4. The largest draw
    // gives r = 5, so b stays excluded.
    return static_cast<int>(a + static_cast<std::int64_t>(r));
}

float Random::Value()
{
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b)
{
    return a + (b - a) * Value();
}

Vec2 Random::InsideUnitCircle()
{
    for (;;)
    {
        // Braces evaluate left to right, so x gets the first draw on every compiler. Points in the
        // square's corners are redrawn, which keeps the spread even but makes the number of draws
        // vary.
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f)
        {
            return p;
        }
    }
}

Vec3 Random::InsideUnitSphere()
{
    for (;;)
    {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f)
        {
            return p;
        }
    }
}

} // namespace engine
