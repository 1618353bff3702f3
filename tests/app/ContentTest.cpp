// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "app/EngineSetup.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TemplateStore.h"
#include "services/ManagerScript.h"

namespace app
{
namespace
{
using engine::test::LogCapture;

/// The engine as the programs set it up, with names checked strictly.
std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& prefs)
{
    auto e = std::make_unique<engine::Engine>(RS_DATA_DIR);
    EngineSetup setup;
    setup.prefsFolder = prefs.string();
    engine::Status s = SetUpEngine(*e, std::move(setup));
    EXPECT_TRUE(s.Ok()) << (s ? "" : s.GetError().Message());
    if (auto* sprites = e->GetSystem<engine::SpriteLibrary>())
    {
        sprites->SetStrict(true);
    }
    return e;
}

std::filesystem::path TempPrefs()
{
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto p = std::filesystem::temp_directory_path() / ("rs-content-" + std::string(info->name()) + "-" +
                                                      std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    return p;
}
} // namespace

// Every template under data/templates loads and copies with no warning: a misspelt sprite, clip,
// controller, layer or field shows up here, not in play.
TEST(Content, EveryTemplateLoadsWithoutAWarning)
{
    auto prefs = TempPrefs();
    LogCapture log;
    auto e = MakeEngine(prefs);
    std::filesystem::path root = std::filesystem::path(RS_DATA_DIR) / "templates";
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (entry.path().extension() != ".json")
        {
            continue;
        }
        std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        auto t = e->Templates().Get(name);
        ASSERT_TRUE(t.Ok()) << name << ": " << t.GetError().Message();
        e->Instantiate(*t.Value(), {0, 0, 0});
        ++count;
    }
    e->RunFrames(2);
    EXPECT_GT(count, 0);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    e.reset();
    game::ManagerScript::instance = nullptr;
    std::filesystem::remove_all(prefs);
}

// Every scene of the scene list loads and runs a few seconds with no warning.
TEST(Content, EverySceneLoadsAndRunsWithoutAWarning)
{
    auto prefs = TempPrefs();
    LogCapture log;
    auto e = MakeEngine(prefs);
    std::vector<int> scenes = e->SceneNumbers();
    ASSERT_FALSE(scenes.empty());
    for (int n : scenes)
    {
        engine::Status s = e->LoadSceneNow(n);
        ASSERT_TRUE(s.Ok()) << "scene " << n << ": " << s.GetError().Message();
        e->RunSeconds(3.0);
        EXPECT_TRUE(log.lines.empty()) << "scene " << n << ": " << log.lines.front();
        log.lines.clear();
    }
    e.reset();
    game::ManagerScript::instance = nullptr;
    std::filesystem::remove_all(prefs);
}

} // namespace app
