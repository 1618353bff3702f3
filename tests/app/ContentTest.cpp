// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TemplateStore.h"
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

} // namespace app
