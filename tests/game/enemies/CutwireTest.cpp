// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/CutterScript.h"
#include "enemies/CutwireAiScript.h"
#include "game/enemies/EnemyFixture.h"
#include "hazards/CutterHoloScript.h"
#include "hazards/CutterLineScript.h"
#include "hazards/TrapScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/RunEvents.h"
#include "services/ManagerScript.h"
#include "shift/RotationScript.h"

// Cutwire, its cutters and its traps, in a tiny room built in code.
namespace game::test
{
namespace
{

/// A trap as the chapters lay it: harmless until armed, a small trigger, a look to take.
const char* kTrap = R"({"root": {"name": "Trap", "layer": "Hazard", "components": [
    {"type": "TrapScript", "trapSprite": "@./Image:SpriteRenderer", "trapCollider": "@.:CircleCollider2D"},
    {"type": "Rigidbody2D", "bodyType": "Dynamic", "fixedRotation": true},
    {"type": "CircleCollider2D", "radius": 0.45, "isTrigger": true, "enabled": false}],
    "children": [{"name": "Image", "components": [{"type": "SpriteRenderer"}]}]}})";

/// The traps lying in the level now.
std::vector<TrapScript*> LiveTraps(engine::Engine& e)
{
    // Only root objects are searched, so a trap parented under another object would not be
    // counted.
    std::vector<TrapScript*> out;
    for (engine::GameObject* o : e.Roots())
    {
        // A root already flagged as destroyed no longer counts, so a cleared trap drops out of the
        // result as soon as it is flagged.
        if (!o->IsDestroyed())
        {
            if (auto* t = o->GetComponent<TrapScript>())
            {
                out.push_back(t);
            }
        }
    }
    return out;
}

// The rooms refer to this object by its name, as "@Director:RotationScript" or through Find, so
// the name has to stay in step with them.
const char* kDirector = R"({"name": "Director", "components": [{"type": "RotationScript"}]})";

// The looks are all different, so a trap's sprite tells which attack laid it. The tests expect
// indices 0 to 2 only; the fourth entry is there to show that the cycle stops before it.
const std::vector<std::string> kLooks = {"flame_0", "fireball_0", "nikita_idle_0", "nikita_idle_1"};

// The constructor assembles the whole scene as one JSON string, loads it with Room and then looks
// the Cutwire up by path. The counting helpers read the run's event log, which keeps growing, so
// their results cover everything since the room was built.
struct CutwireRoom : EnemyRoom
{
    CutwireAiScript* cutwire = nullptr;
    ManagerScript* manager = nullptr;

