// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/core/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"

namespace
{
using namespace engine;

/// A 16 x 9 m arena with four walls, 200 dynamic bodies wandering under forces and 300 dynamic trigger
/// bullets bouncing about: a busy boss fight.
struct Arena
{
    // Must stay ahead of world, whose initialiser uses it: members are initialised in the order
    // they are declared.
    Engine e{"/nonexistent"};
    PhysicsWorld& world = e.AddSystem(std::make_unique<PhysicsWorld>(e));
    // Plain pointers to components created on the engine's objects, kept so that BM_ArenaStep can
    // push the walkers. They are of no use once e is gone.
    std::vector<Rigidbody2D*> walkers;

    Arena()
    {
        auto wall = [&](Vec2 at, Vec2 size)
        {
            GameObject& o = e.CreateObject("wall");
            o.transform().SetPosition(at);
            o.AddComponent<BoxCollider2D>().SetSize(size);
        };
        // Centres lie half a wall thickness outside the arena, so the inner faces are at x = ±8
        // and y = ±4.5. The extra half metre of width makes the top and bottom walls reach over
        // the side walls, which leaves no gap in the corners.
        wall({0, 4.75f}, {16.5f, 0.5f});
        wall({0, -4.75f}, {16.5f, 0.5f});
        wall({8.25f, 0}, {0.5f, 9.0f});
        wall({-8.25f, 0}, {0.5f, 9.0f});
        // A fixed seed gives the same layout on each run. The draws share one sequence, so adding
        // or reordering one changes all that follow.
        Random rng(7);
        for (int i = 0; i < 200; ++i)
        {
            GameObject& o = e.CreateObject("walker");
            // The range keeps centres at least 0.5 from the inner faces, more than the 0.25
            // radius, so no walker starts inside a wall. Walkers may overlap one another.
            o.transform().SetPosition(Vec2{rng.Range(-7.5f, 7.5f), rng.Range(-4.0f, 4.0f)});
            auto& rb = o.AddComponent<Rigidbody2D>();
            rb.linearDrag = 5.0f;
            rb.fixedRotation = true;
            o.AddComponent<CircleCollider2D>().SetRadius(0.25f);
            walkers.push_back(&rb);
        }
        for (int i = 0; i < 300; ++i)
        {
            GameObject& o = e.CreateObject("bullet");
            o.layer = 7;
            o.transform().SetPosition(Vec2{rng.Range(-7.5f, 7.5f), rng.Range(-4.0f, 4.0f)});
            auto& rb = o.AddComponent<Rigidbody2D>();
            auto& c = o.AddComponent<CircleCollider2D>();
            c.SetRadius(0.1f);
            c.SetTrigger(true);
            // The random vector supplies the direction alone: normalising and scaling gives a
            // speed of 8, or 0.16 per step of 0.02.
            rb.SetVelocity(Vec2{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)}.Normalized() * 8.0f);
        }
    }
};

void BM_ArenaStep(benchmark::State& state)
{
    Arena arena;
    Random rng(3);
    for (auto _ : state)
    {
        for (Rigidbody2D* rb : arena.walkers)
        {
            // Each walker gets a new random push before each step, up to 40 per axis. Drawing the
            // numbers is part of the measured time.
            rb->AddForce(Vec2{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)} * 40.0f);
        }
        arena.world.FixedStep(0.02);
    }
    state.SetLabel("one fixed step, 200 bodies + 300 trigger bullets + 4 walls");
}
BENCHMARK(BM_ArenaStep)->Unit(benchmark::kMicrosecond);

void BM_CircleCast(benchmark::State& state)
{
    Arena arena;
    // One step runs before the casts and none between them, so they all query the same unmoving
    // scene.
    arena.world.FixedStep(0.02);
    float angle = 0.0f;
    for (auto _ : state)
    {
        // Turns the ray before each cast, so the result is not that of a single direction.
        angle += 7.0f;
        auto hit = arena.world.CircleCast({0, 0}, 0.3f, Rotate({1, 0}, angle), 10.0f, LayerMask{1u});
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_CircleCast)->Unit(benchmark::kMicrosecond);
} // namespace
