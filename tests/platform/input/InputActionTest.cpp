// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/InputAction.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputTestSets.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"

namespace engine
{
namespace
{

using testsets::Action;

// The game's player set, enabled, with a recorder on Primary and Move.
class PlayerSetTest : public ::testing::Test
{
protected:
    // Finds the two actions once and hooks all three of their events to Record, so a test can
    // compare the full sequence of callbacks. The raw pointers lead into the set and are valid
    // only as long as asset holds it.
    void SetUp() override
    {
        asset = testsets::Load(system, testsets::kPlayerSet);
        ASSERT_NE(asset, nullptr);
        asset->Enable();
        primary = &Action(*asset, "Primary");
        move = &Action(*asset, "Move");
        for (InputAction* a : {primary, move})
        {
            a->started.Add([this](const InputActionContext& c) { Record("started", c); });
            a->performed.Add([this](const InputActionContext& c) { Record("performed", c); });
            a->canceled.Add([this](const InputActionContext& c) { Record("canceled", c); });
        }
        // Runs one frame with nothing pressed, so the first Frame() in a test starts from a
        // settled state.
        system.Update();
    }

    // Adds one entry to each list, so values[i] belongs to events[i]. A test that clears only
    // events gives up that pairing.
    void Record(const char* what, const InputActionContext& c)
    {
        events.push_back(c.action->GetName() + " " + what);
        values.push_back(c.ReadVector());
    }

    // Input set through VirtualInput reaches the actions only when the system updates, so tests
    // call this after each step they want to observe.
    void Frame() { system.Update(); }

