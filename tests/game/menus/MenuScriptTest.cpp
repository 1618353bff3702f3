// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/MenuScript.h"

#include <gtest/gtest.h>

#include "game/menus/MenuFixture.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"

namespace game::test
{
namespace
{
// Drives a menu scene through scripted key paths and checks the menu's state after the frames have
// run. A test builds a scene, adds pages, buttons and stored preferences, and then calls Begin.
// PauseScene calls Begin in its own constructor, while TitleScene leaves that to the test, so
// start-up values can still be set. Input goes in through Push, Press, Tap or a touch. Results are
// read from the menu's current page and index, the probe buttons' records, the manager, the clock
// and the sounds played.
constexpr const char* kDown = "<Keyboard>/s";
constexpr const char* kUp = "<Keyboard>/w";
constexpr const char* kLeft = "<Keyboard>/a";
constexpr const char* kRight = "<Keyboard>/d";
constexpr const char* kCancel = "<Keyboard>/escape";
constexpr const char* kSecondary = "<Keyboard>/leftShift";

// Letters other than u, d and l fall through to the right key, so the hidden-sequence test first
// asserts that each entry is one of the four letters.
const char* PathOf(const std::string& dir)
{
    return dir == "u" ? kUp : dir == "d" ? kDown : dir == "l" ? kLeft : kRight;
}

/// A level scene with a pause page of `buttons` probe buttons.
struct PauseScene : MenuScene
{
    // The buttons go onto page 0 before Begin, and `probes` keeps them in page order, so probes[i]
    // is the button at highlight index i. The pointers are borrowed from the scene and last no
    // longer than it does.
    explicit PauseScene(int buttons = 3) : MenuScene(false)
    {
        for (int i = 0; i < buttons; ++i)
        {
            probes.push_back(&AddButton(0));
        }
        Begin();
    }
    std::vector<ProbeButton*> probes;
};
} // namespace

TEST(MenuScript, HeldDirectionMovesTheHighlightOncePerPush)
{
    PauseScene s;
    s.Push(kCancel);
    ASSERT_TRUE(s.player->inMenu);
    EXPECT_EQ(s.menu->currentIndex, 0);
    EXPECT_TRUE(s.probes[0]->highlighted);
    // Clears what opening the page played, so the hover count below covers just the one move.
    s.ClearPools();

    // Press leaves the key down through all ten frames. A menu that moved on every frame with the
    // key held would end far from index 1 and play more than one hover sound.
    ASSERT_TRUE(s.scripted->Press(kDown).Ok());
    s.Frames(10);
    EXPECT_EQ(s.menu->currentIndex, 1) << "a held direction moves once";
    EXPECT_EQ(s.PausedPlays("hover0"), 1);
    EXPECT_FALSE(s.probes[0]->highlighted);
    EXPECT_TRUE(s.probes[0]->lastMoveOut) << "the player moved the highlight away";
    EXPECT_TRUE(s.probes[1]->highlighted);
    ASSERT_TRUE(s.scripted->Release(kDown).Ok());
    // The menu needs a frame with the key up before the next Push can count as a new one.
    s.Frames(1);
    // With three buttons the pushes run 1 to 2, then 2 to 0 over the end, then Up from 0 to 2.
    s.Push(kDown);
    EXPECT_EQ(s.menu->currentIndex, 2);
    s.Push(kDown);
    EXPECT_EQ(s.menu->currentIndex, 0) << "wraps at the end of the page";
    s.Push(kUp);
    EXPECT_EQ(s.menu->currentIndex, 2) << "wraps below the first button";

    // On an ordinary page Right records true and Left false on the highlighted button, here index
    // 2, and the index stays where it is.
    s.Push(kRight);
    s.Push(kLeft);
    EXPECT_EQ(s.probes[2]->switches, (std::vector<bool>{true, false})) << "left and right change the value";
    EXPECT_EQ(s.menu->currentIndex, 2);
}

TEST(MenuScript, UnusualNavigationMovesWithLeftAndRight)
{
    MenuScene s(false);
    // The flag hands Left and Right to the highlight, so the button gets no value change. The
    // empty `switches` at the end proves the push was not used for both.
    s.AddPage(0).unusualNavigation = true;
    ProbeButton& a = s.AddButton(0);
    s.AddButton(0);
    s.Begin();
    s.Push(kCancel);
    s.Push(kRight);
    EXPECT_EQ(s.menu->currentIndex, 1);
    s.Push(kLeft);
    EXPECT_EQ(s.menu->currentIndex, 0);
    EXPECT_TRUE(a.switches.empty());
}

TEST(MenuScript, SingleButtonPageKeepsItsHighlightSilently)
{
    // With one button, wrapping in either direction lands on the button already highlighted. This
    // must not count as a move: no hover sound, and the highlight stays on.
    PauseScene s(1);
    s.Push(kCancel);
    s.ClearPools();
    s.Push(kDown);
    s.Push(kUp);
    EXPECT_EQ(s.menu->currentIndex, 0);
    EXPECT_TRUE(s.probes[0]->highlighted);
    EXPECT_EQ(s.PausedPlays("hover0"), 0);
}

TEST(MenuScript, PauseFreezesTimeAndSoundsUntilClosed)
{
    PauseScene s;
    // A sound has to be playing before the pause, or the paused and resumed checks would have
    // nothing to act on.
    engine::AudioSource* shot = s.manager->PlayShortSound(s.Clip("footstep"), false);
    ASSERT_NE(shot, nullptr);
    s.Frames();
    ASSERT_TRUE(shot->IsPlaying());

    s.Push(kCancel);
    EXPECT_TRUE(s.player->inMenu);
    EXPECT_EQ(s.engine->time.timeScale, 0.0);
    EXPECT_TRUE(shot->IsPaused());
    EXPECT_FALSE(s.mobileControls->activeSelf()) << "on-screen controls hide while paused";
    EXPECT_TRUE(s.menu->submenuArray[0]->submenuCore->activeSelf());
    EXPECT_EQ(s.PausedPlays("menuOpen"), 1);
    InputScript* layer = InputScript::instance.Get();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->blockTouch) << "the touch that opened the menu gives no confirm";