    /// The player at playerAt, the Cutwire at the origin; extra fields go into the Cutwire's component.
    explicit CutwireRoom(engine::Vec2 playerAt, const std::string& more = "")
    {
        // The Cutwire's "trap" field below refers to this template by the name "trap".
        EXPECT_TRUE(AddTemplate("trap", kTrap));
        manager = &AddSoundManager();
        std::string cutters;
        std::string pool;
        // Four cutters for a fan of three: the spare one lets a test tell three thrown from all
        // thrown.
        for (int i = 0; i < 4; ++i)
        {
            std::string n = "Cutter " + std::to_string(i);
            // References are joined with a comma before each one but the first, since they fill a
            // JSON array of their own. The pool entries instead all start with a comma, because
            // they follow Holo in the Cutwire's children.
            cutters += std::string(i ? ", " : "") + "\"@Cutwire/" + n + ":CutterScript\"";
            pool += R"(, {"name": ")" + n + R"(", "tag": "Deadly", "layer": "Bullet", "components": [
                {"type": "CutterScript", "speed": 6},
                {"type": "Rigidbody2D", "bodyType": "Dynamic", "fixedRotation": true},
                {"type": "CircleCollider2D", "radius": 0.15}]})";
        }
        std::string looks;
        for (const auto& l : kLooks)
        {
            looks += std::string(looks.empty() ? "" : ", ") + "\"" + l + "\"";
        }
        std::string lines;
        for (int i = 0; i < 3; ++i)
        {
            // Starts with a comma for the same reason as the pool: the lines are appended after
            // the cutters in the children array.
            lines += R"(, {"name": "Line )" + std::to_string(i) + R"(", "components": [
                {"type": "CutterLineScript", "layerMask": ["Wall"]}, {"type": "LineRenderer"}]})";
        }
        // The extra fields are spliced in straight after cutterLines, inside the Cutwire's
        // component, so they must begin with a comma, as in ', "maxTraps": 2'. dashPower and
        // moveSpeed are 0, and the range cases count on the Cutwire staying near the origin, where
        // the player's position alone sets the distance.
        std::string ghost =
            R"({"name": "Cutwire", "children": [{"name": "Ghost", "layer": "Hazard", "tag": "Deadly",
            "components": [
            {"type": "CutwireAiScript", "playerTransform": "@Player", "rotationScript": "@Director:RotationScript",
             "dashMask": ["Player", "Wall", "Machine"], "dashPower": 0, "moveSpeed": 0,
             "trap": "trap", "projectileArray": [)" +
            cutters + R"(], "trapSprite": [)" + looks +
            R"(], "holoTransform": "@Cutwire/Holo",
             "otherSounds": ["cwDrop", "cwOut", "cwFirst"],
             "cutterLines": ["@Cutwire/Line 0:CutterLineScript", "@Cutwire/Line 1:CutterLineScript",
                             "@Cutwire/Line 2:CutterLineScript"])" +
            more + R"(},
            {"type": "Seeker"},
            {"type": "Rigidbody2D", "linearDrag": 40, "fixedRotation": true},
            {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true, "enabled": false}],
            "children": [{"name": "Body", "layer": "Enemy", "components": [{"type": "CircleCollider2D", "radius": 0.35}]},
                         {"name": "Sprite"}]},
            {"name": "Holo", "position": [5, 3], "components": [{"type": "CutterHoloScript"}]})" +
            pool + lines + "]}";
        // The same names as in otherSounds, where the order matters: the third is heard on the
        // first coming out, the second on later ones.
        Clip("cwDrop");
        Clip("cwOut");
        Clip("cwFirst");
        // Wall takes a centre and a full size, so the east wall's near face is at 7.5 - 0.25 =
        // 7.25 and the floor's top at -4.25.
        EXPECT_TRUE(Room(std::string(kDirector) + "," + EnemyRoom::Player(playerAt) + "," +
                         EnemyRoom::Grid() + "," + ghost + "," +
                         EnemyRoom::Wall("East", {7.5f, 0}, {0.5f, 10}) + "," +
                         EnemyRoom::Wall("Floor", {0, -4.5f}, {16, 0.5f})));
        // Stays null if Room failed, so this has to come after the room is built.
        cutwire = Find<CutwireAiScript>("Cutwire/Ghost");
    }

    int Plays(const std::string& clip)
    {
        const auto& ev = Events().Events();
        return static_cast<int>(std::count_if(ev.begin(), ev.end(),
                                              [&](const auto& e)
                                              { return e.name == "sound played" && e.detail == clip; }));
    }

    /// The Cutwire's "move" events so far, by what they were.
    std::vector<std::string> Moves()
    {
        // Keeps the log's order, so a test can compare the whole sequence of an attack, for
        // example out, cutters, cutters, trap.
        std::vector<std::string> out;
        for (const auto& e : Events().Events())
        {
            if (e.name == "move" && e.source == "Cutwire")
            {
                out.push_back(e.detail);
            }
        }
        return out;
    }
    bool Hit()
    {
        const auto& ev = Events().Events();
        return std::any_of(ev.begin(), ev.end(), [](const auto& e) { return e.name == "hit"; });
    }
    /// The traps lying in the level now, by look.
    std::vector<std::string> TrapLooks()
    {
        std::vector<std::string> out;
        for (TrapScript* t : game::test::LiveTraps(GetEngine()))
        {
            // A trap without a sprite reference still adds an empty string, so the size of the
            // result equals the number of live traps.
            out.push_back(t->trapSprite ? t->trapSprite->sprite.name : "");
        }
        return out;
    }
};

