// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/ScriptedInput.h"

#include <gtest/gtest.h>

#include "platform/input/InputAction.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/VirtualInput.h"
#include "platform/scene/Engine.h"
#include "support/TestWorld.h"

namespace app
{
namespace
{
// The order of the bindings matters: the tests override Primary's binding 0, which is the space
// key, and leave its gamepad button as it is. Move has only the stick, so a script that moves it
// has to work the pad.
const char* kActions = R"({"maps": [{"name": "Player", "actions": [
    {"name": "Primary", "type": "Button", "id": "p"},
    {"name": "Move", "type": "Value", "id": "m", "expectedControlType": "Vector2"}],
  "bindings": [
    {"name": "", "id": "b1", "path": "<Keyboard>/space", "action": "Primary", "groups": "Keyboard"},
    {"name": "", "id": "b2", "path": "<Gamepad>/buttonSouth", "action": "Primary", "groups": "Gamepad"},
    {"name": "", "id": "b3", "path": "<Gamepad>/leftStick", "action": "Move", "groups": "Gamepad"}]}]})";
} // namespace

TEST(ScriptedInput, MalformedLinesNameTheirNumber)
{
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"x Primary press", "line 1"},         {"0.5 Primary jump", "line 1"},
        {"# fine\n0.5 Move hold 1", "line 2"}, {"1 Primary press\n0.5 Primary press", "line 2"},
        {"0.1 touch down 3", "line 1"},        {"0.1 touch up now", "line 1"},
        {"-1 Primary press", "line 1"},
    };
    for (const auto& [text, where] : bad)
    {
        auto parsed = ScriptedInput::Parse(text, "s.txt");
        // Fatal, because there is no error to read from a script that parsed.
        ASSERT_FALSE(parsed.Ok()) << text;
        EXPECT_EQ(parsed.GetError().where, where) << text;
        EXPECT_EQ(parsed.GetError().file, "s.txt");
    }
    auto good =
        ScriptedInput::Parse("# a run\n0 Move hold 1 0  # right\n0.5 Primary press\n\n1 Move release\n"
                             "1.2 touch down 10 20\n1.3 touch move 30 20\n1.4 touch up\n",
                             "s.txt");
    ASSERT_TRUE(good.Ok()) << good.GetError().Message();
    // Eight lines go in, but the comment and the blank line give no event, which leaves six.
    ASSERT_EQ(good->Events().size(), 6u);
    // The remark after the two numbers is dropped and does not disturb the value.
    EXPECT_EQ(good->Events()[0].value, (engine::Vec2{1.0f, 0.0f}));
    EXPECT_EQ(good->Events()[5].kind, ScriptedInput::Kind::TouchUp);
}

TEST(ScriptedInput, DrivesActionsThroughTheirBindings)
{
    game::test::TestWorld world;
    engine::Engine& e = world.GetEngine();
    auto& player = e.CreateObject("Player").AddComponent<engine::PlayerInput>();
    ASSERT_TRUE(player.SetActionsFromJson(kActions).Ok());
    engine::InputAction* primary = player.FindAction("Primary").Value();
    engine::InputAction* move = player.FindAction("Move").Value();
    engine::VirtualInput& device = world.Controls();
    auto script =
        ScriptedInput::Parse("0 Move hold 0.5 0\n0.05 Primary press\n0.1 Move release\n", "s").Value();

    std::vector<bool> pressed;
    std::vector<float> moveX;
    for (int frame = 0; frame < 9; ++frame)
    {
        // Applied before the engine's frame and with that frame's own time, so an event acts in
        // the first frame whose time has reached it.
        ASSERT_TRUE(script.Apply(e, device, frame / 60.0).Ok());
        e.Frame(1.0 / 60.0);
        pressed.push_back(primary->WasPressedThisFrame());
        moveX.push_back(move->ReadVector().x);
    }
    // The press at 0.05 s falls on frame 3, as 3 / 60 is 0.05. It counts as pressed in that frame
    // alone, though the script never releases it.
    EXPECT_EQ(pressed, (std::vector<bool>{false, false, false, true, false, false, false, false, false}));
    EXPECT_FLOAT_EQ(moveX[0], 0.5f);
    // Frame 5 is at about 0.083 s, still before the release, so the value set once at 0 s has held
    // without being repeated.
    EXPECT_FLOAT_EQ(moveX[5], 0.5f);
    EXPECT_FLOAT_EQ(moveX[6], 0.0f) << "released at 0.1 s, the seventh frame";

    // Rebinding Primary moves the script with it, as it would a player's fingers.
    ASSERT_TRUE(primary->ApplyBindingOverride(0, "<Keyboard>/j").Ok());
    EXPECT_EQ(ControlFor(*primary, false), "<Keyboard>/j");
    // Parsing knows no action names, so this line is accepted as well formed. The unknown name
    // shows only when the script is applied to an engine and its actions.
    auto unknown = ScriptedInput::Parse("0 Jump press\n", "s").Value();
    EXPECT_FALSE(unknown.Apply(e, device, 0.0).Ok());
}

