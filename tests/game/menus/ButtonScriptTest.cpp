// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/ButtonScript.h"

#include <cmath>

#include <gtest/gtest.h>

#include "game/menus/MenuFixture.h"
#include "menus/ChapterButton.h"
#include "menus/GalleryButton.h"
#include "menus/LoadLevelButton.h"
#include "menus/NextMenuButton.h"
#include "menus/PrefButton.h"
#include "menus/ProgressButton.h"
#include "menus/ResolutionButton.h"
#include "menus/VolumeButton.h"
#include "platform/audio/AudioMixer.h"
#include "platform/display/Display.h"
#include "platform/render/RectTransform.h"
#include "player/InteractionScript.h"

namespace game::test
{

TEST(MenuButtons, VolumeWrapsAndRounds)
{
    // One press: the stored volume on a scale of 0 to 10, the direction, and the value, label and
    // click expected afterwards.
    struct Case
    {
        float stored;
        bool right;
        float expect;
        const char* label;
        bool click;
    };
    // The ends wrap, 10 to 0 and 0 to 10. Stored halves come out whole: 4.5 plus one is 5.5 and
    // gives 6, 2.5 minus one is 1.5 and gives 2. Both rows that land on 0 expect no click.
    const Case cases[] = {
        {10.0f, true, 0.0f, "0%", false}, {0.0f, false, 10.0f, "100%", true},
        {7.0f, true, 8.0f, "80%", true},  {1.0f, false, 0.0f, "0%", false},
        {4.5f, true, 6.0f, "60%", true},  {2.5f, false, 2.0f, "20%", true},
    };
    for (const Case& c : cases)
    {
        MenuScene s(false);
        auto& v = s.AddButton<VolumeButton>(0);
        v.soundType = "sfxVolume";
        // The value has to be stored before the refresh, which is where the button picks it up.
        s.prefs->SetFloat("sfxVolume", c.stored);
        s.Begin();
        v.ButtonRefresh("regular");
        // Drops the sounds played so far, so the count below belongs to the switch alone.
        s.ClearPools();
        v.ButtonSwitch(c.right);
        EXPECT_EQ(v.currentVolume, c.expect) << c.stored << (c.right ? " right" : " left");
        EXPECT_EQ(v.buttonText2->text, c.label);
        EXPECT_EQ(s.prefs->GetFloat("sfxVolume", -1.0f), c.expect);
        EXPECT_EQ(s.PausedPlays("confirm"), c.click ? 1 : 0);
        float db = 0.0f;
        ASSERT_TRUE(s.engine->GetSystem<engine::AudioSystem>()->GetMixer().GetFloat("sfxVolume", db));
        // The mixer takes decibels: 10 gives 0 dB and 8 gives about -1.9 dB. The logarithm of 0
        // has no finite value, so silence is pinned at -80 dB.
        EXPECT_NEAR(db, c.expect == 0.0f ? -80.0f : 20.0f * std::log10(c.expect / 10.0f), 0.01f);
    }
}

TEST(MenuButtons, VolumeDefaultsDifferByKind)
{
    // No volume is stored here, so the labels show the defaults that follow from soundType alone:
    // 5 of 10 for music and 7 of 10 for effects.
    MenuScene s(false);
    auto& music = s.AddButton<VolumeButton>(0);
    music.soundType = "musicVolume";
    auto& sfx = s.AddButton<VolumeButton>(0);
    sfx.soundType = "sfxVolume";
    s.Begin();
    music.ButtonRefresh("simple");
    sfx.ButtonRefresh("simple");
    EXPECT_EQ(music.buttonText2->text, "50%");
    EXPECT_EQ(sfx.buttonText2->text, "70%");
}

TEST(MenuButtons, PreferenceToggleDefaultsOffAndFullScreenSetsTheCursor)
{
    MenuScene s(false);
    auto& pref = s.AddButton<PrefButton>(0);
    pref.pref = "shake";
    // This is the menu text line for off; the line after it, 15, is the one for on.
    pref.button2int = 14;
    auto& full = s.AddButton<PrefButton>(0);
    full.pref = "fullscreen";
    full.button2int = 14;
    s.Begin();
    const auto& m = s.manager->menuTxt;
    pref.ButtonRefresh("regular");
    EXPECT_FALSE(pref.currentState);
    EXPECT_EQ(pref.buttonText2->text, ManagerScript::Line(m, 14)) << "never stored: off";
    pref.ButtonConfirm();
    EXPECT_EQ(pref.buttonText2->text, ManagerScript::Line(m, 15));
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(s.prefs->GetInt("shake", -1), 1);
    // Switching toggles just as confirming does, here from 1 back to 0.
    pref.ButtonSwitch(false);
    EXPECT_EQ(s.prefs->GetInt("shake", -1), 0);

    full.ButtonRefresh("regular");
    EXPECT_FALSE(full.currentState);
    full.ButtonConfirm();
    EXPECT_TRUE(s.display->IsFullScreen());
    // The cursor is the opposite of full screen: hidden on entering, shown again on leaving.
    EXPECT_FALSE(s.display->IsCursorVisible());
    EXPECT_EQ(s.prefs->GetInt("fullscreen", -1), 1);
    full.ButtonConfirm();
    EXPECT_FALSE(s.display->IsFullScreen());
    EXPECT_TRUE(s.display->IsCursorVisible());
    // The state comes from the display, not from the stored key.
    ASSERT_TRUE(s.display->SetFullScreen(true).Ok());
    // The display was changed behind the button's back while the stored key still says 0, so a
    // refresh that read the key would show off.
    full.ButtonRefresh("regular");
    EXPECT_TRUE(full.currentState);
    EXPECT_EQ(full.buttonText2->text, ManagerScript::Line(m, 15));
}

TEST(MenuButtons, ResolutionIsAppliedOnConfirmOrMoveOffOnly)
{
    // The last mode repeats 1920x1080 at 30 Hz. It has to be filtered out, which leaves three
    // sizes to cycle through.
    MenuScene s(false, {{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}, {1920, 1080, 30}});
    auto& res = s.AddButton<ResolutionButton>(0);
    s.AddButton(0);
    s.Begin();
    ASSERT_EQ(s.manager->filteredRes.size(), 3u) << "only the current refresh rate";
    res.ButtonRefresh("simple");
    // A copy is needed, because the label's text changes with each switch below.
    const std::string applied = res.buttonText2->text;
    EXPECT_EQ(applied, "1280x720");
    res.ButtonSwitch(false);
    EXPECT_NE(res.buttonText2->text, applied) << "left from the first wraps to the last";
    const std::string chosen = res.buttonText2->text;
    // Leaving without confirming applies nothing; the next refresh shows the applied mode again.
    res.ButtonHighlight(false, false);
    // The second argument of ButtonHighlight tells a move to another button from simply leaving;
    // without it the choice is dropped.
    EXPECT_EQ(s.display->GetResolution().width, 1280);
    res.ButtonRefresh("simple");
    EXPECT_EQ(res.buttonText2->text, applied);
    // A move off the button applies the shown choice.
    res.ButtonSwitch(false);
    res.ButtonHighlight(false, true);
    EXPECT_EQ(std::to_string(s.display->GetResolution().width) + "x" +
                  std::to_string(s.display->GetResolution().height),
              chosen);
    // The last mode is now applied, so one step right wraps to the first, and the confirm applies
    // it without any move.
    res.ButtonSwitch(true);
    res.ButtonConfirm();
    EXPECT_EQ(s.display->GetResolution().width, 1280);
}

TEST(MenuButtons, ProgressCyclesWithinTheChapters)
{
    struct Case
    {
        int stored;
        bool right;
        int expect;
    };
    // Chapter 13 can be stored but not reached by cycling: right from 12 goes to 1, and left from
    // 1 goes to 12. From a stored 13, right leads to 1 and left to 12.
    for (Case c :
         {Case{12, true, 1}, Case{13, true, 1}, Case{1, false, 12}, Case{13, false, 12}, Case{3, true, 4}})
    {
        MenuScene s(false);
        auto& p = s.AddButton<ProgressButton>(0);
        s.prefs->SetInt("lvl", c.stored);
        s.Begin();
        p.ButtonRefresh("simple");
        EXPECT_EQ(p.buttonText2->text, ManagerScript::Line(s.manager->chapTxt, c.stored - 1));
        p.ButtonSwitch(c.right);
        EXPECT_EQ(s.prefs->GetInt("lvl"), c.expect) << c.stored;
        EXPECT_EQ(p.buttonText2->text, ManagerScript::Line(s.manager->chapTxt, c.expect - 1));
    }
}

TEST(MenuButtons, GalleryPicturesOpenWithHardWins)
{
    MenuScene s(true);
    s.AddButton(1);
    auto& next = s.AddButton<NextMenuButton>(1);
    next.menuScript = s.menu;
    next.nextMenu = 5;
    auto& g = s.AddButton<GalleryButton>(5);
    g.menuScript = s.menu;
    // The vector gets its full size at once, because the image entries keep pointers into it and
    // growing it later could move the sprites.
    std::vector<engine::Sprite> pictures(3);
    for (std::size_t i = 0; i < pictures.size(); ++i)
    {
        // Each picture has its own width, 640, 641 or 642, so the size of the rectangle shows
        // which one was applied.
        pictures[i].width = 640 + static_cast<int>(i);
        pictures[i].height = 360;
        g.ImageArray.push_back({"p" + std::to_string(i), &pictures[i]});
    }
    // Hard wins needed per picture. With the 3 wins stored below, the first and third are open and
    // the second, which needs 5, is locked.
    g.requirementArray = {0, 5, 1};
    g.rectTransform = &g.gameObject().AddComponent<engine::RectTransform>();
    g.galleryImage = &s.engine->CreateObject("Image").AddComponent<engine::UIImage>();
    g.requirementText1 = &s.engine->CreateObject("Req1").AddComponent<engine::TextLabel>();
    g.requirementText2 = &s.engine->CreateObject("Req2").AddComponent<engine::TextLabel>();
    engine::GameObject& curtain = s.engine->CreateObject("Curtain");
    g.curtainObject = &curtain;
    s.prefs->SetInt("hardCount", 3);
    s.Begin();
    // Selects the gallery entry, the second button of page 1, before confirming it.
    s.menu->currentIndex = 1;
    next.ButtonConfirm();
    EXPECT_EQ(s.menu->currentMenu, 5);
    ASSERT_EQ(s.menu->galleryTxt.size(), 13u) << "one caption per chapter picture";
    EXPECT_EQ(g.buttonText->text, "1 / 3");
    EXPECT_EQ(g.buttonText2->text, s.menu->galleryTxt[0]);
    EXPECT_FALSE(curtain.activeSelf());

    g.ButtonSwitch(true);
    EXPECT_EQ(g.buttonText->text, "2 / 3");
    // A locked page shows the wins so far against the wins needed, and leaves the caption empty.
    EXPECT_EQ(g.requirementText1->text, "3 / 5");
    EXPECT_EQ(g.requirementText2->text, ManagerScript::Line(s.manager->menuTxt, 53));
    EXPECT_EQ(g.buttonText2->text, "");
    EXPECT_TRUE(curtain.activeSelf());
    // The locked picture is still set and sized; it is the curtain that covers it.
    EXPECT_EQ(g.galleryImage->sprite.sprite, &pictures[1]);
    EXPECT_EQ(g.rectTransform->GetSize().x, 641.0f);

    s.prefs->SetInt("hardCount", 5);
    // Exactly the required number is enough: 5 wins open the picture that needs 5.
    g.PageRefresh();
    EXPECT_FALSE(curtain.activeSelf());
    s.prefs->SetInt("hardCount", 0);
    // This key opens the picture even with no hard wins at all.
    s.prefs->SetInt("beel", 1);
    g.PageRefresh();
    EXPECT_FALSE(curtain.activeSelf()) << "everything unlocked";

    g.ButtonRefresh("simple");
    // A refresh returns to the first picture, which sets up the wrap to the left.
    EXPECT_EQ(g.currentPage, 0);
    g.ButtonSwitch(false);
    EXPECT_EQ(g.buttonText->text, "3 / 3") << "left from the first shows the last";
}

TEST(MenuButtons, ChapterPageShowsOnlyUnlockedChapters)
{
    MenuScene s(true);
    s.AddButton(1);
    SubmenuScript& page = s.AddPage(4);
    page.chapterSelect = true;
    page.talkText = &s.engine->CreateObject("Talk").AddComponent<engine::TextLabel>();
    page.chapterText = &s.engine->CreateObject("Title").AddComponent<engine::TextLabel>();
    page.hardText = &s.engine->CreateObject("Hard").AddComponent<engine::TextLabel>();
    std::vector<ChapterButton*> chapters;
    for (int i = 0; i < 5; ++i)
    {
        auto& c = s.AddButton<ChapterButton>(4);
        c.chapterSymbol = std::to_string(i + 1);
        c.chapterScript = &page;
        c.menuScript = s.menu;
        c.nextMenu = 7;
        chapters.push_back(&c);
    }
    s.AddButton(7);
    // Progress 3 opens chapters 1 to 3 and leaves 4 and 5 blank. The hard win is stored under the
    // chapter's symbol followed by H.
    s.prefs->SetInt("lvl", 3);
    s.prefs->SetInt("2H", 1);
    s.Begin();
    s.menu->MenuSwitch(4);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(chapters[static_cast<std::size_t>(i)]->buttonText->text,
                  i < 3 ? std::to_string(i + 1) : "");
    }
    // The page opens on the newest unlocked chapter: index 2 is chapter 3.
    EXPECT_EQ(s.menu->currentIndex, 2);
    EXPECT_EQ(page.chapterText->text, ManagerScript::Line(s.manager->chapTxt, 2));
    // The chapter's talk line sits in the same text as its title, 14 lines further on: 2 for the
    // title, 16 for the talk.
    EXPECT_EQ(page.talkText->text, ManagerScript::Line(s.manager->chapTxt, 16));
    EXPECT_FALSE(page.hardText->IsEnabled());
    chapters[1]->ButtonHighlight(true, false);
    EXPECT_TRUE(page.hardText->IsEnabled()) << "chapter 2 was won on hard";