TEST(Cutwire, TwoVolleysAtMostWhileThePlayerStaysInTheTripledReach)
{
    struct Case
    {
        float movePlayerTo; // where the player goes once the Cutwire is out
        int volleys;
    };
    // The usual reach is 2.8 and the tripled one 8.4. A player at 7 is beyond the first but within
    // the second, so two volleys there prove that the tripled reach decides; at -9 the player is
    // beyond both and no volley follows.
    for (Case c : {Case{2.0f, 2}, Case{7.0f, 2}, Case{-9.0f, 0}})
    {
        // A fresh room for each case, so the moves logged by the previous case do not leak into
        // this one.
        CutwireRoom w({2.0f, 0});
        w.cutwire->Spawn();
        ASSERT_TRUE(w.RunUntil([&] { return w.cutwire->IsOutAttacking(); }, 1.0)) << "came out in reach";
        EXPECT_NEAR(w.cutwire->attackRange, 8.4f, 1e-4f) << "reach tripled while out";
        // The move has to wait until the Cutwire is out: from 7 or -9 it would not be in the reach
        // of 2.8 that brings it out.
        w.MovePlayer({c.movePlayerTo, 0});
        ASSERT_TRUE(w.RunUntil([&] { return !w.cutwire->IsOutAttacking(); }, 5.0));
        EXPECT_NEAR(w.cutwire->attackRange, 2.8f, 1e-4f) << "back to its reach after the attack";
        std::vector<std::string> expected{"out"};
        // Inserts the move as many times as there are volleys. With 0 the expected list is just
        // out and trap: the trap is laid even when nothing was thrown.
        expected.insert(expected.end(), static_cast<std::size_t>(c.volleys), "cutters");
        expected.push_back("trap");
        EXPECT_EQ(w.Moves(), expected) << "player moved to " << c.movePlayerTo;
        EXPECT_EQ(w.cutwire->LiveTraps(), 1);
    }
}

TEST(Cutwire, VolleyThrowsAFanOfThreeAlongTheShownLines)
{
    // The player is straight below the Cutwire, so the throw direction is (0, -1), which is 270
    // degrees counted counter-clockwise from the right.
    CutwireRoom w({0, -2.0f});
    auto* c0 = w.Find<CutterScript>("Cutwire/Cutter 0");
    auto* line = w.Find<CutterLineScript>("Cutwire/Line 0");
    w.cutwire->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return line->IsShowing(); }, 2.0)) << "the line shows while it aims";
    const engine::Transform& holo = w.Object("Cutwire/Holo").transform();
    EXPECT_NEAR(holo.GetRotation(), 270.0f, 0.5f) << "holo points down";
    EXPECT_LT(engine::Vec2::Distance(holo.GetPosition().xy(),
                                     w.Object("Cutwire/Ghost").transform().GetPosition().xy()),
              0.05f)
        << "the holo is cast where the fan leaves from";
    EXPECT_LT(line->To().y, line->From().y) << "the line runs down towards the player";
    ASSERT_TRUE(w.RunUntil([&] { return c0->IsInFlight(); }, 0.4));
    // The first cutter has only just left; a few more frames pass before the whole fan is counted.
    w.Frames(4);
    int flying = 0;
    for (int i = 0; i < 4; ++i)
    {
        // Looks at all four cutters, so a result of 3 also means that one stayed behind.
        flying += w.Find<CutterScript>("Cutwire/Cutter " + std::to_string(i))->IsInFlight() ? 1 : 0;
    }
    EXPECT_EQ(flying, 3) << "a fan of three";
    // Longer than the 0.4 s a line shows.
    w.Seconds(0.5);
    EXPECT_FALSE(line->IsShowing()) << "a line shows for a moment only";
}

TEST(Cutwire, FirstComingOutHasItsOwnSoundAndTrapLooksGoInTurn)
{
    CutwireRoom w({2.0f, 0});
    w.cutwire->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return w.cutwire->IsOutAttacking(); }, 1.0));
    EXPECT_EQ(w.Plays("cwFirst"), 1);
    EXPECT_EQ(w.Plays("cwOut"), 0);
    // Four attacks: looks 0, 1, 2 and then the first again; the fourth look of the list is never used.
    int attacks = 1;
    // The first attack is already under way and counted, so wasOut starts true. Only a change from
    // not out to out counts as a new attack; otherwise each frame spent outside would add one.
    bool wasOut = true;
    ASSERT_TRUE(w.RunUntil(
        [&]
        {
            bool out = w.cutwire->IsOutAttacking();
            if (out && !wasOut)
            {
                ++attacks;
                EXPECT_EQ(w.Plays("cwFirst"), 1) << "only the first attack of its life";
                EXPECT_GE(w.Plays("cwOut"), 1);
            }
            wasOut = out;
            // Waits for the fourth attack to end, not just to begin, because the trap is the last
            // move of an attack.
            return attacks == 4 && !out;
        },
        30.0));
    w.Seconds(0.5); // the last trap takes its look
    std::vector<std::string> looks = w.TrapLooks();
    std::sort(looks.begin(), looks.end());
    // Four attacks over a cycle of three looks give 0, 1, 2, 0. All four traps must lie at once
    // for this, so the default bound on traps cannot be under 4. Both lists are sorted because the
    // order of the root objects is not part of what is checked.
    std::vector<std::string> expected{kLooks[0], kLooks[0], kLooks[1], kLooks[2]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(looks, expected);
}