// Script lines that work physical keys and pad controls, so a rebinding can be driven from a script.
TEST(ScriptedControls, BadKeyAndPadLinesNameTheirNumberAndWhy)
{
    // Each text is paired with a piece of the message it must give. A stick takes two finite
    // numbers while a button takes down or up. Controls that are worked out from others are
    // refused: the directions of a stick, and the dpad as a vector. The last text has two good
    // lines first, to show that the count goes on past them.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"0 key nosuchkey down", "no key named"},
        {"0 key space press", "T key NAME down|up"},
        {"0 key space", "expected"},
        {"0 key space down now", "T key NAME down|up"},
        {"0 pad buttonSouth hold", "T pad BUTTON down|up"},
        {"0 pad banana down", "no gamepad control"},
        {"0 pad leftStick down", "T pad STICK X Y"},
        {"0 pad leftStick 1 nan", "T pad STICK X Y"},
        {"0 pad leftStick/up down", "follows another control"},
        {"0 pad dpad 1 0", "follows another control"},
        {"0 key a down\n0 pad start up\n-0 key leftShift frown", "line 3"},
    };
    for (const auto& [text, why] : bad)
    {
        auto parsed = ScriptedInput::Parse(text, "s.txt");
        ASSERT_FALSE(parsed.Ok()) << text;
        // Searched for as a part of the message, so the wording around it may change freely.
        EXPECT_NE(parsed.GetError().Message().find(why), std::string::npos) << parsed.GetError().Message();
    }
    auto good = ScriptedInput::Parse("0 key Space down\n0.1 key space up\n0.2 pad dpad/up down\n"
                                     "0.3 pad leftStick -1 0.5\n",
                                     "s.txt");
    ASSERT_TRUE(good.Ok()) << good.GetError().Message();
    ASSERT_EQ(good->Events().size(), 4u);
    // For key and pad lines the action field holds the path of a control instead of an action's
    // name.
    EXPECT_EQ(good->Events()[0].action, "<Keyboard>/space") << "names are found whatever their case";
    EXPECT_EQ(good->Events()[1].kind, ScriptedInput::Kind::ControlUp);
    // The dpad is the reverse of the stick: its single directions are pressed, and the whole
    // follows from them.
    EXPECT_EQ(good->Events()[2].action, "<Gamepad>/dpad/up");
    EXPECT_EQ(good->Events()[3].kind, ScriptedInput::Kind::ControlVector);
    EXPECT_EQ(good->Events()[3].value, (engine::Vec2{-1.0f, 0.5f}));
}

TEST(ScriptedControls, KeysFollowTheBindingsAsTheyAreNow)
{
    game::test::TestWorld world;
    engine::Engine& e = world.GetEngine();
    auto& player = e.CreateObject("Player").AddComponent<engine::PlayerInput>();
    ASSERT_TRUE(player.SetActionsFromJson(kActions).Ok());
    engine::InputAction* primary = player.FindAction("Primary").Value();
    engine::InputAction* move = player.FindAction("Move").Value();
    engine::VirtualInput& device = world.Controls();

    // Each key goes down for two frames; the pad's south button and stick follow.
    auto script = ScriptedInput::Parse("0 key j down\n0.03 key j up\n0.05 key space down\n0.08 key space up\n"
                                       "0.1 pad buttonSouth down\n0.13 pad buttonSouth up\n"
                                       "0.15 pad leftStick 0 1\n0.18 pad leftStick 0 0\n",
                                       "s")
                      .Value();
    // Takes script by reference, so it plays whatever script holds at the time of the call, with
    // the clock starting again at 0. Twelve frames reach 11 / 60, about 0.183 s, just past the
    // last event at 0.18 s.
    auto run = [&]()
    {
        std::vector<bool> pressed;
        std::vector<float> up;
        for (int frame = 0; frame < 12; ++frame)
        {
            // Not an ASSERT, because that returns without a value and this lambda has to return
            // one.
            EXPECT_TRUE(script.Apply(e, device, frame / 60.0).Ok());
            e.Frame(1.0 / 60.0);
            pressed.push_back(primary->WasPressedThisFrame());
            up.push_back(move->ReadVector().y);
        }
        return std::make_pair(pressed, up);
    };
    auto [pressed, up] = run();
    // j is bound to nothing yet; space (frame 3) and the south button (frame 6) are.
    EXPECT_EQ(pressed, (std::vector<bool>{false, false, false, true, false, false, true, false, false, false,
                                          false, false}));
    // The stick goes up at 0.15 s, which is frame 9. Its return at 0.18 s waits for frame 11,
    // since frame 10 is only at about 0.167 s.
    EXPECT_FLOAT_EQ(up[9], 1.0f);
    EXPECT_FLOAT_EQ(up[11], 0.0f);

    // After a rebind from space to j, the same script presses Primary with j, and space does nothing.
    ASSERT_TRUE(primary->ApplyBindingOverride(0, "<Keyboard>/j").Ok());
    // The pad lines are left out here: the override changed only the keyboard binding, so the
    // south button would still press Primary in frame 6.
    script =
        ScriptedInput::Parse("0 key j down\n0.03 key j up\n0.05 key space down\n0.08 key space up\n", "s")
            .Value();
    auto [rebound, unused] = run();
    // Now j presses in frame 0, and frame 3, where space goes down, stays false: the override
    // replaces the old key and does not add to it.
    EXPECT_EQ(rebound, (std::vector<bool>{true, false, false, false, false, false, false, false, false, false,
                                          false, false}));
}

} // namespace app
