// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/InputActionAsset.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputTestSets.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"

namespace engine
{
namespace
{

using testsets::Action;

// Tests how an action set is read from JSON, searched by name or id, and changed by binding
// overrides that can be saved, loaded and removed. The table here feeds faulty text to FromJson
// and checks the file, place and reason in the error. Most later tests share a fixture that loads
// and enables the player set and collects logged warnings in a list. They apply overrides and then
// either inspect the binding and the saved text, or press virtual controls and run system updates
// to see which control now works an action.
TEST(InputActionAsset, BadContentIsAClearErrorNamingThePlace)
{
    struct Case
    {
        const char* text;
        // Prefix of the place the error must report, so "/maps/0/bindings/0" also accepts a deeper
        // place inside that binding. An empty prefix accepts any place.
        const char* where;
        // Text to be found somewhere in Message(), so wording around it may change without
        // breaking the row.
        const char* reason;
    };
    // Indexes in the places count from 0: the bad part 'forward' is the second binding, hence
    // "/maps/0/bindings/1". The duplicate id is likewise reported at its second use, not its
    // first. In the last row 1e309 is over the largest double, about 1.8e308, and the overflow
    // must be reported although "extra" stands where an unknown key could be.
    const Case cases[] = {
        {R"({"maps": [)", "", "bad JSON"},
        {R"([])", "", "expected an object"},
        {R"({"name": "x"})", "/maps", "missing"},
        {R"({"maps": [{"name": "M", "actions": [], "colour": 1}]})", "/maps/0/colour", "unknown key"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
            "bindings": [{"path": "<Keyboard>/spacebar", "action": "A"}]}]})",
         "/maps/0/bindings/0", "no control 'spacebar'"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
            "bindings": [{"path": "<Joystick>/trigger", "action": "A"}]}]})",
         "/maps/0/bindings/0", "unknown device"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
            "bindings": [{"path": "<Keyboard>/space", "action": "Jump"}]}]})",
         "/maps/0/bindings/0/action", "no action 'Jump'"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
            "bindings": [{"name": "up", "path": "<Keyboard>/w", "action": "A", "isPartOfComposite": true}]}]})",
         "/maps/0/bindings/0", "must follow its composite"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}],
            "bindings": [{"path": "2DVector", "action": "A", "isComposite": true},
                         {"name": "forward", "path": "<Keyboard>/w", "action": "A", "isPartOfComposite": true}]}]})",
         "/maps/0/bindings/1", "no part 'forward'"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}],
            "bindings": [{"path": "3DVector", "action": "A", "isComposite": true}]}]})",
         "/maps/0/bindings/0", "unknown composite"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}],
            "bindings": [{"path": "<Gamepad>/leftStick", "processors": "wobble", "action": "A"}]}]})",
         "/maps/0/bindings/0", "unknown processor"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
            "bindings": [{"id": "x", "path": "<Keyboard>/a", "action": "A"},
                         {"id": "x", "path": "<Keyboard>/b", "action": "A"}]}]})",
         "/maps/0/bindings/1/id", "second binding"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Toggle"}]}]})",
         "/maps/0/actions/0/type", "unknown action type"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "initialStateCheck": "yes"}]}]})",
         "/maps/0/actions/0/initialStateCheck", "expected true or false"},
        {R"({"maps": [{"name": "M", "actions": []}], "controlSchemes": [{"name": "Pad",
            "devices": [{"devicePath": "<Wheel>"}]}]})",
         "/controlSchemes/0/devices/0/devicePath", "unknown device"},
        // From issue 12: a number beyond a double is a load error, not the end of the game.
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}], "extra": 1e309}]})", "",
         "number overflow"},
    };
    for (const Case& c : cases)
    {
        // A new system for each row, so no state carries over from one faulty load to the next.
        InputSystem system;
        auto asset = InputActionAsset::FromJson(system, c.text, "input/player.json");
        // ASSERT leaves the whole test here, because the lines below read an error that exists
        // only when the load failed.
        ASSERT_FALSE(asset.Ok()) << c.text;
        const Error& e = asset.GetError();
        EXPECT_EQ(e.file, "input/player.json") << c.text;
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // "starts with"; otherwise it is npos.
        EXPECT_EQ(e.where.rfind(c.where, 0), 0u) << c.text << "\n  got: " << e.Message();
        EXPECT_NE(e.Message().find(c.reason), std::string::npos) << c.text << "\n  got: " << e.Message();
    }
}