    InputSystem system;
    VirtualInput input{system};
    std::unique_ptr<InputActionAsset> asset;
    InputAction* primary = nullptr;
    InputAction* move = nullptr;
    std::vector<std::string> events;
    std::vector<Vec2> values;
};

// Follows one press through its life. The pressed and released flags each last a single frame,
// while IsPressed stays true in between.
TEST_F(PlayerSetTest, PressIsReportedInExactlyOneFrameAndHeldAcrossFrames)
{
    ASSERT_TRUE(input.Press("<Keyboard>/space"));
    EXPECT_FALSE(primary->IsPressed()) << "nothing changes before the frame latches";
    Frame();
    EXPECT_TRUE(primary->WasPressedThisFrame());
    EXPECT_TRUE(primary->IsPressed());
    EXPECT_FLOAT_EQ(primary->ReadFloat(), 1.0f);
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        EXPECT_FALSE(primary->WasPressedThisFrame()) << "frame " << i;
        EXPECT_TRUE(primary->IsPressed());
    }
    ASSERT_TRUE(input.Release("<Keyboard>/space"));
    Frame();
    EXPECT_TRUE(primary->WasReleasedThisFrame());
    EXPECT_FALSE(primary->IsPressed());
    Frame();
    EXPECT_FALSE(primary->WasReleasedThisFrame());
    // The key was down for four frames, but holding it adds no events: a button performs once for
    // each press.
    EXPECT_EQ(events, (std::vector<std::string>{"Primary started", "Primary performed", "Primary canceled"}));
}

// The action counts as one button: the first key down starts it and the last key up ends it. In
// between, space is released while the pad button still holds it.
TEST_F(PlayerSetTest, ButtonWithSeveralBindingsIsHeldWhileAnyIsHeld)
{
    ASSERT_TRUE(input.Press("<Keyboard>/space"));
    Frame();
    ASSERT_TRUE(input.Press("<Gamepad>/buttonSouth"));
    Frame();
    EXPECT_FALSE(primary->WasPressedThisFrame()) << "a second key on a held action is not a new press";
    ASSERT_TRUE(input.Release("<Keyboard>/space"));
    Frame();
    EXPECT_TRUE(primary->IsPressed());
    EXPECT_FALSE(primary->WasReleasedThisFrame());
    ASSERT_TRUE(input.Release("<Gamepad>/buttonSouth"));
    Frame();
    EXPECT_TRUE(primary->WasReleasedThisFrame());
    // One started, one performed and one canceled; the second key and the first release add
    // nothing.
    EXPECT_EQ(events.size(), 3u);
}

// Down and up both arrive before the update. The frame therefore reports a press and a release
// together while IsPressed is already false, and all three events fire in order.
TEST_F(PlayerSetTest, TapBetweenTwoFramesIsNotLost)
{
    ASSERT_TRUE(input.Tap("<Keyboard>/enter"));
    Frame();
    EXPECT_TRUE(primary->WasPressedThisFrame());
    EXPECT_TRUE(primary->WasReleasedThisFrame());
    EXPECT_FALSE(primary->IsPressed());
    EXPECT_EQ(events, (std::vector<std::string>{"Primary started", "Primary performed", "Primary canceled"}));
    Frame();
    EXPECT_FALSE(primary->WasPressedThisFrame());
}

// From issue 20: quick taps of an arrow key (down and up between two frames) moved a menu slider only
// now and then, because the direction composite read the key at rest.
TEST_F(PlayerSetTest, TapOfACompositeKeyPushesTheDirectionForOneFrame)
{
    // The second round repeats the same key to show that the one-frame push is cleared and can
    // happen again.
    for (int round = 0; round < 2; ++round)
    {
        const char* key = "<Keyboard>/d";
        // Without this the check for events in the second round would pass on those left from the
        // first.
        events.clear();
        ASSERT_TRUE(input.Tap(key));
        Frame();
        EXPECT_NEAR(move->ReadVector().x, 1.0f, 1e-5f) << key;
        EXPECT_TRUE(move->WasPressedThisFrame()) << key;
        EXPECT_FALSE(events.empty()) << key << ": the push is reported to listeners";
        Frame();
        EXPECT_NEAR(move->ReadVector().x, 0.0f, 1e-5f) << key << ": back at rest the frame after";
    }
    // A tap of the left key while right is held leaves the two to cancel for that frame.
    ASSERT_TRUE(input.Press("<Keyboard>/d"));
    // For this frame the held right key gives +1 and the tapped left key -1, so x is 0. One frame
    // later only the right key counts and x is 1 again.
    ASSERT_TRUE(input.Tap("<Keyboard>/a"));
    Frame();
    EXPECT_NEAR(move->ReadVector().x, 0.0f, 1e-5f);
    Frame();
    EXPECT_NEAR(move->ReadVector().x, 1.0f, 1e-5f);
}

TEST_F(PlayerSetTest, WasdCompositeIsNormalisedAndOppositeKeysCancel)
{
    struct Case
    {
        std::vector<const char*> keys;
        Vec2 expected;
    };
    // One over the square root of two: a diagonal (1, 1) has length 1.414, and dividing by it
    // gives 0.7071 on each axis.
    const float d = 0.70710678f;
    // In the last row w and s cancel to y = 0 before the length is taken, so d alone gives a full
    // (1, 0) and not a shortened diagonal.
    const std::vector<Case> cases = {
        {{"w"}, {0, 1}},      {{"s"}, {0, -1}},       {{"a"}, {-1, 0}},     {{"d"}, {1, 0}},
        {{"w", "d"}, {d, d}}, {{"s", "a"}, {-d, -d}}, {{"w", "s"}, {0, 0}}, {{"w", "s", "d"}, {1, 0}},
    };
    for (const Case& c : cases)
    {
        // No frame runs between this and the new presses, so a key shared with the row before goes
        // up and down again within one frame and still has to count as held.
        input.ReleaseAll();
        for (const char* k : c.keys)
        {
            ASSERT_TRUE(input.Press(std::string("<Keyboard>/") + k));
        }
        Frame();
        Vec2 v = move->ReadVector();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.keys.size() << " keys, first " << c.keys[0];
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.keys.size() << " keys, first " << c.keys[0];
    }
}

TEST(InputAction, CompositeModesGiveRawOrAnalogueValues)
{
    // Puts the composite's text into the path of the head binding, which must come before its
    // parts. Only up and right are bound, so neither axis can go negative.
    auto make = [](const char* composite)
    {
        return std::string(R"({"maps": [{"name": "M", "actions": [{"name": "Move", "type": "Value"}],
            "bindings": [
              {"path": ")") +
               composite + R"(", "action": "Move", "isComposite": true},
              {"name": "up", "path": "<Gamepad>/rightTrigger", "action": "Move", "isPartOfComposite": true},
              {"name": "right", "path": "<Keyboard>/d", "action": "Move", "isPartOfComposite": true}]}]})";
    };
    // With up at 0.6 and right at 1, the plain composite treats both as fully pressed and
    // normalises (1, 1) to 0.7071 each. Mode 1 skips the normalising and gives (1, 1); mode 2
    // keeps the analogue amount and gives (1, 0.6).
    struct Case
    {
        const char* composite;
        Vec2 expected;
    };
    // Trigger pulled to 0.6 and D held.
    const Case cases[] = {{"2DVector", {0.70710678f, 0.70710678f}},
                          {"2DVector(mode=1)", {1.0f, 1.0f}},
                          {"2DVector(mode=2)", {1.0f, 0.6f}}};
    for (const Case& c : cases)
    {
        InputSystem system;
        auto asset = testsets::Load(system, make(c.composite));
        ASSERT_NE(asset, nullptr);
        asset->Enable();
        VirtualInput input(system);
        ASSERT_TRUE(input.SetValue("<Gamepad>/rightTrigger", 0.6f));
        ASSERT_TRUE(input.Press("<Keyboard>/d"));
        system.Update();
        Vec2 v = Action(*asset, "Move").ReadVector();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.composite;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.composite;
    }
}