    chapters[1]->ButtonConfirm();
    // Confirming only notes the chosen chapter and goes on to page 7; the start itself belongs to
    // the button tested next.
    EXPECT_EQ(s.manager->nextLevel, 2);
    EXPECT_EQ(s.menu->currentMenu, 7);
}

TEST(MenuButtons, DifficultyButtonStartsTheChapterIntro)
{
    // One level from each act: 3 lies in the first, 10 in the second, and 13 is the third.
    for (int level : {3, 10, 13})
    {
        MenuScene s(true);
        s.AddButton(1);
        auto& hard = s.AddButton<LoadLevelButton>(7);
        hard.menuScript = s.menu;
        hard.difficulty = "2";
        hard.textInt = 39;
        hard.textbox = &s.engine->CreateObject("Box").AddComponent<engine::TextLabel>();
        s.Begin();
        // The level is set before the page opens, as the chapter page would have left it.
        s.manager->nextLevel = level;
        s.menu->MenuSwitch(7);
        // The label is the line after textInt, 40 for 39.
        EXPECT_EQ(hard.buttonText2->text, ManagerScript::Line(s.manager->menuTxt, 40));
        hard.ButtonConfirm();
        EXPECT_EQ(s.prefs->GetInt("mode"), 2);
        const int act = level <= 9 ? 0 : level == 13 ? 2 : 1;
        EXPECT_EQ(hard.textbox->text, ManagerScript::Line(s.manager->menuTxt, 61 + act)) << level;
        EXPECT_TRUE(s.player->inputsBlocked);
        EXPECT_EQ(s.LongPlays("confirm"), 1);
    }
    // On the pause page the same button quits to the main menu at once.
    MenuScene s(false);
    auto& quit = s.AddButton<LoadLevelButton>(0);
    quit.menuScript = s.menu;
    s.Begin();
    s.menu->MenuOpenClose(0, true);
    quit.ButtonConfirm();
    EXPECT_TRUE(s.manager->mainMenu);
    // The main menu flag is set at once, but the door's sound is looked for only after a frame has
    // run.
    s.Frames(1);
    EXPECT_EQ(s.LongPlays("doorClose"), 1);
}

