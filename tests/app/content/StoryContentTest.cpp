// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/Bot.h"
#include "app/bot/BotPlay.h"
#include "menus/CutsceneScript.h"
#include "menus/EndCreditsScript.h"
#include "menus/MenuScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"
#include "platform/resources/TextResources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "player/InteractionScript.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/RotationScript.h"
#include "shift/TransitionScript.h"
#include "shift/UpscaleAnimatorScript.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

// The chapter's closing story and the end credits as players meet them: the real scenes and templates, the
// engine as the programs set it up, the bot to win the shift and keys on the virtual keyboard after that.

namespace app
{
namespace
{
using engine::test::LogCapture;

constexpr double kFrame = 1.0 / 60.0;

/// A run of the game over the real data folder, set up as the programs set it up, in the Normal mode,
/// with sprite names checked strictly.
class StoryRun : public game::test::TestWorld
{
public:
    StoryRun() : TestWorld(game::test::WorldOptions::AsTheGame())
    {
        Sprites().SetStrict(true);
        Prefs().SetInt("mode", 1);
    }

    template <class T> T* Get(const std::string& path) const
    {
        engine::GameObject* o = e->FindByPath(path);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }

    /// A key down for one frame, then up for a few.
    void Push(const std::string& key)
    {
        ASSERT_TRUE(Controls().Press("<Keyboard>/" + key).Ok());
        e->RunFrames(1);
        ASSERT_TRUE(Controls().Release("<Keyboard>/" + key).Ok());
        e->RunFrames(3);
    }

    /// Runs frames until the scene loaded when this started is gone, at most `seconds`.
    bool RunUntilSceneChange(const std::string& objectOfOldScene, double seconds)
    {
        engine::Ref<engine::GameObject> watch(e->FindByPath(objectOfOldScene));
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && watch; ++i)
        {
            e->RunFrames(1);
        }
        return !watch;
    }

    /// The bot plays the chapter now loaded until it is left (won and its story read), at most `seconds`.
    /// With oneRepair, every shift it plays, a retry after a lost one too, is won by a single repair.
    bool BotPlaysChapter(double seconds, bool oneRepair)
    {
        const int chapter = e->GetActiveScene();
        engine::VirtualInput pad(*e->GetSystem<engine::InputSystem>());
        return app::test::BotPlays(
            *e, pad, seconds, [&] { return e->GetActiveScene() != chapter; },
            [&]
            {
                auto* director = Get<game::RotationScript>("Level/Director");
                if (oneRepair && director != nullptr && !director->gameEnded)
                {
                    director->repairGoal = 1;
                }
            });
    }

    std::string MenuLine(int i) const
    {
        return game::ManagerScript::Line(game::ManagerScript::instance->menuTxt, i);
    }

    engine::Engine* const e = &GetEngine();
};

std::vector<std::string> StoryLines(const std::string& name)
{
    engine::TextResources texts(RS_DATA_DIR);
    auto lines = texts.LoadLines(name);
    EXPECT_TRUE(lines.Ok()) << name;
    return lines ? lines.Value() : std::vector<std::string>{};
}

} // namespace

