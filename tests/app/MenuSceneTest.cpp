// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "menus/ButtonScript.h"
#include "menus/MenuPointer.h"
#include "menus/MenuScript.h"
#include "menus/SubmenuScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/display/DisplaySystem.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/RebindWidget.h"
#include "platform/ui/WidgetSelection.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

// The title menu and the pause menu as players meet them: the real scene and template files, the engine
// as the programs set it up, and keys pressed on the virtual keyboard through the game's own bindings.

namespace app
{
namespace
{
using engine::test::LogCapture;

/// A run of the game over the real data folder, set up as the programs set it up, with sprite names
/// checked strictly.
class GameRun : public game::test::TestWorld
{
public:
    /// A fresh preferences folder, or the one a test names (the same folder twice is a restart).
    explicit GameRun(const std::filesystem::path& prefsFolder = {}) : TestWorld(Options(prefsFolder))
    {
        Sprites().SetStrict(true);
    }

    /// A key down for one frame, then up for a few (menus move once per push).
    void Push(const std::string& key)
    {
        ASSERT_TRUE(Controls().Press("<Keyboard>/" + key).Ok());
        e->RunFrames(1);
        ASSERT_TRUE(Controls().Release("<Keyboard>/" + key).Ok());
        e->RunFrames(3);
    }

