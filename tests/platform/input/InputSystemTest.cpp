// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/InputSystem.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputTestSets.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/VirtualInput.h"

namespace engine
{
namespace
{

using testsets::Action;

// An interactive rebind of the player set, with what it reported.
class RebindTest : public ::testing::Test
{
protected:
    // Enabling the set and running one update gives each test actions that have already seen a
    // frame with nothing pressed. If the load fails, the fatal check leaves SetUp and the
    // framework skips the test body.
    void SetUp() override
    {
        asset = testsets::Load(system, testsets::kPlayerSet);
        ASSERT_NE(asset, nullptr);
        asset->Enable();
        system.Update();
    }

    // Records how a rebind ended: the chosen path is appended on completion and a counter goes up
    // on cancel. The lambdas capture the fixture, so they may be called only while it is alive.
    InputSystem::RebindCallbacks Callbacks()
    {
        return {[this](InputAction&, int, const std::string& path) { completed.push_back(path); },
                [this](InputAction&, int) { ++cancels; }};
    }

    // Declaration order matters here. The virtual input is built from the system, so the system
    // comes first, and members are destroyed in reverse, so the asset goes before the system it
    // was loaded into.
    InputSystem system;
    VirtualInput input{system};
    std::unique_ptr<InputActionAsset> asset;
    std::vector<std::string> completed;
    int cancels = 0;
};

TEST_F(RebindTest, TakesTheNextKeyThatGoesDownNotOneAlreadyHeld)
{
    InputAction& primary = Action(*asset, "Primary");
    // Enter goes down and is latched by an update before the rebind starts, so during the rebind
    // it is a held key and not a new press.
    ASSERT_TRUE(input.Press("<Keyboard>/enter"));
    system.Update();
    ASSERT_TRUE(system.StartRebind(primary, 0, "Keyboard", Callbacks()));
    system.Update();
    system.Update();
    EXPECT_TRUE(system.IsRebinding()) << "the key held since before the rebind is not taken";
    // The pointer moves in the same frame as the key press, and the recorded path must still be
    // the key's.
    ASSERT_TRUE(input.SetVector("<Mouse>/position", {300, 200}));
    ASSERT_TRUE(input.Press("<Keyboard>/e"));
    system.Update();
    EXPECT_FALSE(system.IsRebinding());
    EXPECT_EQ(completed, (std::vector<std::string>{"<Keyboard>/e"}));
    EXPECT_EQ(primary.GetBinding(0).GetEffectivePath(), "<Keyboard>/e");
    EXPECT_FALSE(primary.WasPressedThisFrame()) << "the rebinding key does not also act";

    // Enter is still bound to Primary through its second binding, so both keys have to be up for a
    // frame before the next press can show as a fresh one. The press of E then proves that the
    // override is live.
    ASSERT_TRUE(input.Release("<Keyboard>/e"));
    ASSERT_TRUE(input.Release("<Keyboard>/enter"));
    system.Update();
    ASSERT_TRUE(input.Press("<Keyboard>/e"));
    system.Update();
    EXPECT_TRUE(primary.WasPressedThisFrame());
}

TEST_F(RebindTest, EscapeCancelsAndLeavesTheBindingAndActionsAlone)
{
    InputAction& primary = Action(*asset, "Primary");
    // Cancel is bound to the same Escape key in the player set, so this action would fire if the
    // key press reached the actions as well as the rebind.
    InputAction& cancel = Action(*asset, "Cancel");
    ASSERT_TRUE(system.StartRebind(primary, 0, "", Callbacks()));
    ASSERT_TRUE(input.Press("<Keyboard>/escape"));
    system.Update();
    EXPECT_FALSE(system.IsRebinding());
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(completed.empty());
    EXPECT_FALSE(primary.GetBinding(0).HasOverride());
    EXPECT_FALSE(cancel.WasPressedThisFrame()) << "the Escape that cancels does not also go back a page";
}

TEST_F(RebindTest, GroupFilterIgnoresOtherDevicesAndPointers)
{
    InputAction& secondary = Action(*asset, "Secondary");
    // Binding 1 of Secondary is its gamepad one; binding 0 is the left Shift key.
    ASSERT_TRUE(system.StartRebind(secondary, 1, "Gamepad", Callbacks()));
    ASSERT_TRUE(input.Press("<Keyboard>/x"));
    ASSERT_TRUE(input.Press("<Mouse>/leftButton"));
    // The key, the mouse button and a light stick push all arrive in one frame, and none of them
    // may end the rebind. The pad button in the next frame does.
    ASSERT_TRUE(input.SetVector("<Gamepad>/leftStick", {0.3f, 0.0f}));
    system.Update();
    EXPECT_TRUE(system.IsRebinding());
    ASSERT_TRUE(input.Press("<Gamepad>/buttonWest"));
    system.Update();
    EXPECT_EQ(completed, (std::vector<std::string>{"<Gamepad>/buttonWest"}));
}

TEST_F(RebindTest, TwoDimensionalBindingTakesAStickPushedPastHalfWay)
{
    InputAction& move = Action(*asset, "Move");
    // The index is looked up by id because the composite and its four parts come first in the
    // list: they take 0 to 4 and the stick binding is 5.
    int stick = move.FindBindingIndex("b-move-stick");
    ASSERT_TRUE(system.StartRebind(move, stick, "Gamepad", Callbacks()));
    ASSERT_TRUE(input.Press("<Gamepad>/buttonSouth"));
    // The push is judged by how far the stick is from rest in either direction: 0.4 to the right
    // is too little, while 0.9 downwards is enough although its y is negative.
    ASSERT_TRUE(input.SetVector("<Gamepad>/rightStick", {0.4f, 0.0f}));
    system.Update();
    EXPECT_TRUE(system.IsRebinding()) << "buttons and light pushes do not count";
    ASSERT_TRUE(input.SetVector("<Gamepad>/rightStick", {0.0f, -0.9f}));
    system.Update();
    EXPECT_EQ(completed, (std::vector<std::string>{"<Gamepad>/rightStick"}));
}

TEST_F(RebindTest, CompositePartsAreReboundOneByOne)
{
    InputAction& move = Action(*asset, "Move");
    // Index 0 is the composite itself, which has no control of its own to replace, and 99 is past
    // the end. Index 1 is the "up" part, which the later call accepts, so the third refusal comes
    // from the group name.
    EXPECT_FALSE(system.StartRebind(move, 0, "Keyboard", Callbacks()).Ok());
    EXPECT_FALSE(system.StartRebind(move, 99, "Keyboard", Callbacks()).Ok());
    EXPECT_FALSE(system.StartRebind(move, 1, "Wheel", Callbacks()).Ok());
    ASSERT_TRUE(system.StartRebind(move, move.FindBindingIndex("b-move-up"), "Keyboard", Callbacks()));
    ASSERT_TRUE(input.Press("<Keyboard>/upArrow"));
    system.Update();
    ASSERT_EQ(completed.size(), 1u);
    // Asking for the composite's name joins the names of its parts in the order up, down, left,
    // right. Only the first part was rebound, so S, A and D remain.
    EXPECT_EQ(system.GetBindingDisplayName(move, 0), "Up Arrow/S/A/D");
}

TEST_F(RebindTest, StartingAnotherRebindCancelsTheFirst)
{
    ASSERT_TRUE(system.StartRebind(Action(*asset, "Primary"), 0, "Keyboard", Callbacks()));
    ASSERT_TRUE(system.StartRebind(Action(*asset, "Secondary"), 0, "Keyboard", Callbacks()));
    // The first rebind is cancelled inside the second StartRebind call, since no update has run
    // yet. Both use the same callbacks, so the count of 1 also shows that the second is still
    // pending.
    EXPECT_EQ(cancels, 1);
    ASSERT_TRUE(input.Press("<Keyboard>/k"));
    system.Update();
    EXPECT_EQ(Action(*asset, "Secondary").GetBinding(0).GetEffectivePath(), "<Keyboard>/k");
    EXPECT_FALSE(Action(*asset, "Primary").GetBinding(0).HasOverride());
}

TEST_F(RebindTest, DestroyingTheSetDropsItsRebind)
{
    ASSERT_TRUE(system.StartRebind(Action(*asset, "Primary"), 0, "Keyboard", Callbacks()));
    // The pending rebind refers to an action owned by this asset, so destroying the asset has to
    // end it. The key press and update that follow would otherwise complete a rebind on a
    // destroyed action.
    asset.reset();
    EXPECT_FALSE(system.IsRebinding());
    ASSERT_TRUE(input.Press("<Keyboard>/k"));
    system.Update();
    EXPECT_TRUE(completed.empty());
}

TEST(InputSystem, DisplayNamesForTheMenu)
{
    InputSystem system;
    // Lookup ignores case, as the ENTER row shows, and a path that names no known control comes
    // back unchanged, so the menu still has something to print.
    const std::pair<const char*, const char*> cases[] = {
        {"<Keyboard>/space", "Space"},
        {"<Keyboard>/w", "W"},
        {"<Keyboard>/leftShift", "Left Shift"},
        {"<Keyboard>/upArrow", "Up Arrow"},
        {"<Keyboard>/f12", "F12"},
        {"<Keyboard>/numpad4", "Numpad 4"},
        {"<Gamepad>/buttonSouth", "Gamepad South"},
        {"<Gamepad>/dpad/up", "D-Pad Up"},
        {"<Gamepad>/leftStick/left", "Left Stick Left"},
        {"<Mouse>/leftButton", "Left Mouse Button"},
        {"<keyboard>/ENTER", "Enter"},
        {"<Keyboard>/nope", "<Keyboard>/nope"},
    };
    for (const auto& [path, name] : cases)
    {
        EXPECT_EQ(system.GetDisplayName(path), name) << path;
    }
    // The hook gets the device kind and the control name without its device prefix. It answers for
    // Y alone and returns an empty string for the rest, which makes the built-in name apply.
    system.SetLocalNameHook(
        [](DeviceKind kind, std::string_view control)
        { return kind == DeviceKind::Keyboard && control == "y" ? std::string("Z") : std::string(); });
    EXPECT_EQ(system.GetDisplayName("<Keyboard>/y"), "Z");
    EXPECT_EQ(system.GetDisplayName("<Keyboard>/x"), "X") << "an empty local name falls back";
}

// Prompts name the controls of the device used last, and the touch controls show only after a touch.
TEST(InputSystem, RemembersTheKindOfDeviceUsedLast)
{
    InputSystem system;
    VirtualInput input{system};
    system.Update();
    // Before anything is used the answer is the keyboard, so prompts have a device to name from
    // the first frame.
    EXPECT_EQ(system.GetLastUsedKind(), DeviceKind::Keyboard);
    struct Step
    {
        const char* what;
        std::function<void()> act;
        DeviceKind expected;
    };
    Gamepad& pad = system.GetGamepad();
    // The steps build on each other, since nothing is reset between them. The stick stays at 0.6
    // after its step, so the later "still held" step shows that holding a control does not count
    // as using it. The finger stays down until its own step, and lifting it does not switch the
    // kind back to touch.
    const std::vector<Step> steps = {
        {"a touch",
         [&] {
             input.TouchDown({100, 100});
         },
         DeviceKind::Touchscreen},
        {"the finger moving",
         [&] {
             input.TouchMove({300, 100});
         },
         DeviceKind::Touchscreen},
        {"the stick half way",
         [&] {
             pad.SetLeftStick({0.6f, 0.0f});
         },
         DeviceKind::Gamepad},
        {"a key tapped between frames", [&] { (void)input.Tap("<Keyboard>/space"); }, DeviceKind::Keyboard},
        {"the stick still held", [] {}, DeviceKind::Keyboard},
        {"a pad button", [&] { (void)input.Press("<Gamepad>/buttonSouth"); }, DeviceKind::Gamepad},
        {"the finger lifting", [&] { input.TouchUp(); }, DeviceKind::Gamepad},
        {"a mouse click", [&] { (void)input.Press("<Mouse>/leftButton"); }, DeviceKind::Mouse},
    };
    for (const Step& s : steps)
    {
        s.act();
        system.Update();
        EXPECT_EQ(system.GetLastUsedKind(), s.expected) << s.what;
    }
}

TEST(InputDevice, ValuesChangeOnlyWhenLatched)
{
    // There is no input system in this test, so each Latch call plays the part of one frame.
    Gamepad pad;
    pad.SetLeftStick({0.0f, 0.8f});
    pad.SetButton(pad.FindControl("dpad/left"), true);
    EXPECT_EQ(pad.GetValue(pad.leftStick), (Vec2{}));
    pad.Latch();
    EXPECT_EQ(pad.GetValue(pad.leftStick), (Vec2{0.0f, 0.8f}));
    // The stick's direction controls are derived from its vector: with y at 0.8, "up" reads 0.8,
    // and "down" reads 0 instead of a negative value.
    EXPECT_FLOAT_EQ(pad.GetValue(pad.FindControl("leftStick/up")).x, 0.8f);
    EXPECT_FLOAT_EQ(pad.GetValue(pad.FindControl("leftStick/down")).x, 0.0f);
    EXPECT_TRUE(pad.GetPressedInFrame(pad.FindControl("leftStick/up")));
    // The d-pad vector is put together from its buttons, so left alone gives (-1, 0).
    EXPECT_EQ(pad.GetValue(pad.FindControl("dpad")), (Vec2{-1.0f, 0.0f}));
    // Nothing was set since the last latch: the press edge lasts one frame, while the held state
    // carries on.
    pad.Latch();
    EXPECT_FALSE(pad.GetPressedInFrame(pad.FindControl("leftStick/up")));
    EXPECT_TRUE(pad.IsDown(pad.FindControl("dpad/left")));
}

TEST(InputDevice, MouseDeltaIsPerFrame)
{
    Mouse mouse;
    // SetPosition places the pointer without adding movement, whereas the MoveTo calls add up
    // until the latch: (5, 2) plus (5, -2) gives a delta of (10, 0). Had the first placement
    // counted, the delta would be (20, 10).
    mouse.SetPosition({10, 10});
    mouse.MoveTo({15, 12});
    mouse.MoveTo({20, 10});
    mouse.Latch();
    EXPECT_EQ(mouse.GetValue(mouse.delta), (Vec2{10, 0}));
    EXPECT_EQ(mouse.GetValue(mouse.position), (Vec2{20, 10}));
    mouse.Latch();
    EXPECT_EQ(mouse.GetValue(mouse.delta), (Vec2{}));
}

TEST(InputDevice, ASettledDeviceWakesForEveryKindOfSet)
{
    // A device left alone stops latching; each of these, made on a settled device, must still show.
    Mouse mouse;
    Gamepad pad;
    struct Case
    {
        const char* what;
        InputDevice& device;
        std::function<void()> act;
        std::function<void()> check;
    };
    const int south = pad.FindControl("buttonSouth");
    // The cases share the two devices and depend on their order: "everything let go" releases the
    // stick that the case before it pushed. The button and stick cases check edges and previous
    // values too, since a device that skipped latches must still report the change against its
    // resting state.
    std::vector<Case> cases = {
        {"a tap between two frames", pad, [&] { pad.SetButton(south, true), pad.SetButton(south, false); },
         [&] { EXPECT_TRUE(pad.GetPressedInFrame(south)); }},
        {"a stick pushed", pad,
         [&] {
             pad.SetLeftStick({0.0f, 0.9f});
         },
         [&]
         {
             EXPECT_TRUE(pad.GetPressedInFrame(pad.FindControl("leftStick/up")));
             EXPECT_EQ(pad.GetPreviousValue(pad.leftStick), (Vec2{}));
         }},
        {"everything let go", pad, [&] { pad.ReleaseAll(); },
         [&] { EXPECT_EQ(pad.GetValue(pad.leftStick), (Vec2{})); }},
        {"a mouse move", mouse,
         [&] {
             mouse.MoveTo({4, 3});
         },
         [&] {
             EXPECT_EQ(mouse.GetValue(mouse.delta), (Vec2{4, 3}));
         }},
    };
    for (Case& c : cases)
    {
        // Lets the effects of the case before run out, so that each action is made on a device at
        // rest.
        for (int i = 0; i < 3; ++i)
        {
            c.device.Latch();
        }
        EXPECT_TRUE(c.device.IsSettled()) << c.what << ": three latches without a set";
        c.act();
        EXPECT_FALSE(c.device.IsSettled()) << c.what;
        c.device.Latch();
        c.check();
        EXPECT_FALSE(c.device.IsSettled()) << c.what << ": the frame after a change is no rest yet";
    }
    // A per-frame amount goes back to zero one frame later, then the mouse rests.
    mouse.Latch();
    EXPECT_EQ(mouse.GetValue(mouse.delta), (Vec2{}));
    mouse.Latch();
    EXPECT_TRUE(mouse.IsSettled());
}

TEST(InputDevice, PathsNameDeviceAndControl)
{
    struct Case
    {
        const char* path;
        bool ok;
    };
    // A valid path is a known device in angle brackets, a slash, and a control that this device
    // has, with case ignored. The refused rows each break one of these, such as a missing slash or
    // a d-pad direction that does not exist.
    const Case cases[] = {
        {"<Keyboard>/space", true},
        {"<Gamepad>/dpad/up", true},
        {"<Touchscreen>/primaryTouch/press", true},
        {"<Touchscreen>/position", true},
        {"<GAMEPAD>/ButtonSouth", true},
        {"<Mouse>/position", true},
        {"Keyboard/space", false},
        {"<Keyboard>", false},
        {"<Keyboard>/", false},
        {"<Keyboard>space", false},
        {"<Pen>/tip", false},
        {"<Gamepad>/dpad/middle", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(InputDevice::ParsePath(c.path).Ok(), c.ok) << c.path;
    }
}

TEST(VirtualInput, RefusesPathsItCannotSet)
{
    InputSystem system;
    VirtualInput input(system);
    // Press is for controls that hold a button state of their own, and SetVector for those that
    // hold a vector. A mismatch gives an error status and not a silent no-op, so a script with a
    // wrong path is noticed.
    EXPECT_FALSE(input.Press("<Keyboard>/nope").Ok());
    EXPECT_FALSE(input.Press("<Gamepad>/leftStick/up").Ok()) << "derived from the stick";
    EXPECT_FALSE(input.Press("<Gamepad>/leftStick").Ok()) << "a stick takes a vector";
    EXPECT_FALSE(input.SetVector("<Keyboard>/w", {1, 0}).Ok());
    EXPECT_TRUE(input.SetVector("<Gamepad>/leftStick", {1, 0}).Ok());
}

TEST(InputSystem, ActionsReadTheFurthestOfSeveralGamepads)
{
    InputSystem system;
    auto asset = testsets::Load(system, testsets::kPlayerSet);
    ASSERT_NE(asset, nullptr);
    asset->Enable();
    Gamepad& onScreen = system.AddGamepad();
    // The two sticks point in different directions, so a sum or a mix of axes would show. The
    // second pad is pushed 0.7 against 0.2, and its whole vector wins.
    system.GetGamepad().SetLeftStick({0.2f, 0.0f});
    onScreen.SetLeftStick({0.0f, -0.7f});
    onScreen.SetButton(onScreen.buttonEast, true);
    system.Update();
    EXPECT_EQ(Action(*asset, "Move").ReadVector(), (Vec2{0.0f, -0.7f}));
    EXPECT_TRUE(Action(*asset, "Secondary").WasPressedThisFrame());
    // The removed pad still had its east button down. Taking it away has to read as letting go, so
    // that Secondary does not stay pressed, and Move falls back to the first pad's smaller push.
    // The reference to the removed pad is not used again.
    system.RemoveGamepad(onScreen);
    system.Update();
    EXPECT_EQ(Action(*asset, "Move").ReadVector(), (Vec2{0.2f, 0.0f}));
    EXPECT_TRUE(Action(*asset, "Secondary").WasReleasedThisFrame());
}

TEST(InputSystem, SystemDestroyedFirstLeavesSetsInert)
{
    auto system = std::make_unique<InputSystem>();
    auto asset = testsets::Load(*system, testsets::kPlayerSet);
    ASSERT_NE(asset, nullptr);
    // The set outlives the system it was loaded into. Enabling it and then destroying it must both
    // work without touching the system, which no longer exists.
    system.reset();
    asset->Enable();
    asset.reset();
}

} // namespace
} // namespace engine