// From issue 20: on the title page a wrap (Up from "Start shift") lands on Quit, and one confirm quit.
TEST(MenuButtons, QuitAsksForASecondConfirm)
{
    MenuScene s(true);
    s.AddButton(1);
    auto& quit = s.AddButton<NextMenuButton>(1);
    quit.menuScript = s.menu;
    quit.nextMenu = NextMenuButton::kQuitPage;
    quit.textInt = 5;
    // Passes the pushed keys on to the player and the menu, so this test goes through real input
    // instead of calling the buttons.
    auto& router = s.engine->CreateObject("Confirm").AddComponent<InteractionScript>();
    router.player = s.player;
    router.menu = s.menu;
    s.Begin();
    const auto& m = s.manager->menuTxt;
    s.Push("<Keyboard>/w");
    ASSERT_EQ(s.menu->currentIndex, 1) << "the title page wraps to its last button";
    EXPECT_EQ(quit.buttonText->text, ManagerScript::Line(m, 5));

    s.Push("<Keyboard>/space");
    // The first confirm only swaps the label for the question.
    EXPECT_FALSE(s.display->IsQuitRequested());
    EXPECT_EQ(quit.buttonText->text, ManagerScript::Line(m, NextMenuButton::kConfirmQuitLine));

    // Moving away takes the question back; the next visit asks again.
    s.Push("<Keyboard>/s");
    // Losing the highlight must bring back the normal label and forget the first confirm, or a
    // single press on the next visit would quit.
    EXPECT_EQ(quit.buttonText->text, ManagerScript::Line(m, 5));
    s.Push("<Keyboard>/w");
    s.Push("<Keyboard>/space");
    EXPECT_FALSE(s.display->IsQuitRequested());
    s.Push("<Keyboard>/space");
    EXPECT_TRUE(s.display->IsQuitRequested());
}

// From issue 20: F11 and Alt+Enter switched the display but the Settings toggle kept its old value.
TEST(MenuButtons, FullScreenToggleFollowsTheDisplay)
{
    MenuScene s(false);
    auto& full = s.AddButton<PrefButton>(0);
    full.pref = "fullscreen";
    full.button2int = 14;
    s.Begin();
    s.Push("<Keyboard>/escape");
    ASSERT_TRUE(s.player->inMenu);
    EXPECT_EQ(full.buttonText2->text, ManagerScript::Line(s.manager->menuTxt, 14));
    // Switches the display directly, as a shortcut key would, without touching the button or the
    // stored key.
    ASSERT_TRUE(s.display->SetFullScreen(true).Ok());
    // The menu stays open and no refresh is called, so the toggle has to notice the change while
    // the frames run.
    s.Frames();
    EXPECT_TRUE(full.currentState);
    EXPECT_EQ(full.buttonText2->text, ManagerScript::Line(s.manager->menuTxt, 15));
}

} // namespace game::test