    /// Loads the title scene and runs it three frames in, so the menu has opened its first page; null (and a
    /// failure) when the scene does not load.
    game::MenuScript* OpenTitle()
    {
        engine::Status loaded = GetEngine().LoadSceneNow(0);
        if (!loaded.Ok())
        {
            ADD_FAILURE() << "the title scene: " << loaded.GetError().Message();
            return nullptr;
        }
        GetEngine().RunFrames(3);
        return Get<game::MenuScript>("Menu");
    }
    template <class T> T* Get(const std::string& path) const
    {
        engine::GameObject* o = e->FindByPath(path);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
    std::string Text(const std::string& path) const
    {
        auto* label = Get<engine::TextLabel>(path);
        return label != nullptr ? label->GetText() : "<no label at " + path + ">";
    }
    bool Active(const std::string& path) const
    {
        engine::GameObject* o = e->FindByPath(path);
        return o != nullptr && o->activeInHierarchy();
    }
    const std::string& MenuLine(int i) const
    {
        return game::ManagerScript::Line(game::ManagerScript::instance->menuTxt, i);
    }

    engine::Engine* const e = &GetEngine();

private:
    static game::test::WorldOptions Options(const std::filesystem::path& prefsFolder)
    {
        game::test::WorldOptions options = game::test::WorldOptions::AsTheGame();
        options.prefsFolder = prefsFolder.string();
        return options;
    }
};

const std::string kTitle = "Menu/Page 1/Core/";
const std::string kChapters = "Menu/Page 4/Core/";
const std::string kDifficulty = "Menu/Page 7/Core/";
const std::string kSettings = "Menu/Page 2/Core/";
const std::string kKeyboard = "Menu/Page 3/Core/";

/// From the title page's first button through Settings to the keyboard controls page.
void OpenKeyboardControls(GameRun& run, const game::MenuScript& menu)
{
    run.Push("downArrow");
    run.Push("space");
    ASSERT_EQ(menu.currentMenu, 2);
    for (int i = 0; i < 4; ++i)
    {
        run.Push("downArrow");
    }
    run.Push("space");
    ASSERT_EQ(menu.currentMenu, 3);
}

} // namespace

// From the title to a chapter: Start shift, the first chapter, Normal; the door closes over the menu and
// the chapter loads. Nothing on the way logs a warning.
TEST(MenuScene, TitleToChapterOneThroughTheDoor)
{
    GameRun run;
    LogCapture log;
    auto* menu = run.OpenTitle();
    ASSERT_NE(menu, nullptr);
    auto* player = run.Get<game::PlayerScript>("Player");
    ASSERT_NE(player, nullptr);

    // The title page: open, its first button highlighted, the door already open, input released.
    EXPECT_EQ(menu->currentMenu, 1);
    EXPECT_TRUE(player->inMenu);
    EXPECT_FALSE(player->inputsBlocked);
    EXPECT_TRUE(run.Active(kTitle + "Start/Finger"));
    EXPECT_FALSE(run.Active(kTitle + "Settings/Finger"));
    EXPECT_EQ(run.Text(kTitle + "Start/Label"), run.MenuLine(1));
    EXPECT_EQ(run.Text("Menu/Bar/Title"), run.MenuLine(75));
    EXPECT_FALSE(run.Text("Menu/Music Credit").empty());
    EXPECT_DOUBLE_EQ(run.e->time.timeScale, 1.0);

    run.Push("space");
    ASSERT_EQ(menu->currentMenu, 4);
    // Only the first chapter is open on a fresh run: its chip is numbered and highlighted, its texts show.
    EXPECT_EQ(run.Text(kChapters + "Chapter 1/Label"), "1");
    EXPECT_EQ(run.Text(kChapters + "Chapter 2/Label"), "");
    EXPECT_TRUE(run.Active(kChapters + "Chapter 1/Finger"));
    EXPECT_EQ(run.Text(kChapters + "Name"),
              game::ManagerScript::Line(game::ManagerScript::instance->chapTxt, 0));
    EXPECT_EQ(run.Text(kChapters + "Talk"),
              game::ManagerScript::Line(game::ManagerScript::instance->chapTxt, 14));
    // Both boss fights carry the boss label, locked or not; no other chapter does.
    for (int chapter = 1; chapter <= game::ManagerScript::kLastChapter; ++chapter)
    {
        const std::string boss = kChapters + "Chapter " + std::to_string(chapter) + "/Boss";
        if (chapter == 7 || chapter == 13)
        {
            EXPECT_EQ(run.Text(boss), game::ManagerScript::Line(game::ManagerScript::instance->chapTxt, 13))
                << boss;
        }
        else
        {
            EXPECT_EQ(run.e->FindByPath(boss), nullptr) << boss;
        }
    }
    // Moving on a page of one open chapter keeps the highlight where it is.
    run.Push("rightArrow");
    EXPECT_EQ(menu->currentIndex, 0);

    run.Push("space");
    ASSERT_EQ(menu->currentMenu, 7);
    EXPECT_EQ(game::ManagerScript::instance->nextLevel, 1);
    auto* picture = run.Get<engine::UIImage>(kDifficulty + "Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->sprite.name, "chapter_01");
    // A mode never stored highlights Normal.
    EXPECT_EQ(menu->currentIndex, 1);
    EXPECT_TRUE(run.Active(kDifficulty + "Normal/Finger"));
    EXPECT_EQ(run.Text(kDifficulty + "Normal/Detail"), run.MenuLine(38));

    run.Push("downArrow");
    EXPECT_EQ(menu->currentIndex, 2);
    run.Push("upArrow");
    EXPECT_EQ(menu->currentIndex, 1);
    run.Push("space");
    EXPECT_EQ(run.Prefs().GetInt("mode", -1), 1);
    EXPECT_TRUE(player->inputsBlocked);
    EXPECT_EQ(run.Text(kDifficulty + "Picture/Intro/Caption"), run.MenuLine(61));

    // 1.7 s of intro, then the door's closing; the chapter loads at its end.
    run.e->RunSeconds(1.6);
    EXPECT_EQ(run.e->GetActiveScene(), 0);
    EXPECT_TRUE(log.lines.empty()) << log.All();
    log.lines.clear();
    run.e->RunSeconds(1.5);
    EXPECT_FALSE(game::ManagerScript::instance->mainMenu);
    EXPECT_EQ(game::ManagerScript::instance->nextLevel, 1);
    if (run.e->SceneFile(1).Ok())
    {
        EXPECT_EQ(run.e->GetActiveScene(), 1);
    }
}

// A whole visit as a player makes it: rebind the confirm key in the settings, start chapter 1 from the title
// through the chapter and difficulty pages with the new key, pause, turn the sound up, quit to the title;
// then the game starts again and the new key still works.
TEST(MenuScene, WholeVisitAndARebindThatSurvivesARestart)
{
    game::test::TempFolder saved("rs-menuscene-restart");
    {
        GameRun run(saved.Path());
        LogCapture log;
        auto* menu = run.OpenTitle();
        ASSERT_NE(menu, nullptr);
        OpenKeyboardControls(run, *menu);
        ASSERT_FALSE(HasFatalFailure());
        for (int i = 0; i < 4; ++i)
        {
            run.Push("downArrow");
        }
        run.Push("space");
        run.Push("q");
        run.Push("escape");
        run.Push("escape");
        ASSERT_EQ(menu->currentMenu, 1);
        // Back on the title the highlight is on Settings, the button that led away (issue 20).
        EXPECT_TRUE(run.Active(kTitle + "Settings/Finger"));
        run.Push("upArrow");

        // Start shift, chapter 1, Normal: all with the new key.
        run.Push("q");
        ASSERT_EQ(menu->currentMenu, 4);
        run.Push("q");
        ASSERT_EQ(menu->currentMenu, 7);
        run.Push("q");
        run.e->RunSeconds(3.5);
        ASSERT_EQ(run.e->GetActiveScene(), 1);
        run.e->RunSeconds(1.5);
        auto* player = run.e->FindObjectOfType<game::PlayerScript>();
        ASSERT_NE(player, nullptr);
        EXPECT_FALSE(player->inputsBlocked) << "the chapter's door has opened";

        // Pause, one step up on the sound volume, down to Quit to title.
        run.Push("escape");
        EXPECT_TRUE(player->inMenu);
        EXPECT_DOUBLE_EQ(run.e->time.timeScale, 0.0);
        float before = run.Prefs().GetFloat("sfxVolume", 7.0f);
        run.Push("downArrow");
        run.Push("rightArrow");
        EXPECT_FLOAT_EQ(run.Prefs().GetFloat("sfxVolume", 7.0f), before + 1.0f);
        run.Push("downArrow");
        run.Push("downArrow");
        run.Push("q");
        run.e->RunSeconds(2.0);
        ASSERT_EQ(run.e->GetActiveScene(), 0);
        run.e->RunFrames(3);
        auto* title = run.Get<game::MenuScript>("Menu");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->currentMenu, 1);
        EXPECT_TRUE(log.lines.empty()) << log.All();
        run.Close(); // writes the preferences, as quitting the game does
    }
    {
        GameRun again(saved.Path());
        ASSERT_TRUE(again.e->LoadSceneNow(0).Ok());
        again.e->RunFrames(3);
        auto* menu = again.Get<game::MenuScript>("Menu");
        ASSERT_NE(menu, nullptr);
        again.Push("space");
        EXPECT_EQ(menu->currentMenu, 1) << "Space no longer confirms after the rebind";
        again.Push("q");
        EXPECT_EQ(menu->currentMenu, 4) << "the rebound key confirms after the restart";
    }
}

// Settings: the values show, left and right change them, and the keyboard page rebinds an action, keeps
// it in the preferences when left, and its reset button brings the default back.
TEST(MenuScene, SettingsAndKeyboardControls)
{
    GameRun run;
    LogCapture log;
    auto* menu = run.OpenTitle();
    ASSERT_NE(menu, nullptr);

    // The gallery is locked on a fresh run: down from Start lands on Settings.
    run.Push("downArrow");
    EXPECT_EQ(menu->currentIndex, 2);
    run.Push("space");
    ASSERT_EQ(menu->currentMenu, 2);
    EXPECT_EQ(run.Text("Menu/Bar/Title"), run.MenuLine(2));
    EXPECT_EQ(run.Text(kSettings + "Sound/Value"), "70%");
    EXPECT_EQ(run.Text(kSettings + "Music/Value"), "50%");
    EXPECT_EQ(run.Text(kSettings + "Full Screen/Label"), run.MenuLine(91));
    EXPECT_EQ(run.Text(kSettings + "Full Screen/Value"), run.MenuLine(14));
    EXPECT_EQ(run.Text(kSettings + "Progress/Value"),
              game::ManagerScript::Line(game::ManagerScript::instance->chapTxt, 0));

    run.Push("rightArrow");
    EXPECT_EQ(run.Text(kSettings + "Sound/Value"), "80%");
    EXPECT_FLOAT_EQ(run.Prefs().GetFloat("sfxVolume", 0.0f), 8.0f);

    for (int i = 0; i < 4; ++i)
    {
        run.Push("downArrow");
    }
    EXPECT_TRUE(run.Active(kSettings + "Keyboard/Finger"));
    run.Push("space");
    ASSERT_EQ(menu->currentMenu, 3);
    auto* selection = run.e->FindObjectOfType<engine::WidgetSelection>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetSelectedGameObject(), run.e->FindByPath(kKeyboard + "Up"));