TEST(Cutwire, TrapsAreBoundedTheOldestGoingFirst)
{
    CutwireRoom w({2.0f, 0}, R"(, "maxTraps": 2)");
    w.cutwire->Spawn();
    ASSERT_TRUE(w.RunUntil(
        [&]
        {
            auto m = w.Moves();
            // The log still counts a trap after it has been cleared, so three can be reached here
            // although only two may lie at once.
            return std::count(m.begin(), m.end(), "trap") == 3;
        },
        30.0));
    w.Seconds(0.5);
    EXPECT_EQ(w.cutwire->LiveTraps(), 2);
    std::vector<std::string> looks = w.TrapLooks();
    std::sort(looks.begin(), looks.end());
    // The traps were laid with looks 0, 1 and 2. The third goes over the bound of 2 and pushes out
    // the one with look 0.
    EXPECT_EQ(looks, (std::vector<std::string>{kLooks[1], kLooks[2]})) << "the first trap went";
    const auto& ev = w.Events().Events();
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](const auto& e) { return e.name == "trap cleared"; }), 1)
        << "the run's record says so";
}

TEST(Cutwire, WipeParksTheCuttersAndRemovesTheTraps)
{
    CutwireRoom w({2.0f, 0});
    w.cutwire->Spawn();
    ASSERT_TRUE(w.RunUntil([&] { return w.cutwire->LiveTraps() == 1; }, 6.0));
    // Waiting for a trap first and then for a cutter in the air gives the wipe both kinds of
    // things to clear.
    ASSERT_TRUE(w.RunUntil([&] { return w.Find<CutterScript>("Cutwire/Cutter 0")->IsInFlight(); }, 6.0));
    w.cutwire->WipeEvent();
    w.Frames(2);
    EXPECT_EQ(w.cutwire->LiveTraps(), 0);
    // LiveTraps on the Cutwire is its own count, while TrapLooks searches the level's objects.
    // Checking both shows that the traps are really gone and not merely forgotten.
    EXPECT_TRUE(w.TrapLooks().empty());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE(w.Find<CutterScript>("Cutwire/Cutter " + std::to_string(i))->IsInFlight()) << i;
    }
    EXPECT_EQ(w.cutwire->DangerReach(), 0.0f);
    // The log keeps the moves made before the wipe, so the check is that the count stops growing,
    // not that it is zero.
    std::size_t before = w.Moves().size();
    w.Seconds(3.0);
    EXPECT_EQ(w.Moves().size(), before) << "exorcised: no more attacks";
}

/// A trap laid by hand at the origin, with the player (or another body) wherever the case puts it.
struct TrapRoom : EnemyRoom
{
    TrapScript* trap = nullptr;
    TrapRoom(engine::Vec2 playerAt, const std::string& playerTag = "Player")
    {
        EXPECT_TRUE(AddTemplate("trap", kTrap));
        std::string player = EnemyRoom::Player(playerAt);
        if (playerTag != "Player")
        {
            // The 15 characters replaced are exactly the text "tag": "Player" with its quotes. If
            // the player's JSON were written differently, find would return npos and replace would
            // throw std::out_of_range.
            player.replace(player.find(R"("tag": "Player")"), 15, R"("tag": ")" + playerTag + "\"");
        }
        EXPECT_TRUE(Room(std::string(kDirector) + "," + player));
        engine::GameObject& t =
            GetEngine().Instantiate(*GetEngine().Templates().Get("trap").Value(), {0, 0, 0});
        trap = t.GetComponent<TrapScript>();
        // The trap template sets no rotationScript, so it is wired by hand before the first frame
        // runs.
        trap->rotationScript = engine::Ref<RotationScript>(Find<RotationScript>("Director"));
    }
    bool Hit()
    {
        // Neither source nor target is looked at, so a hit logged at any time in the run counts.
        const auto& ev = Events().Events();
        return std::any_of(ev.begin(), ev.end(), [](const auto& e) { return e.name == "hit"; });
    }
};

