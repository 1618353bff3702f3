// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menus/ButtonScript.h"
#include "menus/MenuScript.h"
#include "menus/SubmenuScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/VirtualInput.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TemplateStore.h"
#include "player/InputScript.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/TransitionScript.h"
#include "support/TestWorld.h"

namespace game::test
{

/// A button that records what the menu asked of it.
class ProbeButton final : public ButtonScript
{
public:
    void ButtonHighlight(bool highlight, bool moveOut) override
    {
        // The base call keeps the real highlight behaviour. Confirm and switch do not call the
        // base, so a probe only records them and sets off no game action.
        ButtonScript::ButtonHighlight(highlight, moveOut);
        highlighted = highlight;
        lastMoveOut = moveOut;
    }
    void ButtonConfirm() override { ++confirms; }
    // Requests are kept in order, so a test can check direction as well as number: wheel down and
    // then up gives false, true.
    void ButtonSwitch(bool additive) override { switches.push_back(additive); }

    bool highlighted = false;
    // Holds the value from the latest highlight call, whether that call turned the highlight on or
    // off.
    bool lastMoveOut = false;
    int confirms = 0;
    std::vector<bool> switches;
};

/// A menu scene built in code: the game manager with sound pools, the input layer over the game's own
/// action set driven by a scripted device, the player, the door, the header bar and pages of buttons.
/// The test adds pages and buttons, sets fields, then calls Begin() to run the first frame.
class MenuScene
{
public:
    // Everything but the menu is ready when this returns. The menu object stays inactive until
    // Begin, which leaves time to add pages and change fields.
    explicit MenuScene(bool mainMenu, std::vector<engine::DisplayMode> modes = {})
    {
        WorldOptions options;
        options.displayModes = std::move(modes);
        world = std::make_unique<TestWorld>(std::move(options));
        engine = &world->GetEngine();
        prefs = &world->Prefs();
        input = &world->Input();
        display = &world->GetDisplay();
        scripted = &world->Controls();

        auto made = engine->Templates().Add(
            "sound",
            R"({"format": "repairshift-template", "version": 1, "root": {"name": "Sound", "components": [
                {"type": "AudioSource"}, {"type": "AudioSourceRemover"}]}})");
        // A constructor cannot use the ASSERT macros, because they return from the function, so
        // setup failures are reported with EXPECT.
        EXPECT_TRUE(made.Ok());

        engine::GameObject& m = engine->CreateObject("GameManager");
        // Pools, sound template and mainMenu are all set before the manager's object goes active.
        // The template must be registered above, as it is fetched by name here.
        m.SetActive(false);
        manager = &m.AddComponent<ManagerScript>();
        manager->soundPrefab.prototype = engine->Templates().Get("sound").Value();
        // Four sources per pool is also the ceiling for the play counts: a fifth sound in the same
        // pool cannot raise them further.
        for (int i = 0; i < 4; ++i)
        {
            manager->audioLongArray.emplace_back(
                &engine->CreateObject("long", &m).AddComponent<engine::AudioSource>());
            manager->audioShortArray.emplace_back(
                &engine->CreateObject("short", &m).AddComponent<engine::AudioSource>());
        }
        manager->mainMenu = mainMenu;
        m.SetActive(true);

        engine::GameObject& in = engine->CreateObject("Input");
        // Inactive until the action set is named and both input components are on the object.
        in.SetActive(false);
        playerInput = &in.AddComponent<engine::PlayerInput>();
        playerInput->actions = "input/player";
        in.AddComponent<InputScript>();
        in.SetActive(true);

        player = &engine->CreateObject("Player").AddComponent<PlayerScript>();
        // Cleared so that the menu reacts to input from the start; a test sets it to true to
        // imitate a scene change.
        player->inputsBlocked = false;

        engine::GameObject& menuObject = engine->CreateObject("Menu");
        menuObject.SetActive(false);
        menu = &menuObject.AddComponent<MenuScript>();
        menu->player = player;
        menu->inputActions = playerInput;
        bar = &engine->CreateObject("Bar");
        barText = &engine->CreateObject("BarText", bar).AddComponent<engine::TextLabel>();
        menu->barObject = bar;
        menu->barText = barText;
        menu->barImage = &bar->AddComponent<engine::UIImage>();
        menu->openClip = Clip("menuOpen");
        menu->closeClip = Clip("menuBack");
        menu->hoverClip = {Clip("hover0"), Clip("hover1"), Clip("hover2")};
        mobileControls = &engine->CreateObject("MobileControls");
        menu->mobileControls = mobileControls;
        door = &engine->CreateObject("Door").AddComponent<TransitionScript>();
        door->doorCloseSound = Clip("doorClose");
        menu->tranScript = door;
    }

    // The raw pointers lead into the world this object owns, so a scene stays where it was built.
    // Declaring these also rules out moving it.
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    /// Adds page `index` (and empty pages before it), its content object hidden.
    SubmenuScript& AddPage(int index, int parent = 1)
    {
        // The parent applies only to pages made by this call. With page 0 present, AddPage(3, 0)
        // creates pages 1, 2 and 3, all with parent 0, while a page that already exists keeps its
        // old parent.
        while (static_cast<int>(menu->submenuArray.size()) <= index)
        {
            // The size before the append is the index the new page will get, so the object names
            // match the array positions.
            const int n = static_cast<int>(menu->submenuArray.size());
            engine::GameObject& p = engine->CreateObject("Page " + std::to_string(n));
            auto& page = p.AddComponent<SubmenuScript>();
            page.parentMenu = parent;
            engine::GameObject& core = engine->CreateObject("Core " + std::to_string(n));
            core.SetActive(false);
            page.submenuCore = &core;
            menu->submenuArray.emplace_back(&page);
        }
        return *menu->submenuArray[static_cast<std::size_t>(index)];
    }

    /// Adds a button of type T to page `index`, with a finger and two labels under the page's content.
    template <class T = ProbeButton> T& AddButton(int index)
    {
        // A missing page is created with the default parent 1. For another parent, call AddPage
        // first, as this call will not change it later.
        SubmenuScript& page = AddPage(index);
        // Placed under the page's content object, so the button is hidden and shown along with the
        // page.
        engine::GameObject& b = engine->CreateObject("Button", page.submenuCore.Get());
        T& button = b.AddComponent<T>();
        engine::GameObject& finger = engine->CreateObject("Finger", &b);
        finger.SetActive(false);
        button.finger = &finger;
        button.buttonText = &engine->CreateObject("Text", &b).AddComponent<engine::TextLabel>();
        button.buttonText2 = &engine->CreateObject("Text2", &b).AddComponent<engine::TextLabel>();
        button.confirmClip = Clip("confirm");
        // The order of the AddButton calls sets each button's index on the page, which is what the
        // menu's currentIndex is compared with.
        page.buttonArray.emplace_back(&button);
        return button;
    }

    // Call this after the pages, buttons and fields are set, since it is what makes the menu's
    // object active for the first time.
    void Begin()
    {
        menu->gameObject().SetActive(true);
        engine->RunFrames(1);
    }
    void Frames(int n = 1) { engine->RunFrames(n); }
    /// Presses a control for one frame, then releases it for one.
    void Push(const std::string& path)
    {
        // A frame follows both the press and the release, so two pushes of the same control in a
        // row count as two presses.
        EXPECT_TRUE(scripted->Press(path).Ok());
        Frames();
        EXPECT_TRUE(scripted->Release(path).Ok());
        Frames();
    }

    engine::AudioClipRef Clip(const std::string& name) { return world->Clip(name); }

    /// Clip names the short (paused-sound) pool has been given, in pool order.
    int PausedPlays(const std::string& name) const { return Count(manager->audioShortArray, name); }
    // Counts the sources that hold the clip now, not a history: a source given another clip no
    // longer counts for the first one.
    int LongPlays(const std::string& name) const { return Count(manager->audioLongArray, name); }
    /// Forgets which clips the pools hold, so the next check sees only new sounds.
    void ClearPools()
    {
        // The list holds pointers because a list of the vectors themselves would copy them.
        for (auto* pool : {&manager->audioShortArray, &manager->audioLongArray})
        {
            for (auto& s : *pool)
            {
                s->Stop();
                // Stopping alone would not reset the counts, as they look at the clip a source
                // holds and not at whether it plays.
                s->SetClip(engine::AudioClipRef{});
            }
        }
    }

    // Owns the engine and everything built in it. The pointers below only borrow from it and are
    // valid as long as it lives.
    std::unique_ptr<TestWorld> world;
    engine::Engine* engine = nullptr;
    engine::Preferences* prefs = nullptr;
    engine::InputSystem* input = nullptr;
    engine::Display* display = nullptr;
    engine::VirtualInput* scripted = nullptr;
    ManagerScript* manager = nullptr;
    engine::PlayerInput* playerInput = nullptr;
    PlayerScript* player = nullptr;
    MenuScript* menu = nullptr;
    engine::GameObject* bar = nullptr;
    engine::TextLabel* barText = nullptr;
    engine::GameObject* mobileControls = nullptr;
    TransitionScript* door = nullptr;

private:
    static int Count(const std::vector<engine::Ref<engine::AudioSource>>& pool, const std::string& name)
    {
        return static_cast<int>(std::count_if(pool.begin(), pool.end(),
                                              [&](const auto& s)
                                              { return s && s->GetClip() && s->GetClip().name == name; }));
    }
};

} // namespace game::test