    // Down to "Use", submit, then the new key.
    for (int i = 0; i < 4; ++i)
    {
        run.Push("downArrow");
    }
    ASSERT_EQ(selection->GetSelectedGameObject(), run.e->FindByPath(kKeyboard + "Use"));
    const std::string before = run.Text(kKeyboard + "Use/Binding");
    EXPECT_FALSE(before.empty());
    run.Push("space");
    auto* use = run.Get<engine::RebindWidget>(kKeyboard + "Use");
    ASSERT_NE(use, nullptr);
    EXPECT_TRUE(use->IsListening());
    EXPECT_TRUE(run.Active(kKeyboard + "Waiting"));
    run.Push("q");
    EXPECT_FALSE(use->IsListening());
    EXPECT_FALSE(run.Active(kKeyboard + "Waiting"));
    EXPECT_NE(run.Text(kKeyboard + "Use/Binding"), before);
    engine::InputActionAsset* asset = menu->inputActions->GetActions();
    ASSERT_NE(asset, nullptr);
    EXPECT_NE(asset->SaveBindingOverridesAsJson().find("<Keyboard>/q"), std::string::npos);

    // Leaving the page keeps the new binding; coming back and resetting drops it.
    run.Push("escape");
    ASSERT_EQ(menu->currentMenu, 2);
    EXPECT_NE(run.Prefs().GetString("rebinds").find("<Keyboard>/q"), std::string::npos);
    EXPECT_TRUE(run.Active(kSettings + "Keyboard/Finger")) << "back on the button that led away";
    // The new key confirms in the menu now, in place of Space.
    run.Push("space");
    EXPECT_EQ(menu->currentMenu, 2);
    run.Push("q");
    ASSERT_EQ(menu->currentMenu, 3);
    for (int i = 0; i < 7; ++i)
    {
        run.Push("downArrow");
    }
    ASSERT_EQ(selection->GetSelectedGameObject(), run.e->FindByPath(kKeyboard + "Reset"));
    run.Push("q");
    run.e->RunFrames(2);
    EXPECT_EQ(run.Text(kKeyboard + "Use/Binding"), before);
    EXPECT_EQ(asset->SaveBindingOverridesAsJson().find("<Keyboard>/q"), std::string::npos);
    // Down from the last row wraps to the first.
    run.Push("downArrow");
    EXPECT_EQ(selection->GetSelectedGameObject(), run.e->FindByPath(kKeyboard + "Up"));