TEST(InputActionAsset, FindsMapsAndActionsByNameFullNameAndId)
{
    InputSystem system;
    auto asset = testsets::Load(system, testsets::kPlayerSet);
    ASSERT_NE(asset, nullptr);
    // The same action by plain name, by name in another case, by map and action name, and by id.
    for (const char* key : {"Move", "move", "Player/Move", "act-move"})
    {
        auto a = asset->FindAction(key);
        ASSERT_TRUE(a.Ok()) << key;
        EXPECT_EQ(a.Value()->GetFullName(), "Player/Move");
    }
    auto missing = asset->FindAction("Jump");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.GetError().Message().find("no action 'Jump'"), std::string::npos);
    // A Move action exists, but in the Player map, so the map part of a full name has to match
    // too.
    EXPECT_FALSE(asset->FindAction("UI/Move").Ok());
    EXPECT_TRUE(asset->FindActionMap("map-player").Ok());
    EXPECT_FALSE(asset->FindActionMap("UI").Ok());
    // Both sets come from the same text, so their actions have equal names and ids. Contains must
    // therefore tell them apart by the object, not by its name.
    auto other = testsets::Load(system, testsets::kPlayerSet);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(asset->Contains(Action(*asset, "Move")));
    EXPECT_FALSE(asset->Contains(Action(*other, "Move")));
    std::vector<std::string> names;
    asset->ForEachAction([&names](InputAction& a) { names.push_back(a.GetName()); });
    // Vector equality checks the order as well as the names, so ForEachAction has to visit the
    // actions in this sequence.
    EXPECT_EQ(names, (std::vector<std::string>{"Primary", "Secondary", "Cancel", "Move"}));
    ASSERT_NE(asset->FindControlScheme("Touch"), nullptr);
    EXPECT_EQ(asset->FindControlScheme("Keyboard")->devices.size(), 2u);
}

// Rebinding overrides: applying, saving, loading and removing them.
class OverrideTest : public ::testing::Test
{
protected:
    // The sink goes in after the set is loaded and enabled, so the list holds only warnings raised
    // by the test body.
    void SetUp() override
    {
        asset = testsets::Load(system, testsets::kPlayerSet);
        ASSERT_NE(asset, nullptr);
        asset->Enable();
        // SetSink hands back the sink it replaces, which is kept for TearDown. The new one
        // captures this, so it must not stay installed once the fixture is gone.
        previousSink = Log::SetSink(
            [this](LogLevel level, std::string_view, std::string_view message)
            {
                if (level == LogLevel::Warn)
                {
                    // The message arrives as a view, so it is copied into a string that outlasts
                    // the log call.
                    warnings.emplace_back(message);
                }
            });
    }
    void TearDown() override { Log::SetSink(previousSink); }

    // Presses and releases one control over two updates and returns what the action showed while
    // it was down. A path that VirtualInput refuses fails the test without stopping it.
    bool PressedBy(const char* path, const char* action)
    {
        EXPECT_TRUE(input.Press(path));
        system.Update();
        // Has to be read before the release below reaches the action.
        bool pressed = Action(*asset, action).IsPressed();
        EXPECT_TRUE(input.Release(path));
        // Lets the release take effect, so the next call starts with this control at rest and
        // calls can follow each other freely.
        system.Update();
        return pressed;
    }

    // Must stay declared before input, which is built from it. Members are destroyed in reverse
    // order, so the set and the virtual input go before the system they use.
    InputSystem system;
    VirtualInput input{system};
    std::unique_ptr<InputActionAsset> asset;
    std::vector<std::string> warnings;
    Log::Sink previousSink;
};

// Binding 0 of Primary is the space key. While it is overridden, e works and space does not;
// removing the override brings back the path from the set.
TEST_F(OverrideTest, OverrideReplacesTheBindingsPath)
{
    InputAction& primary = Action(*asset, "Primary");
    ASSERT_TRUE(primary.ApplyBindingOverride(0, "<Keyboard>/e"));
    EXPECT_TRUE(PressedBy("<Keyboard>/e", "Primary"));
    EXPECT_FALSE(PressedBy("<Keyboard>/space", "Primary"));
    EXPECT_TRUE(PressedBy("<Keyboard>/enter", "Primary")) << "the other bindings stay";
    // This overload picks the binding by id instead of by index.
    ASSERT_TRUE(primary.ApplyBindingOverride("b-primary-pad", "<Gamepad>/buttonNorth"));
    EXPECT_TRUE(PressedBy("<Gamepad>/buttonNorth", "Primary"));
    primary.RemoveBindingOverride(0);
    EXPECT_TRUE(PressedBy("<Keyboard>/space", "Primary"));
}