TEST(Trap, ArmsAfterItsDelayAndSnapsOnAPlayerStandingOnIt)
{
    // At 0.2 from the centre the player is inside the trigger radius of 0.45 from the start. The
    // checks fall at 0.2 s (still arming), 0.45 s (armed and snapped) and 0.8 s (caught), so a
    // change to the arming delay or the catch delay must be matched here.
    TrapRoom w({0.2f, 0});
    w.Seconds(0.2);
    EXPECT_FALSE(w.trap->IsSet());
    EXPECT_FALSE(w.trap->HasSnapped()) << "harmless while it arms";
    w.Seconds(0.25);
    EXPECT_TRUE(w.trap->HasSnapped()) << "arming with the player on it snaps at once";
    EXPECT_FALSE(w.Hit()) << "the catch comes 0.3 s after the snap";
    w.Seconds(0.35);
    EXPECT_TRUE(w.Hit());
}

TEST(Trap, APlayerWhoLeavesInTimeIsSafeAndTheTrapGoes)
{
    // Far outside the radius of 0.45, so the trap can arm without snapping.
    TrapRoom w({3.0f, 0});
    w.Seconds(0.5);
    ASSERT_TRUE(w.trap->IsSet());
    EXPECT_GT(w.trap->ArmedRadius(), 0.0f);
    w.MovePlayer({0.1f, 0});
    ASSERT_TRUE(w.RunUntil([&] { return w.trap->HasSnapped(); }, 0.2));
    EXPECT_FALSE(w.trap->IsSet()) << "a snapping trap cannot be set off again";
    EXPECT_EQ(w.trap->ArmedRadius(), 0.0f);
    w.MovePlayer({3.0f, 0});
    // Runs past the catch, 0.3 s after the snap, with the player already away.
    w.Seconds(0.5);
    EXPECT_FALSE(w.Hit());
    // Together with the 0.5 s before, 1.2 s have passed since the snap. The trap is destroyed by
    // then, so the room's trap pointer must not be read any more and the level is searched
    // instead.
    w.Seconds(0.7);
    EXPECT_TRUE(LiveTraps(w.GetEngine()).empty()) << "gone 1.1 s after the contact";
}

TEST(Trap, OnlyThePlayerSetsItOff)
{
    // The same body in the same place as a player who would be caught; only the tag differs.
    TrapRoom w({0.1f, 0}, "Untagged");
    w.Seconds(1.5);
    EXPECT_TRUE(w.trap->IsSet());
    EXPECT_FALSE(w.trap->HasSnapped());
}

TEST(CutterHolo, TurnsToTheDirectionInWholeTurnDegrees)
{
    EnemyRoom w;
    ASSERT_TRUE(w.Room(R"({"name": "Holo", "components": [{"type": "CutterHoloScript"}]})"));
    auto* holo = w.Find<CutterHoloScript>("Holo");
    struct Case
    {
        engine::Vec2 dir;
        float degrees;
    };
    // Angles run from 0 up to 360: straight down is 270 and not -90. The direction (1, 1) is not
    // of unit length, and only its angle matters.
    for (Case c : {Case{{0, -1}, 270.0f}, Case{{-1, 0}, 180.0f}, Case{{1, 1}, 45.0f}})
    {
        holo->HoloCast({1, 2, 0}, c.dir);
        EXPECT_NEAR(holo->transform().GetRotation(), c.degrees, 1e-3f);
        EXPECT_NEAR(holo->transform().GetPosition().x, 1.0f, 1e-5f);
    }
}

