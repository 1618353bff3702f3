// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/ui/RebindWidget.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"
#include "platform/ui/RebindSaver.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/WidgetSelection.h"

namespace engine::test
{
namespace
{
// Exercises an input page as a player would use it: moving the selection, submitting a widget,
// pressing the new control and keeping the result in the preferences. The fixture builds an
// engine, an action set from this JSON and a page that starts inactive; the tests activate the
// page and drive it through VirtualInput, running frames between presses. Primary submits and Move
// moves the selection, so rebinding Primary also changes the key that submits. The page's
// RebindSaver applies stored overrides when the page becomes active and stores the current ones
// when it goes inactive.
constexpr std::string_view kSet = R"({"name": "Set", "maps": [{"name": "Player", "id": "m",
  "actions": [
    {"name": "Primary", "type": "Button", "id": "a-primary"},
    {"name": "Move", "type": "Value", "id": "a-move", "expectedControlType": "Vector2"}],
  "bindings": [
    {"id": "b-space", "path": "<Keyboard>/space", "groups": "Keyboard", "action": "Primary"},
    {"id": "b-south", "path": "<Gamepad>/buttonSouth", "groups": "Gamepad", "action": "Primary"},
    {"name": "WASD", "id": "b-wasd", "path": "2DVector", "action": "Move", "isComposite": true},
    {"name": "up", "id": "b-up", "path": "<Keyboard>/w", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true},
    {"name": "down", "id": "b-down", "path": "<Keyboard>/s", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true},
    {"name": "left", "id": "b-left", "path": "<Keyboard>/a", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true},
    {"name": "right", "id": "b-right", "path": "<Keyboard>/d", "groups": "Keyboard", "action": "Move", "isPartOfComposite": true}]}],
  "controlSchemes": [
    {"name": "Keyboard", "bindingGroup": "Keyboard", "devices": [{"devicePath": "<Keyboard>"}]},
    {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"devicePath": "<Gamepad>"}]}]})";

/// An input page built in code: a player-input component, a widget selection, rebinding widgets for
/// Primary's keyboard and gamepad bindings, a reset button, and a saver on the page.
class UiPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("rs-ui-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left, since stored rebinds
        // would be applied when the page opens.
        std::filesystem::remove_all(folder);
        engine = std::make_unique<Engine>(folder.string());
        RegisterUiComponents(engine->Registry());
        prefs = &engine->AddSystem(std::make_unique<PreferencesSystem>(folder.string())).Store();
        input = &engine->AddSystem(std::make_unique<InputSystem>());
        scripted = std::make_unique<VirtualInput>(*input);
        player = &engine->CreateObject("Input").AddComponent<PlayerInput>();
        Status s = player->SetActionsFromJson(kSet);
        ASSERT_TRUE(s.Ok()) << s.GetError().Message();
        selection = &engine->CreateObject("Selection").AddComponent<WidgetSelection>();
        selection->input = player;
        page = &engine->CreateObject("Page");
        // Inactive before anything is added, so the saver and the widgets have their fields set by
        // the time a test first activates the page.
        page->SetActive(false);
        saver = &page->AddComponent<RebindSaver>();
        saver->input = player;
        keys = &Widget("Keys", "b-space", "Keyboard");
        pad = &Widget("Pad", "b-south", "Gamepad");
        // Down from keys and up from pad are the only links made here. Pad has no neighbour below,
        // which the selection test relies on.
        keys->selectOnDown = &pad->gameObject();
        pad->selectOnUp = &keys->gameObject();
        engine->RunFrames(1);
    }
    void TearDown() override
    {
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    RebindWidget& Widget(const std::string& name, const std::string& id, const std::string& group)
    {
        GameObject& o = engine->CreateObject(name, page);
        auto& w = o.AddComponent<RebindWidget>();
        w.input = player;
        w.action = "Primary";
        w.bindingId = id;
        w.controlGroup = group;
        w.bindingText = &engine->CreateObject("Label", &o).AddComponent<TextLabel>();
        // One label serves as both texts, so the tests find the key name and the "..." prompt
        // alike in bindingText.
        w.targetText = w.bindingText;
        return w;
    }
    // Holds the control for one frame and leaves it released for one, so a second call on the same
    // control is a new press. A failed ASSERT leaves only this helper, not the calling test.
    void Push(const std::string& path)
    {
        ASSERT_TRUE(scripted->Press(path).Ok());
        engine->RunFrames(1);
        ASSERT_TRUE(scripted->Release(path).Ok());
        engine->RunFrames(1);
    }
    // Primary's bindings keep the order of the JSON: index 0 is b-space and index 1 is b-south.
    // The tests pass these indices to ApplyBindingOverride.
    InputAction& Primary() { return *player->GetActions()->TryFindAction("Primary"); }
    const InputBinding& Binding(const char* id)
    {
        // The id must be one of Primary's; Move's bindings are not searched.
        return Primary().GetBinding(Primary().FindBindingIndex(id));
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    Preferences* prefs = nullptr;
    InputSystem* input = nullptr;
    std::unique_ptr<VirtualInput> scripted;
    PlayerInput* player = nullptr;
    WidgetSelection* selection = nullptr;
    GameObject* page = nullptr;
    RebindSaver* saver = nullptr;
    RebindWidget* keys = nullptr;
    RebindWidget* pad = nullptr;
};
} // namespace