    // Game time stands still while the page is open.
    const double before = s.engine->time.time;
    // Frames go on running while paused, which is how the menu can still read the push that closes
    // it. Only the game clock has to stand still.
    s.Frames(30);
    EXPECT_EQ(s.engine->time.time, before);

    s.Push(kCancel);
    EXPECT_FALSE(s.player->inMenu);
    EXPECT_EQ(s.engine->time.timeScale, 1.0);
    EXPECT_FALSE(shot->IsPaused());
    EXPECT_TRUE(shot->IsPlaying());
    EXPECT_TRUE(s.mobileControls->activeSelf());
    EXPECT_FALSE(s.menu->submenuArray[0]->submenuCore->activeSelf());
    EXPECT_FALSE(s.probes[0]->highlighted);
    EXPECT_EQ(s.PausedPlays("menuBack"), 1);

    // Secondary closes it too; a direction held while closing moves nothing on the hidden page.
    s.Push(kCancel);
    // Down and Secondary are both pressed before the next frame runs, so the menu meets them
    // together. Closing has to win: if the direction were handled as well, index 1 would be
    // highlighted on a page that is no longer shown.
    ASSERT_TRUE(s.scripted->Press(kDown).Ok());
    ASSERT_TRUE(s.scripted->Press(kSecondary).Ok());
    s.Frames();
    s.scripted->ReleaseAll();
    s.Frames();
    EXPECT_FALSE(s.player->inMenu);
    EXPECT_EQ(s.menu->currentIndex, 0);
    EXPECT_FALSE(s.probes[1]->highlighted);
}