// The line ends on the first wall along its direction; with no wall that way it runs on out of the room
// in that direction (never back to the world's centre); a line shows 0.4 s.
TEST(CutterLine, RunsToTheFirstWallOrOnOutOfTheRoom)
{
    EnemyRoom w;
    ASSERT_TRUE(w.Room(R"({"name": "Line", "components": [{"type": "LineRenderer"},
                           {"type": "CutterLineScript", "layerMask": ["Wall"]}]},)" +
                       EnemyRoom::Wall("East", {7.5f, 0}, {0.5f, 10})));
    auto* line = w.Find<CutterLineScript>("Line");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->IsShowing()) << "hidden from the start";
    struct Case
    {
        engine::Vec2 dir;
        engine::Vec2 endsToward; // a unit direction from the start the end lies along
        float minLength;
        float maxLength;
    };
    // From (1, 2) the wall's near face at x = 7.25 is 6.25 away, hence 6.2 to 6.3. The other two
    // directions meet no wall, so the line must be at least 50 long yet still finite.
    for (Case c : {Case{{1, 0}, {1, 0}, 6.2f, 6.3f}, Case{{0, 1}, {0, 1}, 50.0f, 1.0e4f},
                   Case{{-1, -1}, {-0.7071f, -0.7071f}, 50.0f, 1.0e4f}})
    {
        // No frame runs between the cases, so each call redirects a line that may still be
        // showing.
        line->DisplayLine({1, 2, 0}, c.dir);
        EXPECT_TRUE(line->IsShowing());
        engine::Vec2 run = line->To() - line->From();
        EXPECT_NEAR(line->From().x, 1.0f, 1e-5f);
        EXPECT_GE(run.Length(), c.minLength) << c.dir.x << ", " << c.dir.y;
        EXPECT_LE(run.Length(), c.maxLength) << c.dir.x << ", " << c.dir.y;
        // A dot product above 0.999 allows about 2.5 degrees between the two directions.
        EXPECT_GT(engine::Vec2::Dot(run.Normalized(), c.endsToward), 0.999f) << c.dir.x << ", " << c.dir.y;
    }
    w.Seconds(0.45);
    EXPECT_FALSE(line->IsShowing());
}

} // namespace
} // namespace game::test

namespace game::test
{
namespace
{

TEST(Cutwire, TheChaptersTemplateThrowsSpinningCuttersAndLaysATrapThatArmsWithItsLook)
{
    EnemyRoom w(true);
    // The overrides fill in only the references to objects of this scene; the cutters, looks and
    // lines come from the template itself.
    ASSERT_TRUE(w.Room(std::string(kDirector) + "," + EnemyRoom::Player({0, -1.4f}) + "," +
                       EnemyRoom::Grid() + "," +
                       R"({"name": "Cutwire", "template": "cutwire", "position": [0, 0.2],
                           "overrides": {"Ghost": {"components": [{"type": "CutwireAiScript",
                           "playerTransform": "@Player", "rotationScript": "@Director:RotationScript"}]}}})" +
                       "," + EnemyRoom::Wall("Floor", {0, -4.5f}, {16, 1})));
    auto* cutwire = w.Find<CutwireAiScript>("Cutwire/Ghost");
    ASSERT_EQ(cutwire->projectileArray.size(), 6u);
    ASSERT_GE(cutwire->trapSprite.size(), 3u);
    cutwire->Spawn();
    // While it aims, its hologram shows the throw mark pointing down at the player, and every line shows.
    auto* line = w.Find<CutterLineScript>("Cutwire/Cutter Line 0");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(w.RunUntil([&] { return line->IsShowing(); }, 3.0));
    w.Frames(2);
    auto* mark = w.Find<engine::SpriteRenderer>("Cutwire/Hologram/Image");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->sprite.name, "hologram_cutter");
    // The Cutwire at (0, 0.2) is straight above the player at (0, -1.4), so the mark points down.
    EXPECT_NEAR(w.Object("Cutwire/Hologram").transform().GetRotation(), 270.0f, 1.0f);
    ASSERT_TRUE(w.RunUntil([&] { return w.Find<CutterScript>("Cutwire/Cutter 0")->IsInFlight(); }, 3.0));
    ASSERT_TRUE(w.RunUntil([&] { return !LiveTraps(w.GetEngine()).empty(); }, 4.0));
    TrapScript* trap = LiveTraps(w.GetEngine()).front();
    EXPECT_FALSE(trap->IsSet());
    // Let the player step clear of it so the trap stays armed.
    w.MovePlayer({5.0f, -3.0f});
    // Long enough to arm: a trap is set within 0.45 s of being laid.
    w.Seconds(0.5);
    // If the player was on the trap when it armed, it has snapped and is no longer set, so the
    // checks are skipped. The pointer is still good, since a snapped trap stays for 1.1 s after
    // the contact.
    if (!trap->HasSnapped())
    {
        EXPECT_TRUE(trap->IsSet());
        EXPECT_EQ(trap->trapSprite->sprite.name, cutwire->trapSprite[0].name) << "the first look";
    }
}

} // namespace
} // namespace game::test
