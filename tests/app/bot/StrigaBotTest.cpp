// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/bot/Bot.h"
#include "app/bot/BotPlay.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RunEvents.h"
#include "shift/RotationScript.h"
#include "support/TestWorld.h"

// The bot plays chapter 6 with Striga, her minion and her ice: it keeps repairing through her warps and
// steps off the spot she lands on before her check.
namespace app
{
namespace
{

constexpr double kFrame = game::test::TestWorld::kFrame;

int Count(game::test::TestWorld& w, const std::string& name, const std::string& source,
          const std::string& detail)
{
    const auto& all = w.Events().Events();
    return static_cast<int>(std::count_if(all.begin(), all.end(),
                                          [&](const engine::RunEvents::Event& e) {
                                              return e.name == name && e.source == source &&
                                                     e.detail.rfind(detail, 0) == 0;
                                          }));
}

TEST(StrigaBot, KeepsRepairingThroughHerWarpsAndStepsOffWhereSheLands)
{
    game::test::TestWorld w(game::test::WorldOptions::AsTheGame());
    w.Prefs().SetInt("mode", 0);
    engine::Engine& e = w.GetEngine();
    ASSERT_TRUE(e.LoadSceneNow(6).Ok());
    auto* director = e.FindObjectOfType<game::RotationScript>();
    ASSERT_NE(director, nullptr);
    test::BotPlays(e, w.Controls(), 50.0, [&] { return director->gameEnded; });
    int warps = Count(w, "move", "Striga", "teleport");
    EXPECT_GE(warps, 4);
    EXPECT_GE(Count(w, "move", "Striga", "ice"), 4) << "every warp sends her ice waves out";
    EXPECT_GE(Count(w, "move", "Striga", "summon"), 1);
    // Her check hits a player still within half a unit of where she landed; the bot has left by then.
    EXPECT_LE(Count(w, "hit", "Striga", ""), 1) << "of " << warps << " warps";
    EXPECT_GE(director->repairCount, 3);
}

} // namespace
} // namespace app
