// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/Bot.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/EmptyChapterOne.h"
#include "app/bot/Navigator.h"
#include "app/bot/RoomView.h"
#include "enemies/AiScript.h"
#include "hazards/CutterLineScript.h"
#include "hazards/TrapScript.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "player/PlayerScript.h"
#include "shift/EngineScript.h"
#include "shift/PartCodes.h"
#include "shift/RotationScript.h"
#include "support/CountingAllocator.h"

// The bot over the real chapter 1: what its room view sees, that it keeps off lethal things it sees, and that
// its steps allocate nothing once it knows the room.

namespace app
{
namespace
{
constexpr double kFrame = game::test::TestWorld::kFrame;
/// Layer 6 is the hazards' layer.
constexpr int kHazardLayer = 6;

/// The empty chapter 1, with what these tests place in it.
class ChapterOne : public test::EmptyChapterOne
{
public:
    template <class T> T* Get(const std::string& path)
    {
        engine::GameObject* o = GetEngine().FindByPath(path);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }

    /// A lethal-looking (or, untagged, harmless) trigger box on the hazards' layer.
    engine::GameObject& AddBox(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                               const std::string& tag)
    {
        engine::GameObject& o = GetEngine().CreateObject(name);
        o.tag = tag;
        o.layer = kHazardLayer;
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider2D>();
        box.isTrigger = true;
        box.SetSize(size);
        return o;
    }
};

/// An enemy kind the bot has never heard of: its own code says how far it reaches.
class LongArmScript final : public game::AiScript
{
public:
    float DangerReach() const override { return 3.5f; }
};

const RoomView::Danger* DangerNear(const RoomView& room, engine::Vec2 at, bool lethal)
{
    for (const RoomView::Danger& d : room.dangers)
    {
        engine::Vec2 centre = (d.extent.min + d.extent.max) * 0.5f;
        if (d.lethal == lethal && engine::Vec2::Distance(centre, at) < 0.05f)
        {
            return &d;
        }
    }
    return nullptr;
}

// A trap is kept off from the moment it lies (it arms under whoever stands there) by its ring; once it
// snaps, out to where its jaws still catch the player's centre; once they have closed it is nothing.
TEST(RoomView, ATrapIsKeptOffFromWhenItLiesUntilItsJawsHaveClosed)
{
    ChapterOne world;
    engine::Engine& e = world.GetEngine();
    auto* player = world.Get<game::PlayerScript>("PlayerRig/Player");
    ASSERT_TRUE(player && player->rb);
    const engine::Vec2 trapAt{3.0f, -1.5f};
    player->rb->SetPosition({-3.0f, -1.5f});
    auto tmpl = e.Templates().Get("cutwire_trap");
    ASSERT_TRUE(tmpl.Ok());
    engine::GameObject& t = e.Instantiate(*tmpl.Value(), {trapAt.x, trapAt.y, 0.0f});
    auto* trap = t.GetComponent<game::TrapScript>();
    RoomView room;
    auto reachNow = [&]
    {
        EXPECT_TRUE(room.Look(e));
        const RoomView::Danger* d = DangerNear(room, trapAt, true);
        EXPECT_TRUE(d == nullptr || d->still) << "a trap does not move";
        return d != nullptr ? d->reach : -1.0f;
    };
    world.Frames(1);
    ASSERT_FALSE(trap->IsSet());
    EXPECT_NEAR(reachNow(), trap->Radius(), 1e-4f) << "lying, arming";
    world.Seconds(0.5);
    ASSERT_TRUE(trap->IsSet());
    EXPECT_NEAR(reachNow(), trap->Radius(), 1e-4f) << "armed";
    player->rb->SetPosition(trapAt);
    ASSERT_TRUE(world.RunUntil([&] { return trap->HasSnapped(); }, 0.5));
    player->rb->SetPosition({-3.0f, -1.5f});
    world.Frames(1);
    EXPECT_NEAR(reachNow(), game::TrapScript::kCatchDistance - room.playerRadius, 1e-4f)
        << "its jaws closing";
    world.Seconds(0.4);
    EXPECT_LT(reachNow(), 0.0f) << "closed: nothing to keep off while it fades";
}

// A throw line that shows is a lethal strip along its segment, from where the throw starts to the wall it
// ends on; a hidden line is nothing.
TEST(RoomView, AShownThrowLineIsALethalStripAlongItsPath)
{
    ChapterOne world;
    engine::Engine& e = world.GetEngine();
    engine::GameObject& o = e.CreateObject("Throw line");
    o.AddComponent<engine::LineRenderer>();
    auto& line = o.AddComponent<game::CutterLineScript>();
    line.layerMask.bits = 1u << e.GetLayers().NameToLayer("Wall");
    RoomView room;
    world.Frames(1);
    ASSERT_TRUE(room.Look(e));
    EXPECT_TRUE(room.dangers.empty()) << "hidden until it is displayed";
    line.DisplayLine({-3.0f, -0.6f, 0.0f}, {1.0f, 0.0f});
    ASSERT_TRUE(room.Look(e));
    ASSERT_EQ(room.dangers.size(), 1u);
    const RoomView::Danger& d = room.dangers.front();
    EXPECT_TRUE(d.lethal);
    EXPECT_TRUE(d.line);
    EXPECT_GT(d.to.x, 6.0f) << "the strip runs on to the right-hand wall";
    struct Case
    {
        engine::Vec2 at;
        bool inside;
    };
    for (Case c : {Case{{0.0f, -0.6f}, true}, Case{{5.0f, -0.45f}, true}, Case{{0.0f, 0.4f}, false},
                   Case{{-4.0f, -0.6f}, false}})
    {
        EXPECT_EQ(RoomView::GapTo(d, c.at) < 0.0f, c.inside) << c.at.x << ", " << c.at.y;
    }
    world.Seconds(0.5);
    ASSERT_TRUE(room.Look(e));
    EXPECT_TRUE(room.dangers.empty()) << "gone once the line hides";
}

// A lethal thing in flight (a bullet, a wave) is also the strip it will sweep over the next moments: a point
// ahead on its line is in danger, the same point behind it is not; a still one is only where it lies, and
// an enemy's own body is read by its reach alone, wherever its run carries it.
TEST(RoomView, ALethalThingInFlightIsSeenAlongItsLineAhead)
{
    struct Case
    {
        engine::Vec2 velocity;
        bool enemy;
        bool aheadInDanger;
    };
    for (Case c : {Case{{4.0f, 0.0f}, false, true}, Case{{0.0f, 0.0f}, false, false},
                   Case{{0.0f, -4.0f}, false, false}, Case{{4.0f, 0.0f}, true, false}})
    {
        ChapterOne world;
        engine::Engine& e = world.GetEngine();
        engine::GameObject& o = world.AddBox("Flame", {-2.0f, -1.0f}, {0.3f, 0.3f}, "Deadly");
        auto& body = o.AddComponent<engine::Rigidbody2D>();
        if (c.enemy)
        {
            o.AddComponent<LongArmScript>();
        }
        world.Frames(1);
        body.SetVelocity(c.velocity);
        RoomView room;
        ASSERT_TRUE(room.Look(e));
        float ahead = RoomView::kNeverExpires;
        float behind = RoomView::kNeverExpires;
        for (const RoomView::Danger& d : room.dangers)
        {
            if (d.lethal)
            {
                ahead = std::min(ahead, RoomView::GapTo(d, {-1.0f, -1.0f}));
                behind = std::min(behind, RoomView::GapTo(d, {-3.0f, -1.0f}));
            }
        }
        EXPECT_EQ(ahead < 0.0f, c.aheadInDanger)
            << c.velocity.x << ", " << c.velocity.y << " enemy " << c.enemy;
        EXPECT_GT(behind, 0.0f) << "never behind it";
    }
}

// On the bot's path grid a trap blocks the cells in its reach: a route across the floor runs straight over
// open floor, bends round the trap while it arms and while it is set, and runs straight again once it has
// gone.
TEST(Navigator, RoutesRoundATrapUntilItHasGone)
{
    ChapterOne world;
    engine::Engine& e = world.GetEngine();
    RoomView room;
    ASSERT_TRUE(room.Look(e));
    room.LookAtWalls(e);
    Navigator navigator;
    ASSERT_TRUE(navigator.Bake(*e.GetSystem<engine::PhysicsWorld>(), room));
    const engine::Vec2 from{-3.5f, -0.6f};
    const engine::Vec2 to{3.5f, -0.6f};
    const engine::Vec2 trapAt{0.0f, -0.6f};
    // How near the body's centre comes to the trap walking the route from `from`.
    auto closest = [&]
    {
        EXPECT_TRUE(room.Look(e));
        room.player = from;
        EXPECT_TRUE(navigator.Route(room, to));
        engine::Vec2 pos = from;
        float near = engine::Vec2::Distance(pos, trapAt);
        engine::Vec2 dir;
        for (int step = 0; step < 1000 && navigator.Steer(pos, dir); ++step)
        {
            pos += dir * 0.05f;
            near = std::min(near, engine::Vec2::Distance(pos, trapAt));
        }
        EXPECT_LT(engine::Vec2::Distance(pos, to), 0.3f) << "the route reaches its goal";
        return near;
    };
    // The player waits at the start, well off the trap, so it stays armed.
    auto* player = world.Get<game::PlayerScript>("PlayerRig/Player");
    ASSERT_TRUE(player && player->rb);
    player->rb->SetPosition(from);
    world.Frames(1);
    EXPECT_LT(closest(), 0.2f) << "open floor: the route runs straight";
    auto tmpl = e.Templates().Get("cutwire_trap");
    ASSERT_TRUE(tmpl.Ok());
    engine::GameObject& t = e.Instantiate(*tmpl.Value(), {trapAt.x, trapAt.y, 0.0f});
    auto* trap = t.GetComponent<game::TrapScript>();
    world.Frames(1);
    ASSERT_FALSE(trap->IsSet());
    EXPECT_GT(closest(), trap->Radius() + room.playerRadius) << "arming, the route keeps the body off it";
    world.Seconds(0.5);
    ASSERT_TRUE(trap->IsSet());
    EXPECT_GT(closest(), trap->Radius() + room.playerRadius) << "armed, the route keeps the body off it";
    e.Destroy(t);
    world.Frames(1);
    EXPECT_LT(closest(), 0.2f) << "gone, the floor is open again";
}

TEST(RoomView, SeesWhatAPlayerSees)
{
    ChapterOne world;
    engine::Engine& e = world.GetEngine();
    RoomView room;
    ASSERT_TRUE(room.Look(e));
    EXPECT_TRUE(room.newRoom);
    EXPECT_TRUE(room.inLevel);
    EXPECT_EQ(room.generators.size(), 3u);
    EXPECT_EQ(room.machines.size(), 3u);
    EXPECT_TRUE(room.dangers.empty());
    ASSERT_TRUE(room.Look(e));
    EXPECT_FALSE(room.newRoom) << "the same director and player are the same room";

    // A broken generator shows that it is broken, but what it wants only after a look.
    auto* generator = world.Get<game::EngineScript>("Level/Generator 1");
    ASSERT_NE(generator, nullptr);
    generator->want = {1, game::kNoPart};
    generator->wanting = false;
    ASSERT_TRUE(room.Look(e));
    auto seen = [&]() -> const RoomView::Generator&
    {
        for (const RoomView::Generator& g : room.generators)
        {
            if (g.spot.key == reinterpret_cast<std::uintptr_t>(generator->boxCollider.Get()))
            {
                return g;
            }
        }
        ADD_FAILURE() << "generator 1 is not in the view";
        return room.generators.front();
    };
    EXPECT_TRUE(seen().broken);
    EXPECT_FALSE(seen().revealed);
    EXPECT_EQ(seen().want[0], game::kNoPart) << "the wanted part is hidden before the look";
    generator->wanting = true;
    ASSERT_TRUE(room.Look(e));
    EXPECT_EQ(seen().want[0], 1);

    // Lethal things by tag, under a tagged parent too; an untagged collider and a hidden one are nothing.
    world.AddBox("Spikes", {3.0f, -3.0f}, {1.0f, 0.5f}, "Deadly");
    engine::GameObject& flame = world.AddBox("Flame", {-3.0f, -3.0f}, {0.4f, 0.4f}, "veryDeadly");
    engine::GameObject& ember = e.CreateObject("Ember", &flame);
    ember.transform().SetPosition(engine::Vec2{-3.0f, -4.0f});
    ember.AddComponent<engine::CircleCollider2D>().isTrigger = true;
    world.AddBox("Crate", {0.0f, -3.5f}, {0.5f, 0.5f}, "Untagged");
    engine::GameObject& hidden = world.AddBox("Hidden", {1.0f, -3.5f}, {0.5f, 0.5f}, "Deadly");
    hidden.SetActive(false);
    world.Frames(1);
    ASSERT_TRUE(room.Look(e));
    EXPECT_EQ(room.dangers.size(), 3u);
    const RoomView::Danger* spikes = DangerNear(room, {3.0f, -3.0f}, true);
    ASSERT_NE(spikes, nullptr);
    EXPECT_NEAR(spikes->extent.max.x - spikes->extent.min.x, 1.0f, 0.03f);
    EXPECT_NEAR(spikes->extent.max.y - spikes->extent.min.y, 0.5f, 0.03f);
    EXPECT_EQ(spikes->reach, 0.0f);
    EXPECT_NE(DangerNear(room, {-3.0f, -3.0f}, true), nullptr);
    EXPECT_NE(DangerNear(room, {-3.0f, -4.0f}, true), nullptr) << "a collider under a lethal object";

    // Enemies by the reach their own code reports: the base's attack range, or a kind's own.
    engine::GameObject& lurker = e.CreateObject("Lurker");
    lurker.transform().SetPosition(engine::Vec2{-4.0f, 3.0f});
    lurker.AddComponent<game::AiScript>().attackRange = 1.7f;
    engine::GameObject& longArm = e.CreateObject("Long arm");
    longArm.transform().SetPosition(engine::Vec2{4.0f, 3.0f});
    longArm.AddComponent<LongArmScript>();
    ASSERT_TRUE(room.Look(e));
    const RoomView::Danger* a = DangerNear(room, {-4.0f, 3.0f}, false);
    const RoomView::Danger* b = DangerNear(room, {4.0f, 3.0f}, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(a->reach, 1.7f);
    EXPECT_FLOAT_EQ(b->reach, 3.5f);
    // Parked (its first frame puts an unspawned enemy away), an enemy is no threat.
    world.Frames(1);
    ASSERT_TRUE(room.Look(e));
    EXPECT_EQ(DangerNear(room, {-4.0f, 3.0f}, false), nullptr);
    EXPECT_EQ(DangerNear(room, {4.0f, 3.0f}, false), nullptr);
}

struct Walked
{
    int repairs = 0;
    float closest = 1.0e9f;
    long allocations = 0;
    Bot::Stats stats;
};

/// Lets the bot play chapter 1 for `seconds`, watching how close the player's body comes to box.
Walked Play(ChapterOne& world, double seconds, const engine::Bounds2D& box, double countFrom)
{
    engine::Engine& e = world.GetEngine();
    auto* director = world.Get<game::RotationScript>("Level/Director");
    auto* player = world.Get<game::PlayerScript>("PlayerRig/Player");
    EXPECT_NE(director, nullptr);
    EXPECT_NE(player, nullptr);
    Walked w;
    if (director == nullptr || player == nullptr)
    {
        return w;
    }
    Bot bot(e, world.Controls());
    for (double t = 0.0; t < seconds && !director->gameEnded; t += kFrame)
    {
        long before = test_support::AllocationCount();
        bot.Step(kFrame);
        if (t >= countFrom)
        {
            w.allocations += test_support::AllocationCount() - before;
        }
        e.Frame(kFrame);
        engine::Vec2 at = player->gameObject().transform().GetPosition().xy();
        w.closest = std::min(w.closest, RoomView::DistanceToBox(at, box));
    }
    w.repairs = director->repairCount;
    w.stats = bot.GetStats();
    world.Controls().ReleaseAll();
    return w;
}

// A box on the way from the machines to the generators: untagged the bot walks over it; tagged lethal it
// keeps its body off it and still repairs.
TEST(Bot, KeepsOffALethalThingItSeesAndStillRepairs)
{
    const engine::Vec2 at{0.0f, 0.0f};
    const engine::Vec2 size{3.0f, 0.4f};
    const engine::Bounds2D box{at - size * 0.5f, at + size * 0.5f};
    float radius = 0.0f;
    float openClosest = 0.0f;
    {
        ChapterOne world;
        world.AddBox("Plank", at, size, "Untagged");
        Walked w = Play(world, 25.0, box, 1.0e9);
        openClosest = w.closest;
        EXPECT_GE(w.repairs, 2);
    }
    {
        ChapterOne world;
        world.AddBox("Live wire", at, size, "Deadly");
        auto* player = world.Get<game::PlayerScript>("PlayerRig/Player");
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->playerHitbox);
        radius = player->playerHitbox->radius;
        Walked w = Play(world, 25.0, box, 1.0e9);
        EXPECT_GT(w.closest, radius) << "the player's body touched the live wire";
        EXPECT_GE(w.repairs, 2) << "kept off the wire, the bot still works the shift";
    }
    EXPECT_LT(openClosest, radius) << "the box does not lie on the bot's way, so it shows nothing";
}

TEST(Bot, StepsAllocateNothingOnceItKnowsTheRoom)
{
    ChapterOne world;
    world.AddBox("Live wire", {0.0f, 0.0f}, {3.0f, 0.4f}, "Deadly");
    engine::GameObject& lurker = world.GetEngine().CreateObject("Lurker");
    lurker.transform().SetPosition(engine::Vec2{6.0f, -3.5f});
    auto& enemy = lurker.AddComponent<LongArmScript>();
    world.Frames(1);
    enemy.Spawn();
    world.Frames(1);
    ASSERT_GT(enemy.DangerReach(), 0.0f) << "the enemy is out";
    // The first seconds grow the view's lists, the grid and the search's arrays to their size.
    Walked w = Play(world, 20.0, {{50, 50}, {51, 51}}, 3.0);
    EXPECT_EQ(w.allocations, 0);
    EXPECT_GT(w.stats.replans, 40);
    EXPECT_GT(w.stats.deliveries, 0) << "the bot must have worked the shift while it was counted";
}

} // namespace
} // namespace app