TEST_F(UiPage, SubmitListensForTheNextControlOfItsGroup)
{
    page->SetActive(true);
    engine->RunFrames(1);
    EXPECT_EQ(keys->bindingText->text, input->GetBindingDisplayName(Primary(), 0));
    selection->SetSelectedGameObject(&keys->gameObject());
    // Space is still bound to Primary, so this push submits the selected widget; it is not itself
    // taken as the new key.
    Push("<Keyboard>/space");
    ASSERT_TRUE(keys->IsListening());
    EXPECT_EQ(keys->bindingText->text, "...");
    Push("<Gamepad>/buttonNorth");
    EXPECT_TRUE(keys->IsListening()) << "a gamepad button is not in the keyboard group";
    Push("<Keyboard>/x");
    EXPECT_FALSE(keys->IsListening());
    EXPECT_EQ(Binding("b-space").GetEffectivePath(), "<Keyboard>/x");
    EXPECT_EQ(keys->bindingText->text, input->GetDisplayName("<Keyboard>/x"));
    // The key that completed the rebind (now Primary) does not start another one.
    EXPECT_FALSE(input->IsRebinding());

    // Escape cancels and keeps the binding.
    Push("<Keyboard>/x");
    // Primary is on x by now, so x submits where space did before.
    ASSERT_TRUE(keys->IsListening());
    Push("<Keyboard>/escape");
    EXPECT_FALSE(keys->IsListening());
    EXPECT_EQ(Binding("b-space").GetEffectivePath(), "<Keyboard>/x");

    // Leaving the page while listening stops the rebind.
    Push("<Keyboard>/x");
    ASSERT_TRUE(input->IsRebinding());
    // No control is pressed here: deactivating the page must end the rebind by itself, or a later
    // press meant for something else could be taken as the new binding.
    page->SetActive(false);
    EXPECT_FALSE(input->IsRebinding());
}

TEST_F(UiPage, SelectionMovesOncePerPushAndFollowsResets)
{
    page->SetActive(true);
    selection->SetSelectedGameObject(&keys->gameObject());
    EXPECT_TRUE(keys->IsSelected());
    EXPECT_EQ(keys->bindingText->color, keys->selectedColor);
    ASSERT_TRUE(scripted->Press("<Keyboard>/s").Ok());
    // The s key is the down part of Move's WASD composite, so the selection goes from keys to pad
    // along selectOnDown.
    engine->RunFrames(5);
    EXPECT_EQ(selection->GetSelected(), pad);
    EXPECT_EQ(keys->bindingText->color, keys->normalColor);
    ASSERT_TRUE(scripted->Release("<Keyboard>/s").Ok());
    engine->RunFrames(1);
    Push("<Keyboard>/s");
    EXPECT_EQ(selection->GetSelected(), pad) << "no neighbour below: stays";
    Push("<Keyboard>/w");
    EXPECT_EQ(selection->GetSelected(), keys);

    // A reset elsewhere shows in the label at once.
    ASSERT_TRUE(Primary().ApplyBindingOverride(0, "<Keyboard>/x").Ok());
    engine->RunFrames(1);
    EXPECT_EQ(keys->bindingText->text, input->GetDisplayName("<Keyboard>/x"));
    // Removal goes by binding group: b-space loses its override and falls back to the path in the
    // JSON.
    player->GetActions()->RemoveBindingOverrides("Keyboard");
    engine->RunFrames(1);
    EXPECT_EQ(keys->bindingText->text, input->GetDisplayName("<Keyboard>/space"));

    selection->Clear();
    EXPECT_FALSE(keys->IsSelected());
    // Space is bound to Primary again, so the press does reach the action; the cleared selection
    // is what keeps a rebind from starting.
    Push("<Keyboard>/space");
    EXPECT_FALSE(input->IsRebinding()) << "nothing selected, nothing submitted";
}

TEST_F(UiPage, ButtonSubmitCallsItsHook)
{
    GameObject& o = engine->CreateObject("Reset", page);
    auto& button = o.AddComponent<UiButton>();
    button.onClick.Add(*saver, "Store");
    page->SetActive(true);
    ASSERT_TRUE(Primary().ApplyBindingOverride(1, "<Gamepad>/buttonNorth").Ok());
    selection->SetSelectedGameObject(&o);
    Push("<Keyboard>/space");
    // The page is still active, so the saver has not yet stored on leaving; the text must come
    // from the button's hook.
    EXPECT_NE(prefs->GetString("rebinds").find("buttonNorth"), std::string::npos);
}

TEST_F(UiPage, SaverStoresOnLeavingAndAppliesOnEntering)
{
    // Nothing stored: entering applies nothing and leaves the set's own overrides.
    ASSERT_TRUE(Primary().ApplyBindingOverride(1, "<Gamepad>/buttonWest").Ok());
    page->SetActive(true);
    EXPECT_EQ(Binding("b-south").GetEffectivePath(), "<Gamepad>/buttonWest");
    ASSERT_TRUE(Primary().ApplyBindingOverride(0, "<Keyboard>/x").Ok());
    // A reset of the keyboard group before leaving: the stored text keeps only the gamepad override.
    player->GetActions()->RemoveBindingOverrides("Keyboard");
    page->SetActive(false);
    const std::string stored = prefs->GetString("rebinds");
    Json j = Json::parse(stored);
    // Only overrides are stored, not the whole set: b-south still has one and b-space does not,
    // hence one entry. ASSERT is used because the lines below read entry 0.
    ASSERT_EQ(j["bindings"].size(), 1u) << stored;
    EXPECT_EQ(j["bindings"][0]["id"], "b-south");
    EXPECT_EQ(j["bindings"][0]["path"], "<Gamepad>/buttonWest");

    // With the overrides gone from memory, buttonWest can come back only from the preferences.
    player->GetActions()->RemoveAllBindingOverrides();
    page->SetActive(true);
    EXPECT_EQ(Binding("b-south").GetEffectivePath(), "<Gamepad>/buttonWest") << "applied on entering";
    EXPECT_FALSE(Binding("b-space").HasOverride());
}

} // namespace engine::test
