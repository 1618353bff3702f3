// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/Bot.h"
#include "app/bot/BotPlay.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "shift/RotationScript.h"
#include "support/TestWorld.h"

// The bot through the first minute of chapter 8 in the Normal mode, as a player meets it: the Cutwire comes
// out, throws its fans and lays its traps, and the bot works the shift without a trap catching it.
namespace app
{
namespace
{
constexpr double kFrame = game::test::TestWorld::kFrame;

TEST(BotInTheWireChapter, WorksTheShiftWhileTheCutwireThrowsAndNoTrapCatchesIt)
{
    game::test::TestWorld world(game::test::WorldOptions::AsTheGame());
    world.Prefs().SetInt("mode", 1);
    engine::Engine& e = world.GetEngine();
    ASSERT_TRUE(e.LoadSceneNow(8).Ok());
    world.Frames(1);
    auto* director = e.FindObjectOfType<game::RotationScript>();
    ASSERT_NE(director, nullptr);
    test::BotPlays(e, world.Controls(), 60.0, [&] { return director->gameEnded; });
    const auto& ev = world.Events().Events();
    auto count = [&](const std::string& name, const std::string& detail)
    {
        return std::count_if(ev.begin(), ev.end(),
                             [&](const auto& x)
                             { return x.name == name && x.source == "Cutwire" && x.detail == detail; });
    };
    EXPECT_GE(count("move", "cutters"), 1) << "the Cutwire threw its fans";
    EXPECT_GE(count("move", "trap"), 2) << "and laid its traps";
    // A trap catches 0.3 s after it snaps; a hit from the Cutwire that soon after a snap is the trap's.
    int caught = 0;
    for (std::size_t i = 0; i < ev.size(); ++i)
    {
        if (ev[i].name != "trap snap")
        {
            continue;
        }
        for (std::size_t j = i + 1; j < ev.size() && ev[j].time < ev[i].time + 0.4; ++j)
        {
            caught += ev[j].name == "hit" && ev[j].source == "Cutwire" ? 1 : 0;
        }
    }
    EXPECT_EQ(caught, 0) << "a trap caught the player";
    // Brushing past one while dodging a fan may set it off; walking over them would set off most.
    EXPECT_LE(std::count_if(ev.begin(), ev.end(), [](const auto& x) { return x.name == "trap snap"; }), 2)
        << "the bot kept off the traps";
    EXPECT_GE(director->repairCount, 3) << "the bot worked the shift among them";
}

} // namespace
} // namespace app
