// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <string>

#include <gtest/gtest.h>

#include "game/GameComponents.h"
#include "platform/assembly/StandardSystems.h"
#include "platform/core/Json.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestWorld.h"

namespace game::test
{
namespace
{

// What the programs print when the engine cannot be set up names the file at fault, and the systems are
// there all the same, so the program can still shut down cleanly.
TEST(Assembly, AMissingArtIndexOrSoundFolderIsAnErrorNamingIt)
{
    struct Case
    {
        const char* what;
        std::string artIndex;
        bool sounds;
        std::string named;
    };
    TempFolder data("rs-assembly");
    const std::string missingIndex = data.String() + "/no-such-atlas.json";
    const Case cases[] = {
        {"art index", missingIndex, false, "no-such-atlas.json"},
        {"sound folder", "", true, "audio"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::test::LogCapture log;
        engine::Engine e(data.String());
        engine::StandardSystemsOptions options;
        options.prefsFolder = data.String() + "/prefs";
        options.artIndex = c.artIndex;
        options.loadSounds = c.sounds;
        engine::Status s = engine::InstallStandardSystems(e, std::move(options));
        ASSERT_FALSE(s.Ok());
        EXPECT_NE(s.GetError().Message().find(c.named), std::string::npos) << s.GetError().Message();
        EXPECT_NE(e.GetSystem<engine::InputSystem>(), nullptr);
        EXPECT_NE(e.GetSystem<engine::PhysicsWorld>(), nullptr);
        EXPECT_NE(e.GetSystem<engine::PreferencesSystem>(), nullptr);
    }
}

// The test world is the game's assembly: a scene written as content, with engine types and a template
// that holds a game component, loads and runs in it without a warning; a type nobody registered is a loader
// error, not a crash.
TEST(Assembly, TheTestWorldLoadsContentOfEveryKind)
{
    TestWorld world;
    ASSERT_TRUE(world.Load(R"({"objects": [
        {"name": "Crate", "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]},
        {"name": "Sound", "template": "sound"}]})"));
    world.Frames(3);
    EXPECT_NE(world.GetEngine().Find("Crate"), nullptr);
    EXPECT_NE(world.GetEngine().Find("Sound"), nullptr);
    EXPECT_TRUE(world.log.lines.empty()) << world.log.All();

    engine::SceneLoader loader(world.GetEngine());
    auto bad = loader.LoadScene(engine::Json::parse(R"({"format": "repairshift-scene", "version": 1,
        "objects": [{"name": "X", "components": [{"type": "NoSuchScript"}]}]})"),
                                "bad.json");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.GetError().Message().find("NoSuchScript"), std::string::npos);
}

} // namespace
} // namespace game::test