    run.Push("escape");
    ASSERT_EQ(menu->currentMenu, 2);
    EXPECT_EQ(run.Prefs().GetString("rebinds").find("<Keyboard>/q"), std::string::npos);
    run.Push("escape");
    EXPECT_EQ(menu->currentMenu, 1);
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

// From issue 20: a rebind could give two actions the same key without a word.
TEST(MenuScene, ARebindOntoAKeyInUseIsPointedOut)
{
    GameRun run;
    LogCapture log;
    auto* menu = run.OpenTitle();
    ASSERT_NE(menu, nullptr);
    OpenKeyboardControls(run, *menu);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(run.Text(kKeyboard + "Warning"), "") << "the shipped controls clash nowhere";
    for (int i = 0; i < 4; ++i)
    {
        run.Push("downArrow");
    }
    run.Push("space");
    run.Push("w"); // Use now shares W with Move up
    run.e->RunFrames(2);
    const std::string warning = run.Text(kKeyboard + "Warning");
    EXPECT_NE(warning.find("W"), std::string::npos) << warning;
    EXPECT_NE(warning.find(run.Text(kKeyboard + "Up/Action")), std::string::npos) << warning;
    // Reset controls: the clash, and the warning, are gone.
    auto* selection = run.e->FindObjectOfType<engine::WidgetSelection>();
    ASSERT_NE(selection, nullptr);
    for (int i = 0; i < 8 && selection->GetSelectedGameObject() != run.e->FindByPath(kKeyboard + "Reset");
         ++i)
    {
        run.Push("downArrow");
    }
    run.Push("enter"); // Space gave way to W; Enter still confirms
    run.e->RunFrames(2);
    EXPECT_EQ(run.Text(kKeyboard + "Warning"), "") << run.Text(kKeyboard + "Use/Binding");
}

// Once unlocked, the gallery entry is reachable and pages through the chapter pictures; a picture whose
// hard-win requirement is not met stays behind its curtain with the count.
TEST(MenuScene, GalleryOnceUnlocked)
{
    GameRun run;
    LogCapture log;
    run.Prefs().SetInt("gallery", 1);
    run.Prefs().SetInt("hardCount", 1);
    auto* menu = run.OpenTitle();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(run.Text(kTitle + "Gallery/Label"), run.MenuLine(76));
    run.Push("downArrow");
    EXPECT_EQ(menu->currentIndex, 1);
    run.Push("space");
    ASSERT_EQ(menu->currentMenu, 5);
    const std::string gallery = "Menu/Page 5/Core/";
    auto* picture = run.Get<engine::UIImage>(gallery + "Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->sprite.name, "chapter_01");
    EXPECT_EQ(run.Text(gallery + "Pictures/Page"), "1 / 13");
    EXPECT_FALSE(run.Text(gallery + "Pictures/Caption").empty());
    EXPECT_FALSE(run.Active(gallery + "Curtain"));

    // Left from the first picture shows the last, which needs every chapter won on hard.
    run.Push("leftArrow");
    EXPECT_EQ(picture->sprite.name, "chapter_13");
    EXPECT_EQ(run.Text(gallery + "Pictures/Page"), "13 / 13");
    EXPECT_TRUE(run.Active(gallery + "Curtain"));
    EXPECT_EQ(run.Text(gallery + "Curtain/Count"), "1 / 13");
    EXPECT_EQ(run.Text(gallery + "Curtain/Requirement"), run.MenuLine(53));

    // Down to Back, and back to the title.
    run.Push("downArrow");
    EXPECT_TRUE(run.Active(gallery + "Back/Finger"));
    run.Push("space");
    EXPECT_EQ(menu->currentMenu, 1);
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

namespace
{
/// The centre of a UI object on the screen, where a pointer or a finger lands on it.
engine::Vec2 CentreOf(const GameRun& run, const std::string& path)
{
    engine::GameObject* o = run.e->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    auto r = o != nullptr ? game::MenuPointer::ScreenRectOf(*o) : std::nullopt;
    EXPECT_TRUE(r.has_value()) << path;
    return r ? engine::Vec2{r->x + r->width / 2, r->y + r->height / 2} : engine::Vec2{};
}
void Hover(GameRun& run, const std::string& path)
{
    ASSERT_TRUE(run.Controls().SetVector("<Mouse>/position", CentreOf(run, path)).Ok());
    run.e->RunFrames(2);
}
void Click(GameRun& run)
{
    ASSERT_TRUE(run.Controls().Tap("<Mouse>/leftButton").Ok());
    run.e->RunFrames(3);
}
/// A finger down on the object and lifted a frame later: a tap.
void TapOn(GameRun& run, const std::string& path)
{
    run.Controls().TouchDown(CentreOf(run, path));
    run.e->RunFrames(1);
    run.Controls().TouchUp();
    run.e->RunFrames(3);
}
/// Slow downward drags (each a swipe, held past the tap time) until the highlighted button is `name`.
void SwipeTo(GameRun& run, const game::MenuScript& menu, const std::string& name)
{
    for (int i = 0; i < 12; ++i)
    {
        const game::ButtonScript* b = menu.CurrentButton();
        if (b != nullptr && b->gameObject().name == name)
        {
            return;
        }
        run.Controls().TouchDown({640.0f, 300.0f});
        run.e->RunFrames(2);
        run.Controls().TouchMove({640.0f, 400.0f});
        run.e->RunFrames(6);
        run.Controls().TouchUp();
        run.e->RunFrames(2);
    }
    ADD_FAILURE() << "no swipe reached " << name;
}
} // namespace

// The title menu by mouse and by touch: a moving pointer takes the highlight and a still one leaves it to
// the keys; clicks and taps confirm what they land on; the chapter page and both controls pages are left
// by their on-screen Back.
TEST(MenuScene, MouseAndTouchDriveTheTitleMenu)
{
    GameRun run;
    LogCapture log;
    auto* menu = run.OpenTitle();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(run.Get<game::MenuPointer>("Menu"), nullptr);
    auto* display = run.e->GetSystem<engine::DisplaySystem>();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->GetDisplay().IsCursorVisible()) << "windowed: the pointer shows";

    // Hover moves the highlight; keys move it on and a still mouse does not take it back.
    Hover(run, kTitle + "Settings");
    EXPECT_EQ(menu->currentIndex, 2);
    EXPECT_TRUE(run.Active(kTitle + "Settings/Finger"));
    EXPECT_FALSE(run.Active(kTitle + "Start/Finger"));
    run.Push("downArrow");
    EXPECT_EQ(menu->currentIndex, 3);
    run.e->RunFrames(20);
    EXPECT_EQ(menu->currentIndex, 3);
    EXPECT_EQ(menu->currentMenu, 1);

    // A click opens the chapter page; its Back, shown only there, goes back to the title.
    EXPECT_FALSE(run.Active("Menu/Back"));
    Hover(run, kTitle + "Start");
    Click(run);
    ASSERT_EQ(menu->currentMenu, 4);
    EXPECT_TRUE(run.Active("Menu/Back"));
    EXPECT_EQ(run.Text("Menu/Back/Label"), run.MenuLine(18));
    TapOn(run, "Menu/Back");
    EXPECT_EQ(menu->currentMenu, 4) << "the first release after the menu opened is swallowed";
    TapOn(run, "Menu/Back");
    ASSERT_EQ(menu->currentMenu, 1);
    run.e->RunFrames(1);
    EXPECT_FALSE(run.Active("Menu/Back"));

    // By touch alone (issue 20): swipes move the highlight and a tap anywhere confirms it. Start, the
    // first chapter, then back out with the difficulty page's own Back and the chapter page's on-screen
    // one.
    TapOn(run, kTitle + "Credits");
    ASSERT_EQ(menu->currentMenu, 4) << "the tap confirmed the highlighted Start, not Credits";
    TapOn(run, kChapters + "Chapter 2");
    ASSERT_EQ(menu->currentMenu, 7);
    EXPECT_EQ(game::ManagerScript::instance->nextLevel, 1);
    SwipeTo(run, *menu, "Back");
    TapOn(run, kDifficulty + "Normal");
    ASSERT_EQ(menu->currentMenu, 4);
    TapOn(run, "Menu/Back");
    ASSERT_EQ(menu->currentMenu, 1);

    // Both controls pages are left by touch.
    SwipeTo(run, *menu, "Settings");
    TapOn(run, kTitle + "Start");
    ASSERT_EQ(menu->currentMenu, 2);
    for (const std::string button : {"Keyboard", "Gamepad"})
    {
        SwipeTo(run, *menu, button);
        TapOn(run, kSettings + "Back");
        ASSERT_NE(menu->currentMenu, 2) << button;
        EXPECT_TRUE(run.Active("Menu/Back")) << button;
        TapOn(run, "Menu/Back");
        EXPECT_EQ(menu->currentMenu, 2) << button;
    }
    SwipeTo(run, *menu, "Back");
    TapOn(run, kSettings + "Sound");
    EXPECT_EQ(menu->currentMenu, 1);
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

// A chapter's pause page by mouse and touch: hover and a tap resume, a click on Quit to title goes home.
TEST(PauseMenuTemplate, MouseAndTouchResumeAndQuit)
{
    GameRun run;
    LogCapture log;
    if (!run.e->SceneFile(1).Ok())
    {
        GTEST_SKIP() << "no chapter 1";
    }
    ASSERT_TRUE(run.e->LoadSceneNow(1).Ok());
    run.e->RunSeconds(2.0);
    auto* menu = run.Get<game::MenuScript>("Pause Menu");
    auto* player = run.e->FindObjectOfType<game::PlayerScript>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(player->inputsBlocked) << "the chapter's door has opened";
    const std::string page = "Pause Menu/Page 0/Core/";

    run.Push("escape");
    ASSERT_TRUE(player->inMenu);
    Hover(run, page + "Quit");
    EXPECT_TRUE(run.Active(page + "Quit/Finger"));
    EXPECT_FALSE(run.Active(page + "Resume/Finger"));
    // From issue 20: the first release after the page opened is swallowed, so a tap right after the
    // pause cannot resume by accident; the next tap confirms the highlighted button wherever it lands.
    TapOn(run, page + "Resume");
    EXPECT_TRUE(player->inMenu);
    EXPECT_DOUBLE_EQ(run.e->time.timeScale, 0.0);
    Hover(run, page + "Resume");
    ASSERT_TRUE(run.Active(page + "Resume/Finger"));
    TapOn(run, page + "Quit");
    EXPECT_FALSE(player->inMenu) << "the tap confirmed the highlighted Resume";
    EXPECT_DOUBLE_EQ(run.e->time.timeScale, 1.0);

    run.Push("escape");
    ASSERT_TRUE(player->inMenu);
    EXPECT_TRUE(run.Active(page + "Resume/Finger")) << "a still mouse leaves the opening highlight alone";
    Hover(run, page + "Quit");
    Click(run);
    EXPECT_TRUE(game::ManagerScript::instance->mainMenu);
    run.e->RunSeconds(2.0);
    EXPECT_EQ(run.e->GetActiveScene(), 0);
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

// A chapter's pause menu as a chapter places it: Escape pauses and resumes; Quit to title closes the door
// and the title menu loads, its page 1 open.
TEST(PauseMenuTemplate, PausesResumesAndQuitsToTitle)
{
    GameRun run;
    LogCapture log;
    const char* level = R"({"format": "repairshift-scene", "version": 1, "objects": [
        {"name": "Manager", "template": "manager", "components": [{"type": "ManagerScript", "mainMenu": false}]},
        {"name": "Input", "components": [{"type": "PlayerInput", "actions": "input/player", "defaultMap": "Player"},
                                         {"type": "InputScript"}]},
        {"name": "Player", "components": [{"type": "PlayerScript"}]},
        {"name": "Confirm", "template": "level_confirm",
         "components": [{"type": "InteractionScript", "player": "@Player:PlayerScript",
                         "menu": "@Pause Menu:MenuScript"}]},
        {"name": "Touch Controls"},
        {"name": "Pause Menu", "template": "pause_menu",
         "components": [{"type": "MenuScript", "player": "@Player:PlayerScript", "tranScript": "@Door:TransitionScript",
                         "inputActions": "@Input:PlayerInput", "mobileControls": "@Touch Controls"}]},
        {"name": "Door", "template": "level_door",
         "components": [{"type": "TransitionScript", "playerScript": "@Player:PlayerScript"}]}
    ]})";
    engine::SceneLoader loader(*run.e);
    auto objects = loader.LoadScene(engine::Json::parse(level), "pause-test");
    ASSERT_TRUE(objects.Ok()) << objects.GetError().Message();
    run.e->Adopt(std::move(objects.Value()));
    run.e->RunFrames(3);
    auto* menu = run.Get<game::MenuScript>("Pause Menu");
    auto* player = run.Get<game::PlayerScript>("Player");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(player->inMenu);
    ASSERT_FALSE(player->inputsBlocked);
    EXPECT_FALSE(run.Active("Pause Menu/Page 0/Core"));

    run.Push("escape");
    EXPECT_TRUE(player->inMenu);
    EXPECT_DOUBLE_EQ(run.e->time.timeScale, 0.0);
    EXPECT_TRUE(run.Active("Pause Menu/Page 0/Core"));
    EXPECT_FALSE(run.Active("Touch Controls"));
    EXPECT_EQ(run.Text("Pause Menu/Bar/Title"), run.MenuLine(8));
    EXPECT_EQ(run.Text("Pause Menu/Page 0/Core/Resume/Label"), run.MenuLine(9));
    EXPECT_EQ(run.Text("Pause Menu/Page 0/Core/Quit/Label"), run.MenuLine(10));
    EXPECT_TRUE(run.Active("Pause Menu/Page 0/Core/Resume/Finger"));
    EXPECT_EQ(run.Text("Pause Menu/Page 0/Core/How"), run.MenuLine(88));

    // Resume by its button.
    run.Push("space");
    EXPECT_FALSE(player->inMenu);
    EXPECT_DOUBLE_EQ(run.e->time.timeScale, 1.0);
    EXPECT_TRUE(run.Active("Touch Controls"));
    EXPECT_FALSE(run.Active("Pause Menu/Bar"));

    // Pause again: the sound volume steps while paused, then down past the music to Quit to title.
    run.Push("escape");
    run.Push("downArrow");
    EXPECT_TRUE(run.Active("Pause Menu/Page 0/Core/Sound/Finger"));
    float before = run.e->GetSystem<engine::PreferencesSystem>()->Store().GetFloat("sfxVolume", 7.0f);
    run.Push("rightArrow");
    EXPECT_FLOAT_EQ(run.e->GetSystem<engine::PreferencesSystem>()->Store().GetFloat("sfxVolume", 7.0f),
                    before + 1.0f);
    run.Push("downArrow");
    run.Push("downArrow");
    EXPECT_TRUE(run.Active("Pause Menu/Page 0/Core/Quit/Finger"));
    run.Push("space");
    EXPECT_TRUE(game::ManagerScript::instance->mainMenu);
    EXPECT_TRUE(player->inputsBlocked);
    run.e->RunSeconds(1.5);
    EXPECT_EQ(run.e->GetActiveScene(), 0);
    run.e->RunFrames(3);
    auto* title = run.Get<game::MenuScript>("Menu");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->currentMenu, 1);
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

// After the last chapter the manager opens page 6: its one button starts the scene that follows the last
// chapter, and the hidden sequence there opens everything.
TEST(MenuScene, AfterTheLastChapterTheLightsStayOn)
{
    GameRun run;
    LogCapture log;
    ASSERT_TRUE(run.e->LoadSceneNow(0).Ok());
    run.e->RunFrames(3);
    // What completing chapter 13 leaves behind, then the reload into the menu.
    game::ManagerScript* manager = game::ManagerScript::instance;
    manager->mainMenu = true;
    manager->subMenu = 6;
    manager->nextLevel = 14;
    auto* menu = run.OpenTitle();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->currentMenu, 6);
    // Not the first door of the run: it opens before the menu takes input.
    EXPECT_TRUE(run.Get<game::PlayerScript>("Player")->inputsBlocked);
    run.e->RunSeconds(1.2);
    ASSERT_FALSE(run.Get<game::PlayerScript>("Player")->inputsBlocked);
    EXPECT_EQ(run.Text("Menu/Bar/Title"), run.MenuLine(60));
    EXPECT_EQ(run.Text("Menu/Page 6/Core/Credits/Label"), run.MenuLine(74));
    EXPECT_TRUE(run.Active("Menu/Page 6/Core/Credits/Finger"));
    EXPECT_FALSE(run.Active("Menu/Page 6/Core/Penta"));