// The stick is never moved after the first line. A full key press of length 1 beats its 0.3, and
// once the key is up the stick's value returns by itself.
TEST_F(PlayerSetTest, ValueFollowsTheLargestBoundControl)
{
    ASSERT_TRUE(input.SetVector("<Gamepad>/leftStick", {0.3f, 0.0f}));
    Frame();
    EXPECT_NEAR(move->ReadVector().x, 0.3f, 1e-6f);
    ASSERT_TRUE(input.Press("<Keyboard>/a"));
    Frame();
    EXPECT_NEAR(move->ReadVector().x, -1.0f, 1e-6f) << "the full key press outweighs a light stick";
    ASSERT_TRUE(input.Release("<Keyboard>/a"));
    Frame();
    EXPECT_NEAR(move->ReadVector().x, 0.3f, 1e-6f);
}

// Leaving rest gives started and performed in the same frame, a changed value gives another
// performed, and the return to zero gives canceled.
TEST_F(PlayerSetTest, ValueActionStartsPerformsOnChangeAndCancelsAtRest)
{
    ASSERT_TRUE(input.SetVector("<Gamepad>/leftStick", {0.2f, 0.1f}));
    Frame();
    ASSERT_TRUE(input.SetVector("<Gamepad>/leftStick", {0.4f, 0.1f}));
    Frame();
    // A frame with the stick held still; it must add no event, which is why only two performed
    // entries are expected.
    Frame();
    ASSERT_TRUE(input.SetVector("<Gamepad>/leftStick", {0.0f, 0.0f}));
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"Move started", "Move performed", "Move performed",
                                                "Move canceled"}));
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[1], (Vec2{0.2f, 0.1f}));
    EXPECT_EQ(values[2], (Vec2{0.4f, 0.1f}));
    EXPECT_EQ(values[3], (Vec2{0.0f, 0.0f}));
}

TEST_F(PlayerSetTest, DisablingCancelsAnActionInProgressAndZeroesIt)
{
    ASSERT_TRUE(input.Press("<Keyboard>/space"));
    Frame();
    events.clear();
    // The cancel callback has to run inside this call: the events are checked before any further
    // frame.
    asset->Disable();
    EXPECT_EQ(events, (std::vector<std::string>{"Primary canceled"}));
    EXPECT_FALSE(primary->IsPressed());
    // The space key is still down on the device, and a disabled action must not pick it up again.
    Frame();
    EXPECT_FALSE(primary->IsPressed());
    EXPECT_FLOAT_EQ(primary->ReadFloat(), 0.0f);
}

// Either way the action shows as held after the first update. The setting decides only whether
// that also counts as a new press in that frame.
TEST(InputAction, KeyHeldAtEnableCountsOnlyWithInitialStateCheck)
{
    for (bool check : {false, true})
    {
        InputSystem system;
        std::string text = std::string(R"({"maps": [{"name": "M", "actions": [
            {"name": "Fire", "type": "Button", "initialStateCheck": )") +
                           (check ? "true" : "false") + R"(}],
            "bindings": [{"path": "<Keyboard>/space", "action": "Fire"}]}]})";
        auto asset = testsets::Load(system, text);
        ASSERT_NE(asset, nullptr);
        // Set and latched before the set is enabled, so the key is already down when the action
        // begins to listen.
        system.GetKeyboard().SetKey(system.GetKeyboard().FindKey("space"), true);
        system.Update();
        asset->Enable();
        system.Update();
        InputAction& fire = Action(*asset, "Fire");
        EXPECT_EQ(fire.WasPressedThisFrame(), check);
        EXPECT_TRUE(fire.IsPressed());
    }
}

TEST(InputAction, CallbacksMayRemoveThemselvesAndAddOthersWhileRunning)
{
    InputSystem system;
    auto asset = testsets::Load(system, testsets::kPlayerSet);
    ASSERT_NE(asset, nullptr);
    asset->Enable();
    InputAction& primary = Action(*asset, "Primary");
    int once = 0;
    int later = 0;
    // Declared ahead of Add because the callback captures it by reference. The token is assigned
    // when Add returns, before the callback can first run.
    InputActionEvent::Token self = 0;
    self = primary.performed.Add(
        [&](const InputActionContext&)
        {
            ++once;
            // The callback goes on using its captures after this, so the event must keep a running
            // callback alive until it returns.
            primary.performed.Remove(self);
            primary.performed.Add([&](const InputActionContext&) { ++later; });
        });
    VirtualInput input(system);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(input.Tap("<Keyboard>/space"));
        system.Update();
    }
    EXPECT_EQ(once, 1) << "later " << later;
    // Three taps, but the listener added during the first is not called in that same round, so it
    // counts only the second and third.
    EXPECT_EQ(later, 2);
}

