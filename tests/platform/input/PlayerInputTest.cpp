// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/PlayerInput.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "InputTestSets.h"
#include "platform/core/Log.h"
#include "platform/input/InputComponents.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/scene/Engine.h"

namespace engine
{
namespace
{

// An engine with an input system over a throwaway data folder holding the player set and one scene.
class PlayerInputTest : public ::testing::Test
{
protected:
    // The folder name holds the test's name and the process id, so tests running in parallel do
    // not write into each other's data.
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("rs-player-input-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "scenes");
        std::filesystem::create_directories(folder / "input");
        // The index names s.json, which does not exist yet: LoadScene writes it, so each test can
        // choose its own components.
        Write("scenes/scenes.json",
              R"({"format": "repairshift-scenes", "version": 1, "scenes": ["s.json"]})");
        Write("input/player.json", std::string(testsets::kPlayerSet));
        // Only errors are counted. The sink captures the fixture, so the earlier one is kept and
        // put back before the fixture goes away.
        previousSink = Log::SetSink([this](LogLevel level, std::string_view, std::string_view)
                                    { errors += level == LogLevel::Error ? 1 : 0; });
    }
    void TearDown() override
    {
        // The engine goes first, while the sink that counts its errors and the folder it reads
        // from are both still there.
        engine.reset();
        Log::SetSink(previousSink);
        std::filesystem::remove_all(folder);
    }

    void Write(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read straight after. An existing file is replaced, which lets
        // LoadScene write the same scene name again.
        std::ofstream(folder / name) << text;
    }

    // Writes a scene with one object holding the given components, starts a new engine on the
    // folder and returns the object's PlayerInput. A second call replaces the engine, so
    // references and the input pointer from an earlier call are no longer valid.
    PlayerInput& LoadScene(const std::string& components)
    {
        Write("scenes/s.json", R"({"format": "repairshift-scene", "version": 1, "objects": [
            {"name": "Input", "components": [)" +
                                   components + "]}]}");
        engine = std::make_unique<Engine>(folder.string());
        // The component types and the input system have to be in place before the scene is loaded,
        // because loading creates the PlayerInput, which needs both.
        RegisterInputComponents(engine->Registry());
        input = &engine->AddSystem(std::make_unique<InputSystem>());
        Status s = engine->LoadSceneNow(0);
        EXPECT_TRUE(s.Ok()) << (s.Ok() ? "" : s.GetError().Message());
        GameObject* o = engine->Find("Input");
        EXPECT_NE(o, nullptr);
        return *o->GetComponent<PlayerInput>();
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    // Points at the system owned by the engine and is set anew by each LoadScene.
    InputSystem* input = nullptr;
    int errors = 0;
    Log::Sink previousSink;
};

TEST_F(PlayerInputTest, SceneObjectReadsItsActionsThroughTheEngineFrame)
{
    PlayerInput& player = LoadScene(R"({"type": "PlayerInput", "actions": "input/player"})");
    ASSERT_NE(player.GetActions(), nullptr);
    auto primary = player.FindAction("Primary");
    ASSERT_TRUE(primary.Ok());
    VirtualInput scripted(*input);
    ASSERT_TRUE(scripted.Press("<Gamepad>/buttonSouth"));
    engine->RunFrames(1);
    EXPECT_TRUE(primary.Value()->WasPressedThisFrame());
    // The button is not released, so in the second frame the press edge is gone while the action
    // still reads as pressed.
    engine->RunFrames(1);
    EXPECT_FALSE(primary.Value()->WasPressedThisFrame());
    EXPECT_TRUE(primary.Value()->IsPressed());
    EXPECT_EQ(errors, 0);
}

TEST_F(PlayerInputTest, ActionsFollowTheObjectsActivation)
{
    PlayerInput& player = LoadScene(R"({"type": "PlayerInput", "actions": "input/player"})");
    ASSERT_NE(player.GetActions(), nullptr);
    InputAction& move = testsets::Action(*player.GetActions(), "Move");
    EXPECT_TRUE(move.IsEnabled());
    player.gameObject().SetActive(false);
    // Checked without running a frame: deactivating the object disables its actions at once.
    EXPECT_FALSE(move.IsEnabled());
    VirtualInput scripted(*input);
    // The key goes down while the object is inactive and is never released. The action reads zero
    // until the object is active again, then picks up the held key without a new press.
    ASSERT_TRUE(scripted.Press("<Keyboard>/d"));
    engine->RunFrames(1);
    EXPECT_EQ(move.ReadVector(), (Vec2{}));
    player.gameObject().SetActive(true);
    engine->RunFrames(1);
    EXPECT_EQ(move.ReadVector(), (Vec2{1, 0}));
}

TEST_F(PlayerInputTest, SetThatCannotBeLoadedLeavesNoActionsAndSaysWhy)
{
    // The file is valid JSON, but its binding names an action that the map does not define.
    Write("input/broken.json",
          R"({"maps": [{"name": "Player", "actions": [], "bindings": [{"path": "<Keyboard>/x",
        "action": "Fire"}]}]})");
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "PlayerInput", "actions": "input/missing"})", "cannot open"},
        {R"({"type": "PlayerInput", "actions": "../input/player"})", "inside the data folder"},
        {R"({"type": "PlayerInput", "actions": "input/broken"})", "no action 'Fire'"},
        {R"({"type": "PlayerInput", "actions": "input/player", "defaultMap": "Menu"})",
         "no action map 'Menu'"},
    };
    for (const auto& [component, reason] : cases)
    {
        // The counter runs across the cases, so it is cleared to show that each failure is logged
        // exactly once.
        errors = 0;
        PlayerInput& player = LoadScene(component);
        EXPECT_EQ(player.GetActions(), nullptr) << component;
        ASSERT_TRUE(player.GetLoadError().has_value()) << component;
        EXPECT_NE(player.GetLoadError()->Message().find(reason), std::string::npos)
            << component << "\n  got: " << player.GetLoadError()->Message();
        EXPECT_FALSE(player.FindAction("Move").Ok());
        EXPECT_EQ(errors, 1) << component;
        // A frame still has to run with a component that has no actions.
        engine->RunFrames(1);
    }
}

TEST_F(PlayerInputTest, DestroyingTheObjectReleasesItsSet)
{
    PlayerInput& player = LoadScene(R"({"type": "PlayerInput", "actions": "input/player"})");
    ASSERT_NE(player.GetActions(), nullptr);
    ASSERT_TRUE(input->StartRebind(testsets::Action(*player.GetActions(), "Primary"), 0, "Keyboard", {}));
    engine->Destroy(player.gameObject());
    engine->RunFrames(1);
    EXPECT_FALSE(input->IsRebinding()) << "the rebind of a destroyed set is dropped with it";
    VirtualInput scripted(*input);
    // Space was bound to an action of the destroyed set, so these frames show that the system no
    // longer feeds it.
    ASSERT_TRUE(scripted.Press("<Keyboard>/space"));
    engine->RunFrames(2);
}

} // namespace
} // namespace engine
