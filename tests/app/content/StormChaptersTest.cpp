// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/Bot.h"
#include "app/bot/BotPlay.h"
#include "enemies/DogoAiScript.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "support/TestWorld.h"

// The dog's and Zmora's chapters as the game loads them, played by the bot: a super dash into the dog kills
// it and fires its nova, and Zmora at level 2 follows each lunge with one jump-slam.
namespace app
{
namespace
{

constexpr double kFrame = 1.0 / 60.0;

class ChapterRun : public game::test::TestWorld
{
public:
    explicit ChapterRun(int scene) : TestWorld(game::test::WorldOptions::AsTheGame())
    {
        Sprites().SetStrict(true);
        Prefs().SetInt("mode", 1);
        engine::Status loaded = GetEngine().LoadSceneNow(scene);
        EXPECT_TRUE(loaded.Ok()) << (loaded ? "" : loaded.GetError().Message());
    }

    /// The bot plays until `done` holds or `seconds` of game have passed; tells whether it held.
    template <class F> bool PlayUntil(F&& done, double seconds)
    {
        engine::VirtualInput pad(*GetEngine().GetSystem<engine::InputSystem>());
        return test::BotPlays(GetEngine(), pad, seconds, done);
    }

    /// The run's events of one kind from one source, by their detail, in order.
    std::vector<std::string> Details(const std::string& name, const std::string& source)
    {
        std::vector<std::string> out;
        for (const auto& e : Events().Events())
        {
            if (e.name == name && e.source == source)
            {
                out.push_back(e.detail);
            }
        }
        return out;
    }
};

TEST(StormChapters, ChapterFoursDogDiesUnderASuperDashAndFiresItsNova)
{
    ChapterRun run(4);
    ASSERT_TRUE(run.PlayUntil([&] { return !run.Details("kill", "Dogo").empty(); }, 40.0))
        << "the bot's super dash meets the dog";
    EXPECT_EQ(run.Details("kill", "Dogo"), std::vector<std::string>{"strike"});
    ASSERT_TRUE(run.PlayUntil(
        [&] { return !run.Details("move", "Dogo").empty() && run.Details("move", "Dogo").back() == "nova"; },
        1.5));
    auto* dog = run.GetEngine().FindByPath("Dogo/Ghost")->GetComponent<game::DogoAiScript>();
    EXPECT_TRUE(dog->IsDying());
    EXPECT_FALSE(dog->IsStrikePending());
    EXPECT_TRUE(run.log.lines.empty()) << run.log.All();
}

TEST(StormChapters, ChapterNinesZmoraFollowsEachLungeWithOneSlam)
{
    ChapterRun run(9);
    ASSERT_TRUE(run.PlayUntil([&] { return run.Details("move", "Zmora").size() >= 6; }, 90.0))
        << "Zmora comes out and fights";
    std::vector<std::string> moves = run.Details("move", "Zmora");
    for (std::size_t k = 0; k < moves.size(); ++k)
    {
        EXPECT_EQ(moves[k], k % 2 == 0 ? "lunge" : "slam") << "move " << k;
    }
    EXPECT_TRUE(run.log.lines.empty()) << run.log.All();
}

} // namespace
} // namespace app