// The mask is set after the set is enabled and takes effect at once for the keys pressed next.
// Space and d stay down throughout, so the final press can only come from the gamepad.
TEST(InputAction, BindingMaskKeepsOnlyOneControlGroup)
{
    InputSystem system;
    auto asset = testsets::Load(system, testsets::kPlayerSet);
    ASSERT_NE(asset, nullptr);
    asset->Enable();
    asset->SetBindingMask("Gamepad");
    VirtualInput input(system);
    ASSERT_TRUE(input.Press("<Keyboard>/space"));
    ASSERT_TRUE(input.Press("<Keyboard>/d"));
    system.Update();
    EXPECT_FALSE(Action(*asset, "Primary").IsPressed());
    EXPECT_EQ(Action(*asset, "Move").ReadVector(), (Vec2{}));
    ASSERT_TRUE(input.Press("<Gamepad>/buttonSouth"));
    system.Update();
    EXPECT_TRUE(Action(*asset, "Primary").IsPressed());
}

TEST(TouchMap, ParsesToOneMapOfThreeActionsAndThreeBindings)
{
    InputSystem system;
    auto asset = testsets::Load(system, testsets::kTouchSet);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetName(), "TouchInput");
    ASSERT_EQ(asset->GetMaps().size(), 1u);
    EXPECT_TRUE(asset->GetControlSchemes().empty());
    const InputActionMap& map = *asset->GetMaps()[0];
    EXPECT_EQ(map.GetName(), "Player");
    // ASSERT, because the checks below index into the actions. Their order matters: the first
    // gives a Vector2 and the third is the button.
    ASSERT_EQ(map.GetActions().size(), 3u);
    EXPECT_EQ(map.GetBindings().size(), 3u);
    EXPECT_EQ(map.GetActions()[2]->GetType(), InputActionType::Button);
    EXPECT_EQ(map.GetActions()[0]->GetExpectedControlType(), "Vector2");
}

// Two sets listen to one system. The callbacks sit only on the first, while the second is read
// directly, also after the first is gone.
TEST(TouchMap, TwoInstancesSeeTheSameTouchAndOneOutlivesTheOther)
{
    InputSystem system;
    auto first = testsets::Load(system, testsets::kTouchSet);
    auto second = testsets::Load(system, testsets::kTouchSet);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->FindActionMap("Player").Ok());
    first->FindActionMap("Player").Value()->Enable();
    second->FindActionMap("Player").Value()->Enable();
    Vec2 start;
    Vec2 pos;
    Action(*first, "TouchStart")
        .performed.Add([&](const InputActionContext& c) { start = c.ReadValue<Vec2>(); });
    Action(*first, "TouchPos").performed.Add([&](const InputActionContext& c) { pos = c.ReadValue<Vec2>(); });

    // A frame without any touch, to show that the touch button rests at zero before the finger
    // goes down.
    system.Update();
    EXPECT_FLOAT_EQ(Action(*first, "PrimaryTouch").ReadFloat(), 0.0f);
    EXPECT_FALSE(Action(*first, "PrimaryTouch").IsPressed());

    VirtualInput input(system);
    input.TouchDown({100, 200});
    system.Update();
    EXPECT_EQ(start, (Vec2{100, 200}));
    EXPECT_EQ(pos, (Vec2{100, 200}));
    EXPECT_TRUE(Action(*first, "PrimaryTouch").WasPressedThisFrame());
    EXPECT_TRUE(Action(*second, "PrimaryTouch").WasPressedThisFrame());

    // Only the position performs again on a move, so start keeps (100, 200) while pos follows to
    // (160, 180).
    input.TouchMove({160, 180});
    system.Update();
    EXPECT_EQ(start, (Vec2{100, 200})) << "the start stays where the finger went down";
    EXPECT_EQ(pos, (Vec2{160, 180}));

    // Destroyed while the finger is still down, so the system has to go on updating the second set
    // without reaching into this one.
    first.reset();
    input.TouchUp();
    system.Update();
    EXPECT_TRUE(Action(*second, "PrimaryTouch").WasReleasedThisFrame());
    // The position keeps its last value after the finger lifts and does not fall back to zero.
    EXPECT_EQ(Action(*second, "TouchPos").ReadVector(), (Vec2{160, 180}));
}

} // namespace
} // namespace engine