TEST(MenuScript, BlockedPlayerGetsNoMenuAndNoConfirm)
{
    PauseScene s;
    s.player->inputsBlocked = true;
    s.Push(kCancel);
    EXPECT_FALSE(s.player->inMenu);
    s.player->inputsBlocked = false;
    s.Push(kCancel);
    s.player->inputsBlocked = true;
    // InputConfirm is called directly rather than through a key, so the check on inputsBlocked has
    // to hold inside the call itself. The page is already open here, which separates this from the
    // blocked opening above.
    s.menu->InputConfirm();
    EXPECT_EQ(s.probes[0]->confirms, 0);
    s.player->inputsBlocked = false;
    s.menu->InputConfirm();
    EXPECT_EQ(s.probes[0]->confirms, 1);
}

/// The main menu: a title page of four buttons (button 1 is the gallery entry), a shared page 2 and the
/// pages the tests switch to.
struct TitleScene : MenuScene
{
    // The gallery preference is stored before Begin because the menu takes galleryUnlocked from it
    // at start. Begin is left to the test, which may still add pages or set manager values.
    explicit TitleScene(bool gallery) : MenuScene(true)
    {
        if (gallery)
        {
            prefs->SetInt("gallery", 1);
        }
        for (int i = 0; i < 4; ++i)
        {
            title.push_back(&AddButton(1));
        }
        // Page 2 is created with parent 0, yet the start test expects parentMenu 1 after Begin: in
        // the main menu the shared page has to lead back to the title page.
        AddPage(2, 0);
        AddButton(2);
        AddPage(1).bar = true;
        AddPage(1).barName = 2;
        AddPage(1).barColor = {0.2f, 0.3f, 0.4f, 1.0f};
    }
    std::vector<ProbeButton*> title;
};

TEST(MenuScript, MainMenuStartOpensTheTitlePage)
{
    TitleScene s(false);
    // A value other than 0 makes the reset visible: after Begin nextLevel must be 0, since no
    // level is chosen on the title page.
    s.manager->nextLevel = 5;
    s.manager->musicCredit = "Music: Vardolen - Night Hum";
    s.Begin();
    EXPECT_TRUE(s.player->inMenu);
    EXPECT_EQ(s.menu->currentMenu, 1);
    EXPECT_FALSE(s.manager->mainMenu);
    EXPECT_TRUE(s.manager->introReady);
    EXPECT_EQ(s.manager->nextLevel, 0);
    EXPECT_EQ(s.menu->submenuArray[2]->parentMenu, 1);
    EXPECT_FALSE(s.menu->galleryUnlocked);
    EXPECT_TRUE(s.bar->activeSelf());
    EXPECT_EQ(s.barText->text, ManagerScript::Line(s.manager->menuTxt, 2));
    EXPECT_EQ(s.menu->barImage->color, (engine::Color{0.2f, 0.3f, 0.4f, 1.0f}));
    EXPECT_TRUE(s.title[0]->highlighted);

    // Cancel and Secondary do nothing on the title page but sound.
    s.ClearPools();
    // The title page has nowhere to go back to, so the two pushes leave page 1 open and add one
    // menuBack sound each, which gives the count of 2.
    s.Push(kSecondary);
    s.Push(kCancel);
    EXPECT_TRUE(s.player->inMenu);
    EXPECT_EQ(s.menu->currentMenu, 1);
    EXPECT_EQ(s.PausedPlays("menuBack"), 2);
}

