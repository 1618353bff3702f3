// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/enemies/EnemyFixture.h"
#include "hazards/ArmSummonScript.h"
#include "hazards/BoilerScript.h"
#include "hazards/CoilboxScript.h"
#include "platform/scene/RunEvents.h"
#include "shift/RotationScript.h"

// The stationary emitters' sounds in the order their animations ask for them, a boiler as the chapters
// place it running its own loop, and the arm summoner's level-end wipe.
namespace game::test
{
namespace
{

/// The clips the sound service was asked for, in order, whether or not a source was free for them.
std::vector<std::string> Requested(TestWorld& w)
{
    std::vector<std::string> out;
    for (const auto& e : w.Events().Events())
    {
        // Only events from an object named Manager count, so each room that uses this must give
        // its ManagerScript that name.
        if ((e.name == "sound played" || e.name == "sound refused") && e.source == "Manager")
        {
            out.push_back(e.detail);
        }
    }
    return out;
}

/// A world with the sound service and clips c0..c3 to name.
struct SoundRoom : EnemyRoom
{
    SoundRoom()
    {
        // The clips are added in the constructor, before With builds the objects that name them.
        for (int k = 0; k < 4; ++k)
        {
            Clip("c" + std::to_string(k));
        }
    }
    bool With(const std::string& objects)
    {
        // The manager is put in front with a comma after it, so objects must hold at least one
        // object for the list to stay valid.
        return Room(R"({"name": "Manager", "components": [{"type": "ManagerScript"}]}, )" + objects);
    }
};

// Gives the inside of a JSON list without its brackets: Clips(2) yields "c0", "c1". SoundRoom adds
// four clips, so n should not go above 4.
std::string Clips(int n)
{
    std::string out;
    for (int k = 0; k < n; ++k)
    {
        out += std::string(k ? ", " : "") + "\"c" + std::to_string(k) + "\"";
    }
    return out;
}

TEST(Boiler, StartUpSoundsComeInTurnAndWrapAround)
{
    struct Case
    {
        int clips;
        int index;
        std::vector<std::string> heard;
    };
    // The last case starts past the end of its list: index 7 with three clips must begin at c0,
    // not at 7 % 3 = 1, which would be c1.
    for (const Case& c : {Case{3, 0, {"c0", "c1", "c2", "c0", "c1"}}, Case{1, 0, {"c0", "c0", "c0"}},
                          Case{2, 1, {"c1", "c0", "c1"}}, Case{3, 7, {"c0", "c1", "c2", "c0"}}})
    {
        SoundRoom w;
        ASSERT_TRUE(w.With(R"({"name": "Boiler", "components": [{"type": "BoilerScript", "soundClip": [)" +
                           Clips(c.clips) + R"(], "index": )" + std::to_string(c.index) + "}]}"));
        auto* boiler = w.Find<BoilerScript>("Boiler");
        for (std::size_t k = 0; k < c.heard.size(); ++k)
        {
            // Called directly, one time for each expected clip, so no animation or clock takes
            // part.
            boiler->BoilerStartup();
        }
        EXPECT_EQ(Requested(w), c.heard) << c.clips << " clips from index " << c.index;
    }
}

TEST(Coilbox, HumsOnlyWhenAudibleAlternatingItsFirstTwoClips)
{
    struct Case
    {
        bool audible;
        int index;
        std::vector<std::string> heard;
        int indexAfter;
    };
    // Three clips are given but c2 is never expected. From index 1, three hums move the index 1,
    // 0, 1, 0, so it ends at 0; a silent box leaves it where it was.
    for (const Case& c : {Case{true, 0, {"c0", "c1", "c0", "c1"}, 0}, Case{true, 1, {"c1", "c0", "c1"}, 0},
                          Case{false, 1, {}, 1}, Case{false, 0, {}, 0}})
    {
        SoundRoom w;
        ASSERT_TRUE(w.With(R"({"name": "Coil", "components": [{"type": "CoilboxScript", "soundClip": [)" +
                           Clips(3) + R"(], "audible": )" + (c.audible ? "true" : "false") +
                           R"(, "index": )" + std::to_string(c.index) + "}]}"));
        auto* coil = w.Find<CoilboxScript>("Coil");
        // An odd number of hums when silent, so an index that moved would show.
        const std::size_t hums = c.audible ? c.heard.size() : 3;
        for (std::size_t k = 0; k < hums; ++k)
        {
            coil->SoundPlay();
        }
        EXPECT_EQ(Requested(w), c.heard) << "audible " << c.audible << " from index " << c.index;
        EXPECT_EQ(coil->index, c.indexAfter) << "audible " << c.audible << " from index " << c.index;
    }
}

TEST(Boiler, TheChaptersBoilerVentsItsRingOnItsOwnLoopAndTheWipeStopsIt)
{
    EnemyRoom w;
    w.Clip("boilerStart0");
    w.Clip("boilerStart1");
    ASSERT_TRUE(w.Room(R"({"name": "Manager", "components": [{"type": "ManagerScript"}]},
        {"name": "Boiler", "template": "boiler", "position": [1, -1]})"));
    auto* boiler = w.Find<BoilerScript>("Boiler/Body");
    ASSERT_NE(boiler, nullptr);
    // Counts the ring's eight bullets by their own active flag, so the result runs from 0, all
    // parked, to 8, the full ring.
    auto flamesOut = [&]
    {
        int n = 0;
        for (int k = 0; k < 8; ++k)
        {
            n += w.Object("Boiler/Spread/Bullet " + std::to_string(k)).activeSelf() ? 1 : 0;
        }
        return n;
    };
    w.Seconds(5.0);
    EXPECT_EQ(flamesOut(), 0) << "quiet for most of its loop";
    EXPECT_TRUE(Requested(w).empty());
    // The first sound must fall between 5.0 and 5.7 s, and the flames follow between 5.7 and 6.2
    // s.
    w.Seconds(0.7);
    EXPECT_EQ(Requested(w), std::vector<std::string>{"boilerStart0"}) << "it hisses before it vents";
    EXPECT_EQ(flamesOut(), 0);
    w.Seconds(0.5);
    EXPECT_EQ(flamesOut(), 8) << "the ring of flames";
    // Runs to 13.2 s, far enough for the second start-up sound; the two clips in order also show
    // that the index moved on between loops.
    w.Seconds(7.0);
    EXPECT_EQ(Requested(w), (std::vector<std::string>{"boilerStart0", "boilerStart1"})) << "the next loop";
    boiler->WipeEvent();
    w.Seconds(0.5);
    EXPECT_EQ(flamesOut(), 0) << "the wipe ends the flames";
    // Longer than the 5.7 s within which the first loop made its sound, so a boiler still running
    // would have been heard again.
    w.Seconds(8.0);
    EXPECT_EQ(flamesOut(), 0) << "and the boiler stays off";
    // Still the two sounds from before the wipe, so the hiss has stopped along with the flames.
    EXPECT_EQ(Requested(w).size(), 2u);
}

TEST(ArmSummon, TheWipeRemovesTheArmsLeftAndEndsTheSummoning)
{
    EnemyRoom w;
    // This arm is only a name and a tag, with no script to remove itself, so an arm disappears
    // only through the test or the wipe.
    ASSERT_TRUE(w.AddTemplate("arm", R"({"root": {"name": "Arm", "tag": "Deadly"}})"));
    ASSERT_TRUE(w.Room(R"({"name": "Director", "components": [{"type": "RotationScript"}]},
        {"name": "Summoner", "position": [2, 0], "components": [
            {"type": "ArmSummonScript", "rotationScript": "@Director:RotationScript", "arm": "arm"}]})"));
    auto* director = w.Find<RotationScript>("Director");
    auto* summoner = w.Find<ArmSummonScript>("Summoner");
    // Looks at root objects only and skips those already marked as destroyed, so an arm stops
    // counting as soon as it is destroyed.
    auto armsInLevel = [&]
    {
        int n = 0;
        for (engine::GameObject* o : w.GetEngine().Roots())
        {
            n += !o->IsDestroyed() && o->name == "Arm" ? 1 : 0;
        }
        return n;
    };
    // Longer than the one second between arms, so a summoner that ignored the flag would already
    // have made one.
    w.Seconds(1.2);
    EXPECT_EQ(armsInLevel(), 0) << "no arms while the first ghost is not alone";
    // The test sets the director's flag by hand, as there are no ghosts in this room to change it.
    director->soloHaunt = true;
    w.Seconds(2.0);
    ASSERT_EQ(armsInLevel(), 2) << "an arm a second once it haunts alone";
    // Must hold before the list is indexed below.
    ASSERT_EQ(summoner->Arms().size(), 2u);
    // The player breaks the first one.
    w.GetEngine().Destroy(*summoner->Arms()[0].Get());
    w.Frames(1);
    ASSERT_EQ(armsInLevel(), 1);
    // One of the two summoned arms is already gone by now, so the wipe has to cope with that and
    // still remove the other.
    summoner->WipeEvent();
    w.Frames(1);
    EXPECT_EQ(armsInLevel(), 0) << "the arm left goes";
    EXPECT_TRUE(summoner->Arms().empty());
    // At an arm a second, about three more would have come in this time.
    w.Seconds(3.0);
    EXPECT_EQ(armsInLevel(), 0) << "no arm after the wipe, though the ghost still haunts alone";
    summoner->WipeEvent(); // a second wipe finds nothing to do
    // Covers the whole test: neither the broken arm nor the second wipe may have logged a message.
    EXPECT_TRUE(w.log.lines.empty()) << w.log.All();
}

} // namespace
} // namespace game::test
