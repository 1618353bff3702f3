// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/Planner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shift/PartCodes.h"

// The bot's decisions from hand-made rooms: no engine, a ground that answers from a table.

namespace app
{
namespace
{
using Kind = Planner::TaskKind;
using game::kNoPart;

/// Walking distances by spot key (1 m unless listed), and a clear test (open floor unless given).
class TableGround final : public PlannerGround
{
public:
    // A key missing from the table costs 1 m, so spots tie on distance unless a case lists them. A
    // listed value of kFar marks a spot as out of reach.
    float WalkTo(const RoomView::Spot& spot) const override
    {
        auto it = walk.find(spot.key);
        return it != walk.end() ? it->second : 1.0f;
    }
    // The empty test comes first because calling an empty std::function throws. With no function
    // set, every line is clear.
    bool IsClear(engine::Vec2 from, engine::Vec2 to) const override { return !clear || clear(from, to); }

    // Generators and machines share this one key space, so a case must give them different keys.
    // The cases number generators from 1 and machines from 10.
    std::map<std::uintptr_t, float> walk;
    std::function<bool(engine::Vec2, engine::Vec2)> clear;
};

// Builds a box 1 m on a side centred on x, with y from 2 to 3. The planner reads walking distance
// from the ground's table, so a test changes the walk through the key and not by moving the box.
RoomView::Spot SpotAt(std::uintptr_t key, float x)
{
    RoomView::Spot s;
    s.key = key;
    s.box = {{x - 0.5f, 2.0f}, {x + 0.5f, 3.0f}};
    // Both flags start out true, which makes the spot usable. Fill then clears targetable where a
    // case asks for it.
    s.present = true;
    s.targetable = true;
    return s;
}

/// A generator: key, wanted parts, seconds left; revealed and broken unless told.
struct Gen
{
    std::uintptr_t key;
    // A place that wants nothing holds kNoPart. With kNoPart in both places Fill marks the
    // generator as not broken, so there is no separate flag to keep in step.
    std::array<int, 2> want;
    float remaining = 30.0f;
    bool revealed = true;
    // False stands for a generator whose collider is off. It can still be broken and want a part,
    // yet the planner must not count that as a need.
    bool targetable = true;
};
/// A machine: key, the part it makes, the part it needs, and its state.
struct Mach
{
    std::uintptr_t key;
    int junk;
    // kNoPart means the machine runs without an input. Any other value ties it to the machine
    // whose junk is that part, and this is how the cases build chains.
    int want = kNoPart;
    bool ready = false;
    // Fill also makes the spot untargetable while this is set, so a case need not say so itself.
    bool forging = false;
};

// The cases fill this by position, so changing the order of the fields changes what each case
// means.
struct PlanCase
{
    const char* name;
    std::vector<Gen> generators;
    std::vector<Mach> machines;
    // A 0 is an empty slot, so {1, 0} holds part 1 in the first slot and nothing in the second.
    std::array<int, 2> hand{0, 0};
    // The slot the next pick-up goes into, whether or not the other one is free. With hand {1, 0},
    // 0 points at the slot in use and rules out a pick-up, while 1 points at the empty slot and
    // allows it.
    int nextSlot = 0;
    std::map<std::uintptr_t, float> walk;
    Kind kind;
    // Key of the spot the task must name, or 0 where the planner is expected to stay idle.
    std::uintptr_t target;
};

// Appends to the room's lists without clearing them, so it needs a fresh room for each case.
void Fill(RoomView& room, const PlanCase& c)
{
    // Shared by both loops and raised before each use, so no two spots overlap. Two generators and
    // one machine land at x = 3, 6 and 9.
    float x = 0.0f;
    for (const Gen& g : c.generators)
    {
        RoomView::Generator v;
        v.spot = SpotAt(g.key, x += 3.0f);
        v.spot.targetable = g.targetable;
        v.broken = g.want[0] != kNoPart || g.want[1] != kNoPart;
        v.revealed = g.revealed;
        v.want = g.want;
        v.remaining = g.remaining;
        room.generators.push_back(v);
    }
    for (const Mach& m : c.machines)
    {
        RoomView::Machine v;
        v.spot = SpotAt(m.key, x += 3.0f);
        // A forging machine cannot be used yet, but the planner must still be able to name it as
        // the target of a Wait task.
        v.spot.targetable = !m.forging;
        v.junk = m.junk;
        v.want = m.want;
        v.ready = m.ready;
        v.forging = m.forging;
        room.machines.push_back(v);
    }
    room.hand = c.hand;
    room.nextSlot = c.nextSlot;
}

// The walk that stands for no route at all. A spot counts as reachable only when its distance is
// below this.
constexpr float kFar = RoomView::kNeverExpires;

TEST(Planner, ChoosesTheTaskAPersonWould)
{
    // The deepest chain shows how needs are worked back. The generator wants 5, machine 10 makes 5
    // from 3, machine 11 makes 3 from 2, and machine 12 has 2 ready, so the first task is to pick
    // up at 12. Where a case is about order, its numbers put the right answer second or later, so
    // taking the first entry would fail.
    const std::vector<PlanCase> cases = {
        {"the part in hand goes to the most urgent generator that wants it",
         {{1, {1, kNoPart}, 20.0f}, {2, {1, kNoPart}, 5.0f}},
         {{10, 1, kNoPart, true}},
         {1, 0},
         0,
         {},
         Kind::Deliver,
         2},
        {"the most urgent wanted part is fetched first",
         {{1, {1, kNoPart}, 30.0f}, {2, {2, kNoPart}, 10.0f}},
         {{10, 1, kNoPart, true}, {11, 2, kNoPart, true}},
         {0, 0},
         0,
         {},
         Kind::PickUp,
         11},
        {"a broken generator is looked at before anything is fetched",
         {{1, {1, kNoPart}, 10.0f}, {2, {2, kNoPart}, 30.0f, false}},
         {{10, 1, kNoPart, true}},
         {0, 0},
         0,
         {},
         Kind::Reveal,
         2},
        {"of two broken generators the nearer is looked at first",
         {{1, {1, kNoPart}, 30.0f, false}, {2, {2, kNoPart}, 30.0f, false}},
         {},
         {0, 0},
         0,
         {{1, 6.0f}, {2, 2.0f}},
         Kind::Reveal,
         2},
        {"wanted parts stay hidden until the generator is looked at, even with the part in hand",
         {{1, {1, kNoPart}, 30.0f, false}},
         {},
         {1, 0},
         0,
         {},
         Kind::Reveal,
         1},
        {"an input part in hand goes into the machine that needs it",
         {{1, {3, kNoPart}}},
         {{10, 3, 2}, {11, 2}},
         {2, 0},
         0,
         {},
         Kind::Feed,
         10},
        {"a missing input part is worked back to the machine that makes it",
         {{1, {3, kNoPart}}},
         {{10, 3, 2}, {11, 2}},
         {0, 0},
         0,
         {},
         Kind::Forge,
         11},
        {"two machines deep: the ready first link is picked up",
         {{1, {5, kNoPart}}},
         {{10, 5, 3}, {11, 3, 2}, {12, 2, kNoPart, true}},
         {0, 0},
         0,
         {},
         Kind::PickUp,
         12},
        {"a forging machine whose part is wanted is waited on",
         {{1, {1, kNoPart}}},
         {{10, 1, kNoPart, false, true}},
         {0, 0},
         0,
         {},
         Kind::Wait,
         10},
        {"with full hands no part is picked up into a slot in use",
         {{1, {1, kNoPart}}, {2, {2, kNoPart}}},
         {{11, 2, kNoPart, true}},
         {1, 0},
         0,
         {{1, kFar}},
         Kind::Idle,
         0},
        {"the next pick-up slot is free: the part is picked up",
         {{1, {1, kNoPart}}, {2, {2, kNoPart}}},
         {{11, 2, kNoPart, true}},
         {1, 0},
         1,
         {{1, kFar}},
         Kind::PickUp,
         11},
        {"a spot that cannot be reached is passed over for the next",
         {{1, {1, kNoPart}, 5.0f}, {2, {2, kNoPart}, 10.0f}},
         {{10, 1, kNoPart, true}, {11, 2, kNoPart, true}},
         {0, 0},
         0,
         {{10, kFar}},
         Kind::PickUp,
         11},
        {"a generator whose collider is off is no need",
         {{1, {1, kNoPart}, 5.0f, true, false}},
         {{10, 1, kNoPart, true}},
         {0, 0},
         0,
         {},
         Kind::Idle,
         0},
        {"nothing wanted: the nearest idle machine without an input is started ahead of time",
         {{1, {kNoPart, kNoPart}}},
         {{10, 1}, {11, 2}, {12, 3, 2}},
         {0, 0},
         0,
         {{10, 5.0f}, {11, 2.0f}, {12, 1.0f}},
         Kind::PreForge,
         11},
    };
    // One planner serves all the cases, so a plan must depend on the room and ground given and not
    // on the case before.
    Planner planner;
    for (const PlanCase& c : cases)
    {
        RoomView room;
        Fill(room, c);
        TableGround ground;
        ground.walk = c.walk;
        Planner::Task task = planner.Plan(room, ground);
        EXPECT_EQ(static_cast<int>(task.kind), static_cast<int>(c.kind)) << c.name;
        // The kind alone is not enough. In the first case both generators want part 1 and either
        // would be a Deliver, but only key 2, with 5 seconds left against 20, is right.
        EXPECT_EQ(task.spot.key, c.target) << c.name;
    }
}

// --- Getting out of danger -----------------------------------------------------------------------------

RoomView::Danger Lethal(engine::Vec2 min, engine::Vec2 max)
{
    // The box itself is what kills, so its reach is zero.
    return {{min, max}, 0.0f, true};
}
RoomView::Danger Enemy(engine::Vec2 at, float reach)
{
    // A box shrunk to a point plus a reach makes a disc around the enemy. It is not lethal, which
    // sets a strike that can be dashed through apart from a thing that must not be touched.
    return {{at, at}, reach, false};
}
/// A lethal thing seen standing still, such as an armed trap.
RoomView::Danger StillLethal(engine::Vec2 min, engine::Vec2 max)
{
    // Differs from Lethal in this flag alone, so the cases can set the same box moving and still
    // side by side. At x = 0.5 the first calls for a dash and the second for nothing.
    RoomView::Danger d = Lethal(min, max);
    d.still = true;
    return d;
}
/// A throw line shown on the floor from a to b.
RoomView::Danger ThrowLine(engine::Vec2 a, engine::Vec2 b)
{
    // The ends may come in either order, so the corners are sorted: a line from x = 6 to x = 2
    // gets a box from 2 to 6. A slanting line's box covers far more floor than the line does,
    // which is why the ends are kept as well.
    RoomView::Danger d{{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}},
                       RoomView::kThrowLineReach,
                       true};
    d.line = true;
    d.from = a;
    d.to = b;
    return d;
}

/// A corridor along x, 0.8 m wide, closed behind the player at x = -0.3.
bool Corridor(engine::Vec2 from, engine::Vec2 to)
{
    // Tests 21 points, both ends included, so a way out is judged along its whole length and not
    // just where it stops.
    for (int i = 0; i <= 20; ++i)
    {
        engine::Vec2 p = from + (to - from) * (static_cast<float>(i) / 20.0f);
        // The limits themselves count as open floor. There is no limit on x ahead, so the corridor
        // is closed only behind and at the sides.
        if (p.x < -0.3f || std::fabs(p.y) > 0.4f)
        {
            return false;
        }
    }
    return true;
}

struct DodgeCase
{
    const char* name;
    std::vector<RoomView::Danger> dangers;
    bool canDash;
    // The way the route leads, handed to Escape as a preference. Zero means no route to favour.
    engine::Vec2 heading;
    bool corridor;
    Planner::DodgeKind kind;
    /// The chosen direction must point this way (dot > 0.5); zero: any.
    engine::Vec2 towards;
};

TEST(Planner, GetsOutOfDangerAsACarefulPlayer)
{
    using D = Planner::DodgeKind;
    // Distances in the names run from the edge of the body, whose radius is 0.3. A box starting at
    // 2.3 is 2 m off, one at 0.5 leaves 0.2 m, and one at 0.35 leaves 0.05 m, which counts as
    // touching.
    const std::vector<DodgeCase> cases = {
        {"no danger: nothing to do", {}, true, {}, false, D::None, {}},
        {"a lethal thing two metres off is no threat",
         {Lethal({2.3f, -1}, {3, 1})},
         true,
         {},
         false,
         D::None,
         {}},
        {"a lethal thing at the elbow: dash away from it",
         {Lethal({0.5f, -1}, {1.5f, 1})},
         true,
         {},
         false,
         D::Dash,
         {-1, 0}},
        {"no dash at hand: step away from it",
         {Lethal({0.5f, -1}, {1.5f, 1})},
         false,
         {},
         false,
         D::StepOut,
         {-1, 0}},
        {"inside an enemy's reach: dash so that its strike lands while dashing",
         {Enemy({0.8f, 0.3f}, 1.2f)},
         true,
         {},
         false,
         D::DashThrough,
         {}},
        {"an enemy near but not yet striking: walk away and keep the dash for its strike",
         {Enemy({1.85f, 0}, 1.2f)},
         true,
         {},
         false,
         D::StepOut,
         {-1, 0}},
        {"an enemy well outside its reach is no threat",
         {Enemy({2.5f, 0}, 1.2f)},
         true,
         {},
         false,
         D::None,
         {}},
        {"the wall behind: dash through the enemy to its clear side",
         {Enemy({0.8f, 0}, 1.2f)},
         true,
         {},
         true,
         D::DashThrough,
         {1, 0}},
        {"a lethal thing standing still at the elbow cannot close in: walk on past it",
         {StillLethal({0.5f, -1}, {1.5f, 1})},
         true,
         {},
         false,
         D::None,
         {}},
        {"touching a lethal thing standing still: dash away from it",
         {StillLethal({0.35f, -1}, {1.5f, 1})},
         true,
         {},
         false,
         D::Dash,
         {-1, 0}},
        {"a throw line runs through the player: dash off it to the side",
         {ThrowLine({-4, -4}, {4, 4})},
         true,
         {},
         false,
         D::Dash,
         {}},
        {"a throw line runs through the player, no dash at hand: step off it to the side",
         {ThrowLine({-4, 0}, {6, 0})},
         false,
         {0, 1},
         false,
         D::StepOut,
         {0, 1}},
        {"a throw line that stops short of the player is no threat",
         {ThrowLine({6, 0}, {2, 0})},
         true,
         {},
         false,
         D::None,
         {}},
        {"the only way out runs into a lethal thing: stand",
         {Lethal({0.6f, -0.4f}, {1.0f, 0.4f})},
         true,
         {},
         true,
         D::None,
         {}},
    };
    Planner planner;
    for (const DodgeCase& c : cases)
    {
        RoomView room;
        room.player = {0.0f, 0.0f};
        room.playerRadius = 0.3f;
        room.dangers = c.dangers;
        TableGround ground;
        if (c.corridor)
        {
            ground.clear = Corridor;
        }
        Planner::Dodge dodge = planner.Escape(room, ground, c.heading, c.canDash);
        EXPECT_EQ(static_cast<int>(dodge.kind), static_cast<int>(c.kind)) << c.name;
        // Some cases accept more than one way out, such as either side of a slanting throw line,
        // and leave this zero. For unit vectors a dot above 0.5 allows up to 60 degrees off.
        if (c.towards.SqrLength() > 0.0f)
        {
            EXPECT_GT(engine::Vec2::Dot(dodge.direction, c.towards), 0.5f) << c.name;
        }
        if (dodge.kind != D::None)
        {
            // The checks below multiply the direction by a run length, and the dot tests read it
            // as a cosine, so it must be a unit vector.
            EXPECT_NEAR(dodge.direction.Length(), 1.0f, 1e-4f) << c.name;
            float run = dodge.kind == D::StepOut ? Planner::kStepLength : Planner::kDashLength;
            engine::Vec2 end = room.player + dodge.direction * run;
            EXPECT_TRUE(ground.IsClear(room.player, end)) << c.name << ": the way out runs into a wall";
            // The player may start inside a danger, so the end is compared with the start and not
            // with a fixed margin.
            EXPECT_GT(Planner::Clearance(room, end), Planner::Clearance(room, room.player)) << c.name;
            // Negative clearance means inside a reach. A plain Dash is not held to this, since it
            // may leave the danger at once.
            if (dodge.kind == D::DashThrough)
            {
                // The enemy looks within the first part of the dash: the player must still be in its reach.
                EXPECT_LT(Planner::Clearance(room, room.player + dodge.direction * (run * 0.3f)), 0.0f)
                    << c.name;
            }
        }
    }
}

// With ends equally clear either side, the way the route leads wins.
TEST(Planner, DashesTheWayTheRouteLeadsWhenBothWaysAreClear)
{
    RoomView room;
    room.player = {0.0f, 0.0f};
    // Centred on the player's x, so running east or west by the same length ends equally clear and
    // only the heading can decide.
    room.dangers = {Lethal({-0.1f, 0.45f}, {0.1f, 0.6f})};
    TableGround ground;
    // Only lines along y = 0 are open, which rules out slanting ways that would get further from
    // the box.
    ground.clear = [](engine::Vec2 from, engine::Vec2 to)
    { return std::fabs(from.y) < 0.01f && std::fabs(to.y) < 0.01f; };
    for (float way : {-1.0f, 1.0f})
    {
        Planner::Dodge dodge = Planner().Escape(room, ground, {way, 0.0f}, true);
        ASSERT_EQ(dodge.kind, Planner::DodgeKind::Dash);
        // Multiplying by the heading makes one check serve both runs: going west with way = -1
        // gives a positive product, as going east does with way = 1.
        EXPECT_GT(dodge.direction.x * way, 0.9f) << "heading " << way;
    }
}

// A dash that meets one enemy's strike must not end in another's reach while some other way is open: the
// recovery after it would be spent there. In a corridor along x with the route leading east, the dash
// through the striking ghost would end beside a second one.
TEST(Planner, MeetsAStrikeWithoutEndingInAnotherEnemysReach)
{
    struct Case
    {
        const char* name;
        std::vector<RoomView::Danger> others;
        /// The dash must point this way (dot > 0.9); zero: any dash will do.
        engine::Vec2 towards;
    };
    // The extra ghosts cover x from 2.6 to 4.0 and its mirror image. The last case closes both
    // ends alike, so it asks for a dash without saying which way.
    const std::vector<Case> cases = {
        {"nobody else about: dash through the striking ghost the way the route leads", {}, {1, 0}},
        {"a second ghost ahead: dash back the other way", {Enemy({3.3f, 0.0f}, 0.7f)}, {-1, 0}},
        {"a ghost at either end: still dash rather than stand in the strike",
         {Enemy({3.3f, 0.0f}, 0.7f), Enemy({-3.3f, 0.0f}, 0.7f)},
         {}},
    };
    for (const Case& c : cases)
    {
        RoomView room;
        room.player = {0.0f, 0.0f};
        room.playerRadius = 0.3f;
        // Its reach starts 0.2 m from the player's centre, less than the body's 0.3 m radius, so
        // the player is already within its strike.
        room.dangers = {Enemy({0.9f, 0.0f}, 0.7f)};
        room.dangers.insert(room.dangers.end(), c.others.begin(), c.others.end());
        TableGround ground;
        ground.clear = [](engine::Vec2 from, engine::Vec2 to)
        { return std::fabs(from.y) < 0.01f && std::fabs(to.y) < 0.01f; };
        // The heading is east in all the cases, so the one expecting west shows that the second
        // ghost outweighs the route.
        Planner::Dodge dodge = Planner().Escape(room, ground, {1.0f, 0.0f}, true);
        // Either kind of dash will do, because this test is about where the dash ends. Standing
        // still or stepping out fails it.
        ASSERT_TRUE(dodge.kind == Planner::DodgeKind::Dash || dodge.kind == Planner::DodgeKind::DashThrough)
            << c.name;
        if (c.towards.SqrLength() > 0.0f)
        {
            EXPECT_GT(engine::Vec2::Dot(dodge.direction, c.towards), 0.9f) << c.name;
        }
    }
}

} // namespace
} // namespace app