TEST(MenuScript, LockedGallerySkipsItsEntry)
{
    struct Case
    {
        bool gallery;
        int fromTwoUp;
    };
    // With the gallery locked, index 1 is passed over in both directions: Down from 0 gives 2, and
    // Up from 2 gives 0. Unlocked, both pushes stop at 1.
    for (Case c : {Case{false, 0}, Case{true, 1}})
    {
        TitleScene s(c.gallery);
        s.Begin();
        EXPECT_EQ(s.menu->galleryUnlocked, c.gallery);
        s.Push(kDown);
        EXPECT_EQ(s.menu->currentIndex, c.gallery ? 1 : 2) << "gallery " << c.gallery;
        // Sets the index by hand so the Up push starts from 2 in both cases, wherever the Down
        // push ended.
        s.menu->currentIndex = 2;
        s.Push(kUp);
        EXPECT_EQ(s.menu->currentIndex, c.fromTwoUp) << "gallery " << c.gallery;
    }
}

TEST(MenuScript, SubMenuRequestOpensThatPageOnceAtStart)
{
    TitleScene s(false);
    // The request is used up at start: page 4 opens, and subMenu is back at 1 afterwards, so a
    // later start would open the title page.
    s.manager->subMenu = 4;
    s.manager->nextLevel = 0;
    SubmenuScript& chapters = s.AddPage(4);
    chapters.chapterSelect = true;
    // Five buttons against a stored level of 3 leave two locked chapters. maxIndex becomes 3, the
    // highlight starts at index 2, and Down from there wraps to 0 instead of reaching index 3.
    for (int i = 0; i < 5; ++i)
    {
        s.AddButton(4);
    }
    s.prefs->SetInt("lvl", 3);
    s.Begin();
    EXPECT_EQ(s.menu->currentMenu, 4);
    EXPECT_EQ(s.manager->subMenu, 1);
    EXPECT_EQ(chapters.maxIndex, 3);
    EXPECT_EQ(s.menu->currentIndex, 2) << "no chosen level: the last unlocked chapter";
    s.Push(kDown);
    EXPECT_EQ(s.menu->currentIndex, 0) << "the highlight visits only unlocked chapters";

    // Back to the title page clears the chosen level.
    s.manager->nextLevel = 2;
    s.Push(kCancel);
    EXPECT_EQ(s.menu->currentMenu, 1);
    EXPECT_EQ(s.manager->nextLevel, 0);
    EXPECT_FALSE(s.menu->submenuArray[4]->submenuCore->activeSelf());
    EXPECT_TRUE(s.menu->submenuArray[1]->submenuCore->activeSelf());
}

TEST(MenuScript, DifficultyPageHighlightsTheStoredModeAndShowsTheChapter)
{
    TitleScene s(false);
    for (int i = 0; i < 3; ++i)
    {
        s.AddButton(7);
    }
    s.menu->chapterImage = &s.engine->CreateObject("Picture").AddComponent<engine::UIImage>();
    engine::Sprite one;
    one.name = "one";
    engine::Sprite two;
    two.name = "two";
    // The picture follows nextLevel counted from 1: level 2 shows the second entry and level 1 the
    // first.
    s.menu->chapterImageArray = {{"one", &one}, {"two", &two}};
    s.Begin();
    s.manager->nextLevel = 2;
    s.menu->MenuSwitch(7);
    EXPECT_EQ(s.menu->currentIndex, 1) << "a mode never stored highlights index 1";
    EXPECT_EQ(s.menu->chapterImage->sprite.sprite, &two);
    s.prefs->SetInt("mode", 2);
    s.menu->MenuSwitch(1);
    // Set after the switch to page 1, because returning to the title page clears nextLevel. Set
    // any earlier, the choice could be lost before page 7 reads it.
    s.manager->nextLevel = 1;
    s.menu->MenuSwitch(7);
    EXPECT_EQ(s.menu->currentIndex, 2);
    EXPECT_EQ(s.menu->chapterImage->sprite.sprite, &one);
}

