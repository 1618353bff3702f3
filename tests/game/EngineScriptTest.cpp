// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ShiftFixture.h"

namespace game::test
{
namespace
{
/// Breaks generator g with the given wants and time, as the director does.
void Break(ShiftLevel& level, EngineScript& g, std::array<int, 2> wants, float time)
{
    // Takes g off the working list before its defect starts. A repaired generator goes back on
    // that list after 2 s, so an entry left here could end up listed twice.
    for (auto it = level.director->goodEngines.begin(); it != level.director->goodEngines.end(); ++it)
    {
        if (it->Get() == &g)
        {
            // erase invalidates the iterator, so the loop has to stop here instead of stepping on.
            level.director->goodEngines.erase(it);
            break;
        }
    }
    g.DefectStart(wants, time);
}

/// The player's hands hold a and b.
void Hold(ShiftLevel& level, int a, int b)
{
    level.player->hand = {a, b};
}

/// Frames until the next countdown tick has run (timePassed or sparkTimer moved).
bool NextTick(ShiftLevel& level, EngineScript& g)
{
    // With endless time timePassed stays at 0, so there the spark counters have to show that a
    // tick has run.
    float before = g.timePassed;
    int sparkBefore = g.sparkTimer;
    int nextBefore = g.nextSparkTime;
    // The cap of 30 frames turns a stopped countdown into false, which the callers assert on,
    // rather than an endless loop. The end of the game also counts as a tick, since the expiry is
    // one.
    for (int frame = 0; frame < 30; ++frame)
    {
        level.engine.RunFrames(1);
        if (g.timePassed != before || g.sparkTimer != sparkBefore || g.nextSparkTime != nextBefore ||
            level.director->gameEnded)
        {
            return true;
        }
    }
    return false;
}
} // namespace

TEST(EngineScript, CountdownSumsTicksIn32BitsForTheWarningAndTheExpiry)
{
    struct Case
    {
        float time;
        int warningTick; // 0: the warning never plays
        int expiryTick;
    };
    // A tick adds about 0.2 s, so 40 s expire at tick 200, 3.5 s at tick 18 (17 ticks make only
    // 3.4) and 2 s at tick 10. The warning comes when the text reads 3: after 180 ticks just under
    // 4 of the 40 s are left, 3.5 s are down to 3.3 after one tick, and 2 s start below that mark.
    for (Case c : {Case{40.0f, 180, 200}, Case{3.5f, 1, 18}, Case{2.0f, 0, 10}})
    {
        ShiftLevel level;
        level.Prefs().SetInt("mode", 1);
        level.Begin();
        EngineScript& g = *level.gens[0];
        Break(level, g, {1, 10}, c.time);
        int warnedAt = 0;
        int tick = 0;
        while (!level.director->gameEnded && tick < 400)
        {
            ASSERT_TRUE(NextTick(level, g)) << "time " << c.time;
            ++tick;
            if (g.isLate && warnedAt == 0)
            {
                warnedAt = tick;
                EXPECT_EQ(g.timerText->GetText(), "3");
                EXPECT_EQ(level.ShortCopies("late0"), 1);
                EXPECT_TRUE(g.lateSource);
            }
        }
        EXPECT_EQ(warnedAt, c.warningTick) << "time " << c.time;
        EXPECT_EQ(tick, c.expiryTick) << "time " << c.time;
        EXPECT_TRUE(level.director->gameEnded);
        EXPECT_EQ(level.overlay->lastCommand, "genDeath");
        EXPECT_TRUE(level.LongPlayed("explo0"));
        if (c.time == 40.0f)
        {
            // Summing the ticks in float overshoots 40 by about 0.00008. Floats near 40 lie about
            // 0.000004 apart and EXPECT_FLOAT_EQ accepts four such steps, so a sum kept in double,
            // or ticks multiplied by 0.2, would fail here.
            EXPECT_FLOAT_EQ(g.timePassed, 40.00008f);
        }
        float passed = g.timePassed;
        // At a time scale of 1 the next second has room for five ticks. If time stood still, an
        // unchanged timePassed would prove nothing.
        level.engine.time.timeScale = 1.0f;
        level.Run(1.0);
        EXPECT_EQ(g.timePassed, passed) << "no tick runs after the expiry";
    }
}

TEST(EngineScript, EndlessTimeKeepsTheBarFullAndNeverExpires)
{
    ShiftLevel level;
    level.Begin();
    EngineScript& g = *level.gens[0];
    Break(level, g, {4, 10}, 99.0f);
    int bursts = 0;
    int lastIndex = g.sparkIndex;
    for (int tick = 0; tick < 300; ++tick)
    {
        ASSERT_TRUE(NextTick(level, g));
        if (g.sparkIndex != lastIndex)
        {
            ++bursts;
            lastIndex = g.sparkIndex;
        }
    }
    EXPECT_FALSE(level.director->gameEnded);
    EXPECT_EQ(g.timePassed, 0.0f);
    // From issue 20: Easy mode showed a frozen "99"; the ring shows the endless mark instead.
    EXPECT_EQ(g.timerText->GetText(), "∞");
    EXPECT_FALSE(g.isLate);
    EXPECT_EQ(g.barfillTransform->transform().GetLocalScale().y, 1.8f);
    EXPECT_EQ(g.barfillTransform->transform().GetLocalPosition().y, 0.0f);
    EXPECT_EQ(g.barfillTransform->transform().GetLocalPosition().x, 0.3f)
        << "the bar keeps its width position";
    // Even the slowest cycle of thresholds that the schedule allows (3, 8, 10, 12, 14) averages
    // 9.4 ticks a burst, which gives about 31 bursts in 300 ticks. The bound of 20 therefore holds
    // for any random draw.
    EXPECT_GT(bursts, 20) << "the sparks go on";
}

TEST(EngineScript, BarEmptiesWithTheTime)
{
    ShiftLevel level;
    level.Prefs().SetInt("mode", 1);
    level.Begin();
    EngineScript& g = *level.gens[0];
    Break(level, g, {4, 10}, 2.0f);
    for (int tick = 0; tick < 5; ++tick)
    {
        ASSERT_TRUE(NextTick(level, g));
    }
    // Five ticks of 0.2 s use up half of the 2 s, so the scale is 0.9 and the position -0.45. The
    // shift is half of the lost height, which keeps the lower end of a bar one unit high at -0.9
    // while its top sinks.
    engine::Transform& bar = g.barfillTransform->transform();
    EXPECT_NEAR(bar.GetLocalPosition().y, 0.5f * -0.9f, 1e-5);
    EXPECT_NEAR(bar.GetLocalScale().y, 0.5f * 1.8f, 1e-5);
    EXPECT_EQ(bar.GetLocalScale().x, 0.5f);
    EXPECT_EQ(g.timerText->GetText(), "1");
}

TEST(EngineScript, SparkBurstsComeOnAGrowingScheduleThatStartsAgainFromThree)
{
    ShiftLevel level;
    level.Begin();
    EngineScript& g = *level.gens[0];
    Break(level, g, {4, 10}, 99.0f);
    for (int tick = 1; tick <= 4; ++tick)
    {
        ASSERT_TRUE(NextTick(level, g));
    }
    EXPECT_FALSE(ShiftLevel::Triggered(g.sparkAnimator.Get(), "sparkA"));
    ASSERT_TRUE(NextTick(level, g));
    EXPECT_TRUE(ShiftLevel::Triggered(g.sparkAnimator.Get(), "sparkA"))
        << "the first burst is at the fifth tick";
    EXPECT_EQ(g.sparkIndex, 1);
    EXPECT_EQ(g.sparkTimer, 0);
    EXPECT_GE(g.nextSparkTime, 7);
    EXPECT_LE(g.nextSparkTime, 10);

    bool wrapped = false;
    for (int burst = 0; burst < 12; ++burst)
    {
        // Copied first, because the burst that ends this round writes the next threshold into
        // nextSparkTime.
        int threshold = g.nextSparkTime;
        int ticks = 0;
        // sparkTimer is 0 right after a burst, so it can be tested only once a tick has run.
        do
        {
            ASSERT_TRUE(NextTick(level, g));
            ++ticks;
        } while (g.sparkTimer != 0);
        EXPECT_EQ(ticks, threshold) << "each burst comes when the count reaches the threshold";
        // The next threshold lies 2 to 5 above the last and below 15, or the schedule starts
        // again: 7 leads to a value from 9 to 12, while from 13 each step would reach 15 or more,
        // so 3 follows.
        EXPECT_TRUE(
            (g.nextSparkTime > threshold + 1 && g.nextSparkTime < threshold + 6 && g.nextSparkTime < 15) ||
            g.nextSparkTime == 3)
            << threshold << " -> " << g.nextSparkTime;
        wrapped = wrapped || g.nextSparkTime == 3;
    }
    // Twelve bursts are enough for any draw: the slowest climb, 7, 9, 11, 13, is back at 3 with
    // the fourth burst.
    EXPECT_TRUE(wrapped);
}

TEST(EngineScript, RevealThenDeliveryFillsBothSlotsFromEitherHand)
{
    ShiftLevel level;
    level.Prefs().SetInt("mode", 1);
    level.Begin();
    EngineScript& g = *level.gens[0];
    // Emptied so that the comparison after the delivery sees just the parts this repair gives
    // back.
    level.director->junkPool.clear();
    EXPECT_FALSE(g.sparks[0]->IsPlaying()) << "a working generator does not spark";
    Break(level, g, {1, 4}, 40.0f);
    EXPECT_TRUE(ShiftLevel::Triggered(g.animator.Get(), "break"));
    EXPECT_EQ(level.ShortCopies("dmg0"), 1);
    EXPECT_TRUE(g.sparks[0]->IsPlaying());
    EXPECT_EQ(g.junk[0]->sprite.name, "part0") << "bubble 0 shows the unrevealed part";
    EXPECT_FALSE(g.secondBubble->activeSelf());
    level.Run(0.45);
    EXPECT_FALSE(g.boxCollider->IsEnabled());
    EXPECT_FALSE(g.uiObject->activeSelf());
    level.Run(0.1);
    EXPECT_TRUE(g.boxCollider->IsEnabled()) << "a target 0.5 s after the break";
    EXPECT_TRUE(g.uiObject->activeSelf());

    g.Highlight(true);
    EXPECT_TRUE(g.interactible);
    EXPECT_TRUE(g.highlight->IsEnabled());
    g.Interaction();
    EXPECT_TRUE(g.wanting);
    EXPECT_TRUE(g.secondBubble->activeSelf());
    EXPECT_EQ(g.junk[0]->sprite.name, "part1");
    EXPECT_EQ(g.junk[1]->sprite.name, "part4");
    EXPECT_TRUE(ShiftLevel::Triggered(g.junkAnimator[1].Get(), "appear"));
    EXPECT_EQ(level.ShortCopies("view0"), 1);
    EXPECT_FALSE(g.interactible) << "after the reveal an empty-handed player cannot interact";
    EXPECT_FALSE(g.highlight->IsEnabled());

    // The hands hold the parts in the opposite order to the wants, so the delivery has to match by
    // part number and not by slot. The reveal left interactible false; the new highlight sets it
    // again now that a wanted part is held.
    Hold(level, 4, 1);
    g.Highlight(true);
    EXPECT_TRUE(g.interactible);
    g.Interaction();
    EXPECT_EQ(level.player->hand, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(g.want, (std::array<int, 2>{10, 10}));
    // The parts return in the order of the slots, 1 then 4, not in that of the hands, 4 then 1.
    EXPECT_EQ(level.director->junkPool, (std::vector<int>{1, 4})) << "delivered parts go back into the bag";
    EXPECT_EQ(g.junk[0]->sprite.name, "check");
    EXPECT_EQ(g.junk[1]->sprite.name, "check");
    EXPECT_EQ(level.ShortCopies("insert0"), 1) << "part 1 on side 0";
    EXPECT_EQ(level.ShortCopies("insert3"), 1) << "part 4 on side 0";
    EXPECT_EQ(level.director->repairCount, 1);
    EXPECT_FALSE(g.boxCollider->IsEnabled());
    EXPECT_FALSE(g.sparks[0]->IsPlaying());
    EXPECT_FALSE(g.interactible);
    EXPECT_EQ(level.ShortCopies("repaired0"), 1);

    float passed = g.timePassed;
    level.Run(1.9);
    EXPECT_EQ(g.timePassed, passed) << "the countdown stopped at completion";
    EXPECT_TRUE(g.uiObject->activeSelf());
    EXPECT_EQ(level.director->goodEngines.size(), 2u);
    level.Run(0.2);
    EXPECT_EQ(level.director->goodEngines.size(), 3u) << "back on the working list 2 s after the repair";
    EXPECT_FALSE(g.uiObject->activeSelf());
    EXPECT_FALSE(g.wanting);
    EXPECT_EQ(g.junk[0]->sprite.name, "part0");
    EXPECT_TRUE(ShiftLevel::Triggered(g.sparkAnimator.Get(), "end"));
    EXPECT_FALSE(g.boxCollider->IsEnabled()) << "no target again until the next defect";

    Break(level, g, {2, 10}, 40.0f);
    level.Run(0.6);
    EXPECT_TRUE(g.boxCollider->IsEnabled());
}

TEST(EngineScript, DeliveryRules)
{
    struct Case
    {
        const char* what;
        std::array<int, 2> wants;
        std::array<int, 2> hands;
        std::array<int, 2> wantsAfter;
        std::array<int, 2> handsAfter;
        bool repaired;
    };
    // A want of 10 asks for nothing, so {2, 10} is repaired by a single part. In the first case
    // slot 0 takes the 2 from hand 0 and becomes 10; the other 2 then finds no slot and stays in
    // hand 1.
    for (const Case& c : {
             Case{"same part in both hands fills the slot once", {2, 10}, {2, 2}, {10, 10}, {0, 2}, true},
             Case{"one of two parts", {1, 4}, {1, 0}, {10, 4}, {0, 0}, false},
             Case{"second hand only", {5, 10}, {0, 5}, {10, 10}, {0, 0}, true},
             Case{"nothing matching", {1, 4}, {2, 5}, {1, 4}, {2, 5}, false},
         })
    {
        ShiftLevel level;
        level.Begin();
        EngineScript& g = *level.gens[0];
        Break(level, g, c.wants, 40.0f);
        level.Run(0.6);
        g.Highlight(true);
        g.Interaction(); // reveal
        Hold(level, c.hands[0], c.hands[1]);
        g.Highlight(false);
        g.Highlight(true);
        // Drops the triggers set by the break and the reveal, so the last check sees only what the
        // delivery sets.
        ShiftLevel::ClearTriggers(g.animator.Get());
        g.interactible = true; // a stale highlight must not matter for the rules themselves
        g.Interaction();
        EXPECT_EQ(g.want, c.wantsAfter) << c.what;
        EXPECT_EQ(level.player->hand, c.handsAfter) << c.what;
        EXPECT_EQ(level.director->repairCount, c.repaired ? 1 : 0) << c.what;
        // The "repair" trigger belongs to an interaction that leaves the generator broken, even
        // one that delivers nothing. The delivery that completes the repair does not set it.
        EXPECT_EQ(ShiftLevel::Triggered(g.animator.Get(), "repair"), !c.repaired) << c.what;
    }
}

TEST(EngineScript, InteractionDoesNothingWhileNotInteractible)
{
    ShiftLevel level;
    level.Begin();
    EngineScript& g = *level.gens[0];
    Break(level, g, {1, 4}, 40.0f);
    level.Run(0.6);
    g.Interaction();
    EXPECT_FALSE(g.wanting);
    g.Highlight(true);
    g.Highlight(false);
    EXPECT_FALSE(g.highlight->IsEnabled());
    g.Interaction();
    EXPECT_FALSE(g.wanting);
}

TEST(EngineScript, RedBatteryIsRevealedAtRandomAndReturnsAsAPlainOne)
{
    bool sawRed = false;
    bool sawPlain = false;
    // The reveal turns a wanted 2 into either 2 or 3 at random. Fixed seeds make the runs
    // repeatable, and the loop stops as soon as both results have been seen.
    for (std::uint64_t seed = 1; seed <= 16 && !(sawRed && sawPlain); ++seed)
    {
        ShiftLevel level;
        level.engine.random.Seed(seed);
        level.Begin();
        EngineScript& g = *level.gens[0];
        g.redBats = true;
        level.director->junkPool.clear();
        Break(level, g, {2, 10}, 40.0f);
        level.Run(0.6);
        g.Highlight(true);
        g.Interaction();
        ASSERT_TRUE(g.want[0] == 2 || g.want[0] == 3);
        EXPECT_EQ(g.junk[0]->sprite.name, "part" + std::to_string(g.want[0]));
        int shown = g.want[0];
        sawRed = sawRed || shown == 3;
        sawPlain = sawPlain || shown == 2;
        Hold(level, shown, 0);
        g.Highlight(true);
        g.Interaction();
        // A 2 goes back into the pool whichever part was shown, while the sound follows the shown
        // part: insert1 for 2, insert2 for 3.
        EXPECT_EQ(level.director->junkPool, (std::vector<int>{2}));
        EXPECT_EQ(level.ShortCopies("insert" + std::to_string(shown - 1)), 1);
    }
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawPlain);
}

TEST(EngineScript, CompletionCutsTheLateWarning)
{
    ShiftLevel level;
    level.Prefs().SetInt("mode", 1);
    level.Begin();
    EngineScript& g = *level.gens[0]; // facing -1: sound side 0
    Break(level, g, {5, 10}, 3.5f);
    // 0.6 s is past the 0.5 s after which the generator becomes a target, and also past the first
    // tick, which already makes a 3.5 s countdown late.
    level.Run(0.6);
    ASSERT_TRUE(g.isLate);
    ASSERT_TRUE(g.lateSource);
    g.Highlight(true);
    g.Interaction();
    Hold(level, 5, 0);
    g.Highlight(true);
    g.Interaction();
    EXPECT_FALSE(g.isLate);
    // isLate falls at once, but the sound object needs a frame to go, so its reference is checked
    // after one.
    level.engine.RunFrames(1);
    EXPECT_FALSE(g.lateSource) << "the warning's sound object is gone";
    EXPECT_EQ(level.ShortCopies("late0"), 0);
}

TEST(EngineScript, SoundSideFollowsTheFacing)
{
    ShiftLevel level(2);
    // The facing has to be set before Begin, which derives the sound side from it: 1 gives side 1
    // and -1 gives side 0. The side then picks the damage clip, here dmg1.
    level.gens[0]->xFlip = 1;
    level.gens[1]->xFlip = -1;
    level.Begin();
    EXPECT_EQ(level.gens[0]->soundSide, 1);
    EXPECT_EQ(level.gens[1]->soundSide, 0);
    Break(level, *level.gens[0], {3, 10}, 40.0f);
    EXPECT_EQ(level.ShortCopies("dmg1"), 1);
}

} // namespace game::test