// Tries a control that does not exist, an index past the end, an unknown id and a composite head.
// The checks after them show that a refused override leaves nothing behind and that space still
// works.
TEST_F(OverrideTest, BadOverrideIsRefusedAndChangesNothing)
{
    InputAction& primary = Action(*asset, "Primary");
    InputAction& move = Action(*asset, "Move");
    EXPECT_FALSE(primary.ApplyBindingOverride(0, "<Keyboard>/nope").Ok());
    EXPECT_FALSE(primary.ApplyBindingOverride(7, "<Keyboard>/e").Ok());
    EXPECT_FALSE(primary.ApplyBindingOverride("no-such-id", "<Keyboard>/e").Ok());
    EXPECT_FALSE(move.ApplyBindingOverride(0, "<Keyboard>/e").Ok()) << "a composite head has no control";
    EXPECT_FALSE(primary.GetBinding(0).HasOverride());
    EXPECT_TRUE(PressedBy("<Keyboard>/space", "Primary"));
}

TEST_F(OverrideTest, CompositePartOverrideMovesTheVector)
{
    InputAction& move = Action(*asset, "Move");
    // The parts of a composite are bindings of their own, so one direction can be rebound by its
    // index without touching the other three.
    int up = move.FindBindingIndex("b-move-up");
    ASSERT_TRUE(move.ApplyBindingOverride(up, "<Keyboard>/upArrow"));
    ASSERT_TRUE(input.Press("<Keyboard>/upArrow"));
    system.Update();
    EXPECT_EQ(move.ReadVector(), (Vec2{0, 1}));
}

TEST_F(OverrideTest, SavedOverridesLoadIntoAFreshSet)
{
    InputAction& move = Action(*asset, "Move");
    ASSERT_TRUE(Action(*asset, "Primary").ApplyBindingOverride(0, "<Keyboard>/e"));
    ASSERT_TRUE(move.ApplyBindingOverride(move.FindBindingIndex("b-move-left"), "<Keyboard>/q"));
    // Only the processors are set, so the binding keeps its own path and the left stick still
    // drives Move below.
    BindingOverride processorsOnly;
    processorsOnly.processors = "invertVector2(invertX=false)";
    ASSERT_TRUE(move.ApplyBindingOverride(move.FindBindingIndex("b-move-stick"), processorsOnly));
    std::string saved = asset->SaveBindingOverridesAsJson();

    auto json = ParseJson(saved, "rebinds");
    ASSERT_TRUE(json.Ok());
    // Three overrides were applied, so three entries: bindings without an override are not
    // written.
    ASSERT_EQ((*json)["bindings"].size(), 3u);
    const Json& first = (*json)["bindings"][0];
    EXPECT_EQ(first["action"], "Player/Primary");
    EXPECT_EQ(first["id"], "b-primary-space");
    EXPECT_EQ(first["path"], "<Keyboard>/e");
    EXPECT_EQ(first["interactions"], "");
    EXPECT_EQ(first["processors"], "");

    auto fresh = testsets::Load(system, testsets::kPlayerSet);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->LoadBindingOverridesFromJson(saved));
    // Saving again must give the same text, which shows that nothing was lost or reordered on the
    // way through.
    EXPECT_EQ(fresh->SaveBindingOverridesAsJson(), saved);
    InputAction& freshMove = Action(*fresh, "Move");
    EXPECT_EQ(freshMove.GetBinding(freshMove.FindBindingIndex("b-move-left")).GetEffectivePath(),
              "<Keyboard>/q");
    fresh->Enable();
    // With invertX=false only y is turned round: (0.5, 0.5) goes in and (0.5, -0.5) comes out.
    ASSERT_TRUE(input.SetVector("<Gamepad>/leftStick", {0.5f, 0.5f}));
    system.Update();
    EXPECT_EQ(freshMove.ReadVector(), (Vec2{0.5f, -0.5f})) << "the processor override is in use";
}

// With nothing overridden the saved text is still a complete JSON object. Loading empty text
// succeeds and returns the set to that state, whereas other text that is not JSON is refused.
TEST_F(OverrideTest, NoOverridesSaveAsAnEmptyListAndEmptyTextClearsThem)
{
    EXPECT_EQ(asset->SaveBindingOverridesAsJson(), R"({"bindings":[]})");
    ASSERT_TRUE(Action(*asset, "Primary").ApplyBindingOverride(0, "<Keyboard>/e"));
    ASSERT_TRUE(asset->LoadBindingOverridesFromJson(""));
    EXPECT_EQ(asset->SaveBindingOverridesAsJson(), R"({"bindings":[]})");
}

