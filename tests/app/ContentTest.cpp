// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hazards/ScrapBarrageScript.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TemplateStore.h"
#include "support/SceneComponents.h"
#include "support/TestWorld.h"

namespace app
{
namespace
{
using game::test::TestWorld;
using game::test::WorldOptions;
} // namespace

// Every template under data/templates loads and copies with no warning: a misspelt sprite, clip,
// controller, layer or field shows up here, not in play.
TEST(Content, EveryTemplateLoadsWithoutAWarning)
{
    TestWorld world(WorldOptions::AsTheGame());
    world.Sprites().SetStrict(true);
    engine::Engine& e = world.GetEngine();
    std::filesystem::path root = std::filesystem::path(RS_DATA_DIR) / "templates";
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (entry.path().extension() != ".json")
        {
            continue;
        }
        std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        auto t = e.Templates().Get(name);
        ASSERT_TRUE(t.Ok()) << name << ": " << t.GetError().Message();
        e.Instantiate(*t.Value(), {0, 0, 0});
        ++count;
    }
    world.Frames(2);
    EXPECT_GT(count, 0);
    EXPECT_TRUE(world.log.lines.empty()) << world.log.All();
}

// Every scene of the scene list loads and runs a few seconds with no warning.
TEST(Content, EverySceneLoadsAndRunsWithoutAWarning)
{
    TestWorld world(WorldOptions::AsTheGame());
    world.Sprites().SetStrict(true);
    engine::Engine& e = world.GetEngine();
    std::vector<int> scenes = e.SceneNumbers();
    ASSERT_FALSE(scenes.empty());
    for (int n : scenes)
    {
        engine::Status s = e.LoadSceneNow(n);
        ASSERT_TRUE(s.Ok()) << "scene " << n << ": " << s.GetError().Message();
        world.Seconds(3.0);
        EXPECT_TRUE(world.log.lines.empty()) << "scene " << n << ": " << world.log.All();
        world.log.lines.clear();
    }
}

// A scrap drop's impact comes dropTime after its mark shows. A scene that changes dropTime must slow or
// speed the fall with it, or the scrap is seen to land before (or after) the hit that catches the player.
TEST(Content, EveryScrapDropIsSeenToLandWhenItHits)
{
    TestWorld world(WorldOptions::AsTheGame());
    engine::Engine& e = world.GetEngine();
    int checked = 0;
    for (int n : e.SceneNumbers())
    {
        ASSERT_TRUE(e.LoadSceneNow(n).Ok()) << "scene " << n;
        world.Frames(2); // pools fill as their owners start
        for (const game::ScrapBarrageScript* drop : game::test::AllInScene<game::ScrapBarrageScript>(e))
        {
            const engine::Animator* animator = drop->animator.Get();
            ASSERT_NE(animator, nullptr) << "scene " << n << ": " << drop->gameObject().name;
            const engine::AnimatorController* c = animator->controller.controller.get();
            ASSERT_NE(c, nullptr) << "scene " << n;
            int fall = c->FindState("Fall");
            ASSERT_GE(fall, 0) << "scene " << n;
            const engine::AnimStateDef& state = c->States()[static_cast<std::size_t>(fall)];
            ASSERT_GE(state.clip, 0);
            double seen =
                c->Clips()[static_cast<std::size_t>(state.clip)].length / (state.speed * animator->speed);
            EXPECT_NEAR(seen, drop->dropTime, 0.02) << "scene " << n << ": " << drop->gameObject().name;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "no scene has a scrap drop to check";
}

} // namespace app