    // Directions here never move the highlight; the whole sequence shows the mark and opens everything.
    const std::vector<std::string> keys{"upArrow",   "upArrow",   "leftArrow", "rightArrow",
                                        "downArrow", "downArrow", "leftArrow", "rightArrow",
                                        "upArrow",   "downArrow", "leftArrow", "leftArrow"};
    ASSERT_EQ(keys.size(), menu->cheatsheet.size());
    for (const auto& k : keys)
    {
        run.Push(k);
    }
    EXPECT_TRUE(run.Active("Menu/Page 6/Core/Penta"));
    EXPECT_EQ(run.Prefs().GetInt("lvl", 0), 13);
    EXPECT_EQ(menu->currentIndex, 0);
    EXPECT_TRUE(log.lines.empty()) << log.All();

    run.Push("space");
    EXPECT_TRUE(run.Get<game::PlayerScript>("Player")->inputsBlocked);
    EXPECT_FALSE(manager->mainMenu);
    EXPECT_EQ(manager->nextLevel, 14);
    auto* door = run.Get<engine::Animator>("Door Canvas/Door");
    ASSERT_NE(door, nullptr);
    run.e->RunSeconds(2.0);
    EXPECT_TRUE(door->IsInState("Closing")) << door->GetCurrentStateName();
}

} // namespace app