// Overrides two bindings on each action, one keyboard and one gamepad, then removes them group by
// group to see which survive each step.
TEST_F(OverrideTest, RemovingOneControlGroupKeepsTheOthers)
{
    InputAction& primary = Action(*asset, "Primary");
    InputAction& move = Action(*asset, "Move");
    ASSERT_TRUE(primary.ApplyBindingOverride(0, "<Keyboard>/e"));
    ASSERT_TRUE(primary.ApplyBindingOverride(2, "<Gamepad>/buttonWest"));
    ASSERT_TRUE(move.ApplyBindingOverride(move.FindBindingIndex("b-move-up"), "<Keyboard>/i"));
    ASSERT_TRUE(move.ApplyBindingOverride(move.FindBindingIndex("b-move-stick"), "<Gamepad>/rightStick"));

    asset->RemoveBindingOverrides("Keyboard");
    EXPECT_FALSE(primary.GetBinding(0).HasOverride());
    EXPECT_FALSE(move.GetBinding(move.FindBindingIndex("b-move-up")).HasOverride());
    EXPECT_TRUE(primary.GetBinding(2).HasOverride());
    EXPECT_TRUE(move.GetBinding(move.FindBindingIndex("b-move-stick")).HasOverride());

    asset->RemoveBindingOverrides("touch");
    EXPECT_FALSE(move.GetBinding(move.FindBindingIndex("b-move-stick")).HasOverride())
        << "a binding in several groups goes with any of them";
    EXPECT_TRUE(primary.GetBinding(2).HasOverride());
    asset->RemoveAllBindingOverrides();
    EXPECT_FALSE(primary.GetBinding(2).HasOverride());
}

// One entry has an unknown id, one a control that does not exist, and one is good. The load as a
// whole succeeds, the good entry is applied, and each skipped entry gives one warning, hence two.
TEST_F(OverrideTest, LoadSkipsUnknownIdsAndBadPathsWithAWarning)
{
    const char* text = R"({"bindings": [
        {"action": "Player/Jump", "id": "gone", "path": "<Keyboard>/j", "interactions": "", "processors": ""},
        {"action": "Player/Primary", "id": "b-primary-space", "path": "<Keyboard>/nope", "interactions": "", "processors": ""},
        {"action": "Player/Secondary", "id": "b-secondary-shift", "path": "<Keyboard>/x", "interactions": "", "processors": ""}]})";
    ASSERT_TRUE(asset->LoadBindingOverridesFromJson(text));
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(Action(*asset, "Secondary").GetBinding(0).GetEffectivePath(), "<Keyboard>/x");
    EXPECT_FALSE(Action(*asset, "Primary").GetBinding(0).HasOverride());
}

// A successful load replaces the overrides already there, so a failing one must not clear them
// first. Comparing the saved text before and after each attempt shows both a lost override and a
// newly added one.
TEST_F(OverrideTest, MalformedTextIsAnErrorAndLeavesOverridesAlone)
{
    ASSERT_TRUE(Action(*asset, "Primary").ApplyBindingOverride(0, "<Keyboard>/e"));
    std::string before = asset->SaveBindingOverridesAsJson();
    // The entry followed by a bare 7 matters most: its first element is valid, so the whole list
    // has to be checked before anything is applied.
    const char* bad[] = {
        "{\"bindings\": [",
        "[]",
        R"({"overrides": []})",
        R"({"bindings": {}})",
        R"({"bindings": [{"action": "Player/Primary", "path": "<Keyboard>/x"}]})",
        R"({"bindings": [{"action": "Player/Primary", "id": 5, "path": "<Keyboard>/x"}]})",
        R"({"bindings": [{"id": "b-secondary-shift", "path": "<Keyboard>/x"}, 7]})",
        // From issue 12: a number beyond a double threw out of the load and stopped the title menu.
        R"({"bindings": [{"action": 1e309, "id": "b-secondary-shift", "path": "<Keyboard>/x"}]})",
        "-1e999",
    };
    for (const char* text : bad)
    {
        EXPECT_FALSE(asset->LoadBindingOverridesFromJson(text).Ok()) << text;
        EXPECT_EQ(asset->SaveBindingOverridesAsJson(), before) << text;
    }
}

// The loaded text does not mention Primary, yet its override disappears: loading replaces the
// whole collection and does not merge into it.
TEST_F(OverrideTest, LoadReplacesExistingOverrides)
{
    ASSERT_TRUE(Action(*asset, "Primary").ApplyBindingOverride(0, "<Keyboard>/e"));
    ASSERT_TRUE(asset->LoadBindingOverridesFromJson(
        R"({"bindings": [{"action": "Player/Cancel", "id": "b-cancel-esc", "path": "<Keyboard>/backspace",
            "interactions": "", "processors": ""}]})"));
    EXPECT_FALSE(Action(*asset, "Primary").GetBinding(0).HasOverride());
    EXPECT_TRUE(PressedBy("<Keyboard>/backspace", "Cancel"));
}

} // namespace
} // namespace engine
