// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"

namespace engine::test
{
namespace
{
// Runs particle effects and trails through whole engine frames and checks their counts, positions
// and the items that reach the null back end. Where a test passes a frame step, the expected
// numbers follow from frames times step. An effect plays as soon as it is created, so a test that
// must start from nothing calls Stop and Clear before setting its values. The function here builds
// a new engine on each call, so two runs share nothing but the seed.
std::vector<Vec2> RunSparks(std::uint64_t seed)
{
    RenderFixture f;
    f.engine.random.Seed(seed);
    GameObject& o = f.engine.CreateObject("sparks");
    auto& fx = o.AddComponent<ParticleEffect>();
    fx.burst = 5;
    fx.rate = 30;
    fx.speedSpread = 1.0f;
    fx.radius = 0.5f;
    f.engine.RunFrames(20);
    std::vector<Vec2> out;
    for (const auto& p : fx.GetParticles())
    {
        out.push_back(p.position);
    }
    return out;
}
} // namespace

TEST(ParticleEffect, SameSeedGivesTheSameParticles)
{
    std::vector<Vec2> a = RunSparks(7);
    std::vector<Vec2> b = RunSparks(7);
    std::vector<Vec2> c = RunSparks(8);
    // Two empty lists would be equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(ParticleEffect, BurstRateLifetimeAndStop)
{
    RenderFixture f;
    auto& fx = f.engine.CreateObject("fx").AddComponent<ParticleEffect>();
    fx.Stop(); // it played on creation, before these values were set
    fx.Clear();
    fx.burst = 4;
    fx.rate = 10;
    fx.lifetime = 0.5f;
    fx.spreadDegrees = 0.0f;
    fx.directionDegrees = 0.0f;
    fx.speed = 1.0f;
    EXPECT_FALSE(fx.IsPlaying());
    fx.Play();
    // Play emits the burst at once, before a frame has run.
    EXPECT_EQ(fx.GetParticleCount(), 4);
    f.engine.RunFrames(30, 0.01); // 0.3 s: the burst lives, 3 more emitted
    EXPECT_EQ(fx.GetParticleCount(), 7);
    EXPECT_NEAR(fx.GetParticles().front().position.x, 0.3f, 1e-3f)
        << "flies along its direction at its speed";
    fx.Stop();
    EXPECT_FALSE(fx.IsPlaying());
    // Playing means new particles are being born; alive also covers those still flying after Stop.
    EXPECT_TRUE(fx.IsAlive());
    // 0.6 s outlasts the lifetime of 0.5 s, even for a particle born just before Stop.
    f.engine.RunFrames(60, 0.01);
    EXPECT_EQ(fx.GetParticleCount(), 0) << "stopped: the old ones die and none are born";
    EXPECT_FALSE(fx.IsAlive());
}

TEST(ParticleEffect, OneShotEndsAfterItsDurationAndFrozenTimeStandsStill)
{
    RenderFixture f;
    auto& fx = f.engine.CreateObject("fx").AddComponent<ParticleEffect>();
    fx.loop = false;
    fx.duration = 0.2f;
    fx.rate = 100;
    fx.lifetime = 10;
    f.engine.RunFrames(30, 0.01);
    EXPECT_FALSE(fx.IsPlaying());
    // 100 a second for 0.2 s gives 20, and a lifetime of 10 s keeps them alive through the run.
    // The tolerance allows for one birth more or less at the frame boundary.
    EXPECT_NEAR(fx.GetParticleCount(), 20, 1);
    f.engine.time.timeScale = 0.0f;
    Vec2 before = fx.GetParticles().front().position;
    f.engine.RunFrames(10);
    EXPECT_EQ(fx.GetParticles().front().position, before);
}

TEST(ParticleEffect, ParticlesAreDrawnWithTheirColourOverLife)
{
    RenderFixture f;
    auto& fx = f.engine.CreateObject("fx").AddComponent<ParticleEffect>();
    fx.Stop();
    fx.Clear();
    fx.lifetime = 1.0f;
    fx.color = {1, 0, 0, 1};
    fx.endColor = {0, 0, 1, 1};
    fx.size = 1.0f;
    fx.endSize = 1.0f;
    fx.Emit(1);
    // One frame takes the particle a quarter through its life of 1 s, so red falls from 1 to 0.75
    // and blue rises from 0 to 0.25.
    f.engine.RunFrames(1, 0.25);
    ASSERT_EQ(f.DrawnNames(), (std::vector<std::string>{"fx"}));
    const DrawItem& d = f.backend.LastFrame().back();
    EXPECT_NEAR(d.color.r, 0.75f, 1e-3f);
    EXPECT_NEAR(d.color.b, 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(d.rect.width, 72.0f);
}

TEST(TrailRenderer, FollowsTheObjectFadesAndClears)
{
    RenderFixture f;
    GameObject& o = f.engine.CreateObject("trail");
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.time = 0.1f;
    for (int i = 0; i < 4; ++i)
    {
        o.transform().SetPosition(Vec2{static_cast<float>(i), 0});
        f.engine.RunFrames(1, 0.02);
    }
    // The oldest point is at most 4 * 0.02 = 0.08 s old, under the trail's 0.1 s, so none has
    // expired yet.
    EXPECT_EQ(trail.GetPoints().size(), 4u);
    const DrawItem* d = nullptr;
    for (const auto& item : f.backend.LastFrame())
    {
        // Keeps the last line item of the frame and passes over items of other kinds.
        d = item.kind == DrawKind::Line ? &item : d;
    }
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->pointColors.size(), d->points.size());
    EXPECT_LT(d->pointColors.front().a, d->pointColors.back().a) << "the old end fades";

    trail.Clear();
    EXPECT_TRUE(trail.GetPoints().empty());
    o.transform().SetPosition(Vec2{50, 0});
    f.engine.RunFrames(1, 0.02);
    ASSERT_EQ(trail.GetPoints().size(), 1u) << "no streak back to where the object was";
    EXPECT_EQ(trail.GetPoints().front().position, (Vec2{50, 0}));

    f.engine.RunFrames(10, 0.02);
    // 0.2 s is twice the trail's time, yet one point stays at the object while the trail is
    // emitting.
    EXPECT_EQ(trail.GetPoints().size(), 1u) << "standing still lays no new points";
    trail.emitting = false;
    f.engine.RunFrames(10, 0.02);
    EXPECT_TRUE(trail.GetPoints().empty()) << "points expire after the trail's time";
}

} // namespace engine::test