TEST(MenuScript, HiddenSequenceRestartsOnAWrongPush)
{
    TitleScene s(false);
    // Two buttons give the highlight somewhere to move, so the final check that the index is still
    // 0 means something.
    s.AddButton(6);
    s.AddButton(6);
    engine::GameObject& penta = s.engine->CreateObject("Penta");
    penta.SetActive(false);
    s.menu->pentaObject = &penta;
    s.Begin();
    s.menu->MenuSwitch(6);
    // The sequence is read from the menu and copied, so the test holds for whatever order the menu
    // has. Only its length and letters are fixed.
    const std::vector<std::string> seq = s.menu->cheatsheet;
    ASSERT_EQ(seq.size(), 12u);
    for (const std::string& d : seq)
    {
        ASSERT_TRUE(d == "u" || d == "d" || d == "l" || d == "r");
    }
    // A wrong direction restarts the count at 0, or at 1 when it is the sequence's first entry.
    std::string wrongFirst;
    std::string wrongOther;
    for (const char* d : {"u", "d", "l", "r"})
    {
        // Picks wrong answers for the fifth push. If seq[0] is "u" and seq[4] is "l", wrongFirst
        // becomes "u" and wrongOther ends as "r", the last letter that fits. If seq[0] equals
        // seq[4], no wrong push can also be a first entry, and wrongFirst stays empty.
        if (d != seq[4] && d == seq[0])
        {
            wrongFirst = d;
        }
        if (d != seq[4] && d != seq[0])
        {
            wrongOther = d;
        }
    }
    // Four correct pushes bring the count to 4, so seq[4] is the entry expected next and the
    // chosen letters are wrong there.
    for (int i = 0; i < 4; ++i)
    {
        s.Push(PathOf(seq[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(s.menu->currentCheat, 4);
    ASSERT_FALSE(wrongOther.empty());
    s.Push(PathOf(wrongOther));
    EXPECT_EQ(s.menu->currentCheat, 0);
    if (!wrongFirst.empty())
    {
        for (int i = 0; i < 4; ++i)
        {
            s.Push(PathOf(seq[static_cast<std::size_t>(i)]));
        }
        s.Push(PathOf(wrongFirst));
        EXPECT_EQ(s.menu->currentCheat, 1);
    }
    // The count is 0 or 1 at this point, depending on whether the wrongFirst branch ran, so it is
    // set by hand before the full run.
    s.menu->currentCheat = 0;
    for (const std::string& d : seq)
    {
        // Checked before each push, so the object must still be hidden after eleven correct
        // entries and appear with the twelfth.
        EXPECT_FALSE(penta.activeSelf());
        s.Push(PathOf(d));
    }
    EXPECT_EQ(s.menu->currentCheat, 12);
    EXPECT_TRUE(penta.activeSelf());
    EXPECT_TRUE(s.menu->galleryUnlocked);
    EXPECT_EQ(s.prefs->GetInt("gallery"), 1);
    EXPECT_EQ(s.prefs->GetInt("beel"), 1);
    EXPECT_EQ(s.prefs->GetInt("lvl"), 13);
    EXPECT_EQ(s.menu->currentIndex, 0) << "directions on page 6 never move the highlight";
    // Once complete, the next push starts a fresh attempt.
    s.Push(PathOf(seq[0]));
    EXPECT_EQ(s.menu->currentCheat, 1);
}

namespace
{
/// The saved form of one override: Primary's first binding read from `path`.
std::string Override(MenuScene& s, const std::string& path)
{
    engine::InputAction* primary = s.playerInput->GetActions()->TryFindAction("Primary");
    EXPECT_NE(primary, nullptr);
    // The id is taken from the live binding, since a stored override is matched to its binding by
    // id.
    engine::Json j = {{"bindings", engine::Json::array({{{"action", "Player/Primary"},
                                                         {"id", primary->GetBinding(0).id},
                                                         {"path", path},
                                                         {"interactions", ""},
                                                         {"processors", ""}}})}};
    return j.dump();
}
} // namespace

TEST(MenuScript, StoredRebindsApplyAtStartAndAResetClearsThem)
{
    {
        MenuScene s(false);
        s.AddButton(0);
        s.prefs->SetString("rebinds", Override(s, "<Keyboard>/x"));
        s.Begin();
        engine::InputAction* primary = s.playerInput->GetActions()->TryFindAction("Primary");
        EXPECT_EQ(primary->GetBinding(0).GetEffectivePath(), "<Keyboard>/x");
    }
    {
        MenuScene s(false);
        s.AddButton(0);
        s.manager->resetableInput = true;
        s.prefs->SetString("rebinds", Override(s, "<Keyboard>/x"));
        s.Begin();
        EXPECT_FALSE(s.manager->resetableInput);
        // A reset does not leave the old text in the preferences. It stores the action set's own
        // saved form, which now has an empty list of bindings, so the next start has no override
        // to apply.
        const std::string stored = s.prefs->GetString("rebinds");
        EXPECT_EQ(stored, s.playerInput->GetActions()->SaveBindingOverridesAsJson());
        auto j = engine::Json::parse(stored);
        EXPECT_TRUE(j["bindings"].empty()) << stored;
        engine::InputAction* primary = s.playerInput->GetActions()->TryFindAction("Primary");
        EXPECT_FALSE(primary->GetBinding(0).HasOverride());
    }
}

// From issue 12: a number beyond a double in the stored bindings threw out of the menu's start and left
// the title menu deaf. Bad stored bindings are set aside and the shipped controls stay.
TEST(MenuScript, BadStoredRebindsAreSetAsideAndTheMenuStillOpens)
{
    // Three ways to be unreadable: sound structure around a number above the largest double (about
    // 1.8e308), text that breaks off in the middle, and a bare out-of-range number where an object
    // is expected.
    for (const std::string& bad :
         {std::string(R"({"bindings": [{"action": "Player/Primary", "id": 1e309}]})"),
          std::string("{\"bindings\": ["), std::string("-1e999")})
    {
        TitleScene s(false);
        s.prefs->SetString("rebinds", bad);
        s.Begin();
        engine::InputAction* primary = s.playerInput->GetActions()->TryFindAction("Primary");
        EXPECT_FALSE(primary->GetBinding(0).HasOverride()) << bad;
        EXPECT_EQ(s.prefs->GetString("rebinds"), "") << bad;
        // The rejected text is kept unchanged under a second key, while "rebinds" itself no longer
        // holds it and so cannot trip the next start.
        EXPECT_EQ(s.prefs->GetString("rebinds.bad"), bad);
        EXPECT_EQ(s.menu->currentMenu, 1) << "the title page opened: " << bad;
        EXPECT_TRUE(s.manager->introReady) << bad;
    }
}

TEST(MenuScript, ResetControlsRemovesOnlyThePageControlGroup)
{
    TitleScene s(false);
    SubmenuScript& keys = s.AddPage(3);
    keys.inputMenu = true;
    // The name must equal the binding group, because ResetControls clears the group named by the
    // page that is open. That is why the test switches to page 3 before calling it.
    keys.controlName = "Keyboard";
    s.AddButton(3);
    s.Begin();
    engine::InputActionAsset* set = s.playerInput->GetActions();
    engine::InputAction* primary = set->TryFindAction("Primary");
    int keyIndex = -1;
    int padIndex = -1;
    for (int i = 0; i < primary->GetBindingCount(); ++i)
    {
        const std::string& p = primary->GetBinding(i).path;
        // rfind with position 0 tests for a prefix. The index stays at -1 until a match is found,
        // so the first matching binding is kept, and the asserts after the loop stop the test
        // before a -1 could be used as an index.
        if (keyIndex < 0 && p.rfind("<Keyboard>", 0) == 0 && primary->GetBinding(i).InGroup("Keyboard"))
        {
            keyIndex = i;
        }
        if (padIndex < 0 && p.rfind("<Gamepad>", 0) == 0 && primary->GetBinding(i).InGroup("Gamepad"))
        {
            padIndex = i;
        }
    }
    ASSERT_GE(keyIndex, 0);
    ASSERT_GE(padIndex, 0);
    ASSERT_TRUE(primary->ApplyBindingOverride(keyIndex, "<Keyboard>/x").Ok());
    ASSERT_TRUE(primary->ApplyBindingOverride(padIndex, "<Gamepad>/buttonNorth").Ok());
    s.menu->MenuSwitch(3);
    s.menu->ResetControls();
    EXPECT_FALSE(primary->GetBinding(keyIndex).HasOverride());
    EXPECT_TRUE(primary->GetBinding(padIndex).HasOverride());
}

TEST(MenuScript, LoadLevelWaitsThenClosesTheDoor)
{
    {
        MenuScene s(false);
        s.AddButton(0);
        s.Begin();
        // At 60 frames a second, 100 frames are 1.667 s, just short of the 1.7 s wait, and 103
        // frames are 1.717 s, just past it. Input is blocked from the call on, not from the door
        // sound.
        s.menu->NextLevel(1.7f);
        EXPECT_TRUE(s.player->inputsBlocked);
        s.Frames(100);
        EXPECT_EQ(s.LongPlays("doorClose"), 0) << "1.67 s of game time";
        s.Frames(3);
        EXPECT_EQ(s.LongPlays("doorClose"), 1);
    }
    {
        // With game time frozen a zero wait still ends at the next frame.
        MenuScene s(false);
        s.AddButton(0);
        s.Begin();
        s.Push(kCancel);
        ASSERT_EQ(s.engine->time.timeScale, 0.0);
        // The wait runs on game time, which is stopped here. A zero wait has to end without the
        // clock moving, but at the next frame and not inside the call.
        s.menu->NextLevel(0.0f);
        EXPECT_EQ(s.LongPlays("doorClose"), 0);
        s.Frames(1);
        EXPECT_EQ(s.LongPlays("doorClose"), 1);
    }
}

TEST(MenuScript, TouchReleaseClearsTheBlock)
{
    PauseScene s;
    s.Push(kCancel);
    InputScript* layer = InputScript::instance.Get();
    ASSERT_TRUE(layer->blockTouch);
    // Blocking the player after the page has opened checks that clearing blockTouch does not
    // depend on the player being allowed to act. Otherwise the block would outlast the touch.
    s.player->inputsBlocked = true;
    s.scripted->TouchDown({100.0f, 100.0f});
    s.Frames(10);
    EXPECT_TRUE(layer->blockTouch);
    s.scripted->TouchUp();
    s.Frames(1);
    EXPECT_FALSE(layer->blockTouch) << "cleared on release even while input is blocked";
    EXPECT_FALSE(layer->touchConfirm) << "the blocked release gave no tap";
}

// From issue 20: the music credit stayed on screen after the pause page closed.
TEST(MenuScript, MusicCreditShowsOnlyWithTheBar)
{
    PauseScene s;
    s.menu->musicCredit = &s.engine->CreateObject("Credit").AddComponent<engine::TextLabel>();
    // Set after Begin but before the page opens, which is when the bar and the credit are shown.
    s.menu->submenuArray[0]->bar = true;
    s.manager->musicCredit = "Music: Someone - Something";
    s.Push(kCancel);
    EXPECT_EQ(s.menu->musicCredit->text, "Music: Someone - Something");
    s.Push(kCancel);
    ASSERT_FALSE(s.player->inMenu);
    EXPECT_EQ(s.menu->musicCredit->text, "");
}

// From issue 20: leaving a page for the one above it highlighted that page's first button, so Settings
// and back put the player on "Start shift".
TEST(MenuScript, GoingBackHighlightsTheButtonThatLedAway)
{
    MenuScene s(true);
    for (int i = 0; i < 5; ++i)
    {
        s.AddButton(1);
    }
    // Created without a parent, page 2 goes back to page 1 in the main menu, while page 3 names
    // page 2. The test can so step back through two levels, each with its own remembered button.
    s.AddPage(2);
    s.AddButton(2);
    s.AddButton(2);
    s.AddPage(3, 2);
    s.AddButton(3);
    s.Begin();
    s.Push(kDown); // the gallery is locked: Settings, at index 2
    ASSERT_EQ(s.menu->currentIndex, 2);
    s.menu->MenuSwitch(2);
    EXPECT_EQ(s.menu->currentIndex, 0) << "a page opened forward starts on its first button";
    // Moves page 2 to index 1 before page 3 opens, so a return to the first button would be told
    // apart from a return to the right one.
    s.Push(kDown);
    s.menu->MenuSwitch(3);
    s.Push(kCancel);
    EXPECT_EQ(s.menu->currentMenu, 2);
    EXPECT_EQ(s.menu->currentIndex, 1) << "back on the button that opened page 3";
    s.Push(kSecondary);
    EXPECT_EQ(s.menu->currentMenu, 1);
    EXPECT_EQ(s.menu->currentIndex, 2) << "back on Settings";
    s.menu->MenuSwitch(2);
    EXPECT_EQ(s.menu->currentIndex, 0) << "forward again: the first button";
}

// From issue 20: eight quick taps of Right (each down and up between two frames) moved a volume three
// steps.
TEST(MenuScript, EveryQuickTapOfADirectionCounts)
{
    PauseScene s;
    s.Push(kCancel);
    for (int i = 0; i < 8; ++i)
    {
        // Each tap goes down and up before a frame runs, so the menu cannot find the key held. It
        // has to count the press itself, giving eight values of true for eight taps.
        ASSERT_TRUE(s.scripted->Tap(kRight).Ok());
        s.Frames(2);
    }
    EXPECT_EQ(s.probes[0]->switches, std::vector<bool>(8, true));
}

// From issue 20: the countdown ran on while the window was in the background.
TEST(MenuScript, ChapterPausesWhenTheWindowGoesToTheBackground)
{
    PauseScene s;
    s.display->SetInBackground(true);
    s.Frames();
    EXPECT_TRUE(s.player->inMenu);
    EXPECT_EQ(s.menu->currentMenu, 0);
    EXPECT_EQ(s.engine->time.timeScale, 0.0);
    s.display->SetInBackground(false);
    s.Frames(3);
    EXPECT_TRUE(s.player->inMenu) << "coming back leaves the pause page open";
    s.Push(kCancel);
    EXPECT_FALSE(s.player->inMenu);

    // A blocked player is paused once play resumes, if the window is still in the background.
    s.player->inputsBlocked = true;
    s.display->SetInBackground(true);
    s.Frames(3);
    EXPECT_FALSE(s.player->inMenu);
    s.player->inputsBlocked = false;
    // The window went to the background three frames earlier, so no new change happens here. The
    // menu must look at the current state, not just at the moment it changes.
    s.Frames();
    EXPECT_TRUE(s.player->inMenu);
    s.display->SetInBackground(false);
    s.Push(kCancel);

    // The setting to keep playing.
    s.prefs->SetInt(MenuScript::kBackgroundPlayKey, 1);
    s.display->SetInBackground(true);
    s.Frames(3);
    EXPECT_FALSE(s.player->inMenu);
    EXPECT_EQ(s.engine->time.timeScale, 1.0);
}

// The title menu never closes: going to the background changes nothing there.
TEST(MenuScript, TitleMenuIgnoresTheBackground)
{
    MenuScene s(true);
    s.AddButton(1);
    s.AddButton(1);
    // A page 0 exists as well, so there is a pause page that could wrongly open over the title
    // page.
    s.AddPage(0);
    s.AddButton(0);
    s.Begin();
    s.display->SetInBackground(true);
    s.Frames(3);
    EXPECT_EQ(s.menu->currentMenu, 1);
}

} // namespace game::test