// Chapter 1 won by the bot on a one-repair shift; from the victory on a person reads the story with the
// confirm key. Each page shows its line of the chapter's text; the last confirm completes the chapter and
// the door opens the menu on the chapter page with chapter 2 chosen.
TEST(StoryContent, ChapterOneStoryFollowsTheVictoryAndEndsOnTheChapterPage)
{
    StoryRun run;
    LogCapture log;
    ASSERT_TRUE(run.e->LoadSceneNow(1).Ok());
    auto* director = run.Get<game::RotationScript>("Level/Director");
    ASSERT_NE(director, nullptr);
    director->repairGoal = 1;
    auto* story = run.Get<game::CutsceneScript>("Cutscene");
    auto* player = run.Get<game::PlayerScript>("PlayerRig/Player");
    ASSERT_NE(story, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(story->gameObject().activeSelf()) << "the story waits for the victory";

    {
        engine::VirtualInput pad(*run.e->GetSystem<engine::InputSystem>());
        test::BotPlays(*run.e, pad, 40.0, [&] { return director->gameEnded; });
    }
    ASSERT_TRUE(director->gameEnded) << "the bot wins a one-repair shift";
    ASSERT_EQ(run.e->time.timeScale, 0.0f) << "the victory freezes the game";
    EXPECT_EQ(director->repairCount, 1);

    // The victory scene plays on real time and hands over: the story's entrance, then its first page.
    for (int i = 0; i < 240 && !player->inCutscene; ++i)
    {
        run.e->RunFrames(1);
    }
    ASSERT_TRUE(player->inCutscene);
    EXPECT_FALSE(player->inputsBlocked);
    ASSERT_NE(story->animator.Get(), nullptr);
    EXPECT_EQ(story->animator->updateMode, engine::AnimatorUpdateMode::UnscaledTime);
    EXPECT_FALSE(run.e->FindByPath("MobileControls")->activeSelf()) << "the story hides the touch controls";
    EXPECT_EQ(run.e->GetActiveScene(), 1);

    const std::vector<std::string> txt = StoryLines("local/cutscene_01");
    ASSERT_GE(txt.size(), 8u);
    auto* name = run.Get<engine::TextLabel>("Cutscene/TextBox/Name");
    auto* dialogue = run.Get<engine::TextLabel>("Cutscene/TextBox/Dialogue");
    auto* caption = run.Get<engine::TextLabel>("Cutscene/Caption");
    auto* picture = run.Get<engine::UIImage>("Cutscene/Picture");
    engine::GameObject* extra = run.e->FindByPath("Cutscene/Extra");
    ASSERT_TRUE(name && dialogue && caption && picture && extra);

    struct Page
    {
        const char* sprite;
        int nameLine;
        int dialogueLine;
        bool extraShown;
        bool captionShown;
    };
    const std::vector<Page> pages = {
        {"chapter_01", 1, 3, false, false},      {"portrait_jun", 0, 4, false, false},
        {"portrait_doppel", 1, 5, false, false}, {"portrait_bolt", 2, 6, true, false},
        {"portrait_bolt", 2, 6, true, false},    {"chapter_01", 1, 7, false, true}};
    ASSERT_EQ(story->sceneArray.size(), pages.size());
    for (std::size_t k = 0; k < pages.size(); ++k)
    {
        SCOPED_TRACE("page " + std::to_string(k));
        if (k > 0)
        {
            ASSERT_TRUE(story->sceneReady);
            run.Push("space");
            // A confirm while the page is still playing in is dropped, not kept for later.
            ASSERT_FALSE(story->sceneReady);
            run.Push("space");
        }
        ASSERT_EQ(story->currentScene, static_cast<int>(k + 1));
        EXPECT_EQ(picture->sprite.name, pages[k].sprite);
        EXPECT_EQ(name->text, txt[static_cast<std::size_t>(pages[k].nameLine)]);
        EXPECT_EQ(dialogue->text, txt[static_cast<std::size_t>(pages[k].dialogueLine)]);
        EXPECT_EQ(extra->activeSelf(), pages[k].extraShown);
        EXPECT_EQ(caption->IsEnabled(), pages[k].captionShown);
        for (int i = 0; i < 120 && !story->sceneReady; ++i)
        {
            run.e->RunFrames(1);
        }
    }
    EXPECT_EQ(caption->text, run.MenuLine(60));
    EXPECT_EQ(run.Prefs().GetInt("lvl", 1), 1) << "the chapter counts only when the story is over";
    ASSERT_TRUE(story->sceneReady);
    run.Push("space");
    EXPECT_EQ(run.Prefs().GetInt("lvl", 1), 2);
    ASSERT_TRUE(run.RunUntilSceneChange("Cutscene", 3.0)) << "the door closed over the story";
    EXPECT_EQ(run.e->GetActiveScene(), 0);
    run.e->RunFrames(3);
    auto* menu = run.Get<game::MenuScript>("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentMenu, 4) << "the menu opens on the chapter page";
    EXPECT_EQ(game::ManagerScript::instance->nextLevel, 2);
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

// Every chapter in the scene list hands its victory to its own story: the overlay's level-end wipe starts
// it, the confirm router feeds it, it releases this chapter's player and closes this chapter's door; it has
// three to six pages, every line a page names holds text, and its last page closes on a caption.
TEST(StoryContent, EveryChapterWiresItsStoryToTheVictory)
{
    std::vector<int> chapters;
    {
        StoryRun probe;
        for (int chapter = 1; chapter <= game::ManagerScript::kLastChapter; ++chapter)
        {
            if (probe.e->SceneFile(chapter).Ok())
            {
                chapters.push_back(chapter);
            }
        }
    }
    ASSERT_FALSE(chapters.empty());
    for (int chapter : chapters)
    {
        SCOPED_TRACE("chapter " + std::to_string(chapter));
        StoryRun run;
        LogCapture log;
        ASSERT_TRUE(run.e->LoadSceneNow(chapter).Ok());
        run.e->RunFrames(2);
        auto* story = run.Get<game::CutsceneScript>("Cutscene");
        auto* overlay = run.Get<game::UpscaleAnimatorScript>("Overlay");
        auto* confirm = run.Get<game::InteractionScript>("Confirm");
        ASSERT_TRUE(story && overlay && confirm);
        EXPECT_FALSE(story->gameObject().activeSelf());
        bool handedOver = false;
        for (const auto& t : overlay->wipeEvent.targets)
        {
            handedOver = handedOver || (t.component.Get() == story && t.operation == "Play");
        }
        EXPECT_TRUE(handedOver) << "the level-end wipe starts the story";
        EXPECT_EQ(confirm->cutscene.Get(), story);
        EXPECT_EQ(story->playerScript.Get(), run.Get<game::PlayerScript>("PlayerRig/Player"));
        EXPECT_EQ(story->tranScript.Get(), run.Get<game::TransitionScript>("Door"));
        ASSERT_FALSE(story->sceneArray.empty());

        EXPECT_GE(story->sceneArray.size(), 3u);
        EXPECT_LE(story->sceneArray.size(), 6u);
        EXPECT_TRUE(game::cutsceneElement::CaptionLine(story->sceneArray.back().type).has_value())
            << "the story closes on a caption";

        const std::vector<std::string> txt = StoryLines(game::CutsceneScript::ResourceName(story->txtDir));
        auto holdsText = [&](int line) {
            return line >= 0 && line < static_cast<int>(txt.size()) &&
                   !txt[static_cast<std::size_t>(line)].empty();
        };
        auto* animation = story->GetComponent<engine::Animator>();
        ASSERT_NE(animation, nullptr);
        for (const game::cutsceneElement& page : story->sceneArray)
        {
            EXPECT_TRUE(animation->HasParameter(page.type))
                << "the story's animation plays pages of type " << page.type;
            EXPECT_TRUE(holdsText(page.nameLine)) << "name line " << page.nameLine;
            EXPECT_TRUE(holdsText(page.dialogueLine)) << "dialogue line " << page.dialogueLine;
            if (auto line = game::cutsceneElement::CaptionLine(page.type))
            {
                EXPECT_FALSE(run.MenuLine(*line).empty()) << "caption line " << *line;
            }
        }
        EXPECT_TRUE(log.lines.empty()) << log.All();
    }
}

// Page 6, after the last chapter: its button starts the end credits, which show their cards, ignore the
// confirm key and go back to the title on Cancel.
TEST(StoryContent, EndCreditsFromTheLastPageShowTheirCardsAndLeaveOnCancel)
{
    StoryRun run;
    LogCapture log;
    ASSERT_TRUE(run.e->LoadSceneNow(0).Ok());
    run.e->RunFrames(3);
    game::ManagerScript* manager = game::ManagerScript::instance;
    ASSERT_NE(manager, nullptr);
    // What completing chapter 13 leaves behind, then the reload into the menu.
    manager->mainMenu = true;
    manager->subMenu = 6;
    manager->nextLevel = 14;
    ASSERT_TRUE(run.e->LoadSceneNow(0).Ok());
    run.e->RunSeconds(1.5);
    ASSERT_EQ(run.Get<game::MenuScript>("Menu")->currentMenu, 6);
    run.Push("space");
    ASSERT_TRUE(run.RunUntilSceneChange("Menu", 5.0)) << "the page's button closes the door";
    EXPECT_EQ(run.e->GetActiveScene(), 14);
    run.e->RunFrames(1);
    auto* credits = run.Get<game::EndCreditsScript>("Credits");
    ASSERT_NE(credits, nullptr) << "the scene after the last chapter is the end credits";
    auto* role = run.Get<engine::TextLabel>("Credits/Role");
    auto* name = run.Get<engine::TextLabel>("Credits/Name");
    ASSERT_TRUE(role && name);

    // The first card while the door opens, then one card per turn of the credits animation.
    EXPECT_EQ(role->text, run.MenuLine(23));
    EXPECT_EQ(name->text, run.MenuLine(24));
    run.e->RunSeconds(3.3);
    EXPECT_EQ(role->text, run.MenuLine(25));
    EXPECT_EQ(name->text, run.MenuLine(26));

    run.Push("space");
    run.e->RunSeconds(1.0);
    EXPECT_FALSE(credits->inputBlock) << "the confirm key does not leave the credits";
    run.Push("escape");
    EXPECT_TRUE(credits->inputBlock);
    EXPECT_TRUE(manager->mainMenu);
    ASSERT_TRUE(run.RunUntilSceneChange("Credits", 3.0));
    EXPECT_EQ(run.e->GetActiveScene(), 0);
    run.e->RunFrames(3);
    EXPECT_EQ(run.Get<game::MenuScript>("Menu")->currentMenu, 1) << "back on the title page";
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

// Started on its own, as the runner starts it, the credits scene brings its manager and returns to the
// title once the cards are over.
TEST(StoryContent, EndCreditsOnTheirOwnRunToTheirEndAndReturnToTheTitle)
{
    StoryRun run;
    LogCapture log;
    ASSERT_TRUE(run.e->LoadSceneNow(15).Ok());
    run.e->RunFrames(2);
    ASSERT_NE(game::ManagerScript::instance, nullptr);
    auto* credits = run.Get<game::EndCreditsScript>("Credits");
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(run.RunUntilSceneChange("Credits", 5 * 3.2 + 3.0)) << "five cards, then the door";
    EXPECT_EQ(run.e->GetActiveScene(), 0);
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

} // namespace app

namespace app
{
// The whole road of a first chapter: from the title menu through chapter and difficulty choice into chapter
// 1, which the bot plays to its victory and whose story it confirms through; the door opens the title menu
// on the chapter page with chapter 2 open and chosen, and "lvl" is 2.
TEST(StoryContent, FromTheTitleThroughChapterOneAndItsStoryToChapterTwo)
{
    StoryRun run;
    ASSERT_TRUE(run.e->LoadSceneNow(0).Ok());
    run.e->RunFrames(3);
    run.Push("space"); // Start shift
    run.Push("space"); // chapter 1
    run.Push("space"); // Normal
    ASSERT_TRUE(run.RunUntilSceneChange("Menu", 5.0));
    ASSERT_EQ(run.e->GetActiveScene(), 1);
    EXPECT_EQ(run.Prefs().GetInt("mode", -1), 1);

    run.BotPlaysChapter(180.0, false);
    ASSERT_EQ(run.e->GetActiveScene(), 0) << "the chapter was won and its story read to the end";
    run.e->RunFrames(3);
    EXPECT_EQ(run.Prefs().GetInt("lvl", 1), 2);
    auto* menu = run.Get<game::MenuScript>("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentMenu, 4) << "the chapter page";
    EXPECT_EQ(menu->currentIndex, 1) << "chapter 2 is chosen";
    EXPECT_EQ(game::ManagerScript::instance->nextLevel, 2);
    auto* chip = run.Get<engine::TextLabel>("Menu/Page 4/Core/Chapter 2/Label");
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->text, "2") << "chapter 2 is open";
}
} // namespace app

namespace app
{
// The end of the run: chapter 13, the boss night, won by the bot on a one-repair shift, its story read to
// the end by the bot's confirms, the menu's last page, the end credits to their last card and the title
// again, where the gallery is open now. "lvl" stays at 13 and the chapter after the last is 14.
TEST(StoryContent, LastChapterWonThroughItsStoryTheLastPageAndTheCreditsBackToTheTitle)
{
    StoryRun run;
    LogCapture log;
    run.Prefs().SetInt("lvl", game::ManagerScript::kLastChapter);
    const int last = game::ManagerScript::kLastChapter;
    ASSERT_TRUE(run.e->LoadSceneNow(last).Ok());
    game::ManagerScript* manager = game::ManagerScript::instance;
    ASSERT_NE(manager, nullptr) << "a chapter started on its own brings its manager";
    EXPECT_EQ(manager->nextLevel, last);
    ASSERT_NE(run.Get<game::RotationScript>("Level/Director"), nullptr);

    run.BotPlaysChapter(240.0, true);
    ASSERT_NE(run.e->GetActiveScene(), last) << "the chapter was won and its story read to the end";
    ASSERT_EQ(run.e->GetActiveScene(), 0);
    run.e->RunFrames(3);
    auto* menu = run.Get<game::MenuScript>("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentMenu, 6) << "the last page";
    EXPECT_EQ(run.Prefs().GetInt("gallery", 0), 1);
    EXPECT_EQ(run.Prefs().GetInt("lvl", 1), game::ManagerScript::kLastChapter);
    EXPECT_EQ(manager->nextLevel, 14);

    // The door opens over the page, then its one button rolls the credits.
    auto* player = run.Get<game::PlayerScript>("Player");
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < 180 && player->inputsBlocked; ++i)
    {
        run.e->RunFrames(1);
    }
    ASSERT_FALSE(player->inputsBlocked);
    run.Push("space");
    ASSERT_TRUE(run.RunUntilSceneChange("Menu", 5.0)) << "the page's button closes the door";
    ASSERT_EQ(run.e->GetActiveScene(), 14);
    ASSERT_NE(run.Get<game::EndCreditsScript>("Credits"), nullptr);
    ASSERT_TRUE(run.RunUntilSceneChange("Credits", 5 * 3.2 + 3.0)) << "five cards, then the door";
    ASSERT_EQ(run.e->GetActiveScene(), 0);
    run.e->RunFrames(3);
    menu = run.Get<game::MenuScript>("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentMenu, 1) << "back on the title page";
    EXPECT_TRUE(menu->galleryUnlocked);
    EXPECT_EQ(game::ManagerScript::instance->nextLevel, 0);
    auto* gallery = run.Get<engine::TextLabel>("Menu/Page 1/Core/Gallery/Label");
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->text, run.MenuLine(76)) << "the title's gallery entry is open";
    EXPECT_TRUE(log.lines.empty()) << log.All();
}
} // namespace app

namespace app
{
// Hard mode as a player meets it: chapter 1 won in mode 2 (a one-repair shift, the bot playing and reading
// the story) stores its key and the count once; the chapter page marks chapter 1, not chapter 2, as won on
// hard; a second hard win of the same chapter counts nothing more.
TEST(StoryContent, AHardWinMarksTheChapterAndCountsOnce)
{
    StoryRun run;
    LogCapture log;
    run.Prefs().SetInt("mode", 2);
    ASSERT_TRUE(run.e->LoadSceneNow(1).Ok());
    for (int win = 0; win < 2; ++win)
    {
        SCOPED_TRACE("win " + std::to_string(win + 1));
        if (win > 0)
        {
            // Again from the chapter page, as a player picks it: left to chapter 1, then Hard, which the
            // difficulty page offers first since it was the last mode played.
            run.e->RunSeconds(1.5);
            run.Push("leftArrow");
            run.Push("space");
            auto* menu = run.Get<game::MenuScript>("Menu");
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(menu->currentMenu, 7);
            EXPECT_EQ(menu->currentIndex, 2);
            run.Push("space");
            ASSERT_TRUE(run.RunUntilSceneChange("Menu", 5.0));
            ASSERT_EQ(run.e->GetActiveScene(), 1);
        }
        run.BotPlaysChapter(120.0, true);
        ASSERT_EQ(run.e->GetActiveScene(), 0) << "won on hard and the story read";
        EXPECT_EQ(run.Prefs().GetInt("1H", 0), 1);
        EXPECT_EQ(run.Prefs().GetInt("hardCount", 0), 1);
    }
    run.e->RunSeconds(1.5);
    auto* menu = run.Get<game::MenuScript>("Menu");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->currentMenu, 4);
    auto* hard = run.Get<engine::TextLabel>("Menu/Page 4/Core/Hard");
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->text, game::ManagerScript::Line(game::ManagerScript::instance->chapTxt, 27));
    EXPECT_EQ(menu->currentIndex, 1) << "chapter 2 is chosen";
    EXPECT_FALSE(hard->IsEnabled()) << "chapter 2 was not won on hard";
    run.Push("leftArrow");
    EXPECT_EQ(menu->currentIndex, 0);
    EXPECT_TRUE(hard->IsEnabled()) << "chapter 1 was";
    EXPECT_TRUE(log.lines.empty()) << log.All();
}
} // namespace app
