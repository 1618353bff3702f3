// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/CutsceneScript.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StoryFixture.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"
#include "support/LogCapture.h"

namespace game::test
{
namespace
{

/// The page list of chapter 1's closing story, as its scene places it.
const char* const kChapterOnePages = R"([
    {"sceneSprite": "", "nameLine": 1, "dialogueLine": 3, "type": "next", "achiev": ""},
    {"sceneSprite": "", "nameLine": 0, "dialogueLine": 4, "type": "next", "achiev": ""},
    {"sceneSprite": "", "nameLine": 1, "dialogueLine": 5, "type": "next", "achiev": ""},
    {"sceneSprite": "", "nameLine": 2, "dialogueLine": 6, "type": "next", "achiev": "anim"},
    {"sceneSprite": "", "nameLine": 2, "dialogueLine": 6, "type": "prekiss", "achiev": ""},
    {"sceneSprite": "", "nameLine": 1, "dialogueLine": 7, "type": "60", "achiev": ""}])";

// Tests play both sides of the story: they call CutsceneStart and CutsceneReady in place of the
// animation events, and InputConfirm in place of the player. The raw pointers are null until Build
// fills them and refer to the most recent cutscene built.
class Cutscene : public StoryFixture
{
protected:
    void SetUp() override
    {
        StoryFixture::SetUp();
        // Every page type as a trigger, and nothing that consumes them, so a test can see which was set.
        std::ofstream(root / "data/anim/pages.json")
            << R"({"format": "repairshift-anim", "version": 1, "parameters": [
                {"name": "next", "type": "trigger"}, {"name": "prekiss", "type": "trigger"},
                {"name": "17", "type": "trigger"}, {"name": "18", "type": "trigger"},
                {"name": "appear", "type": "trigger"}],
                "clips": {"idle": {"length": 1.0}}, "states": [{"name": "Idle", "clip": "idle", "loop": true}]})";
        engine::GameObject& p = engine->CreateObject("Player");
        player = &p.AddComponent<PlayerScript>();
    }

    /// A cutscene object laid out as its scene lays it out: a backdrop, the picture, the caption, a text
    /// box with the name and the dialogue, and the extra animation object.
    CutsceneScript& Build(std::vector<cutsceneElement> pages, const std::string& controller,
                          const std::string& textController, const std::string& txtDir = "/local/story.txt",
                          bool active = true)
    {
        engine::GameObject& o = engine->CreateObject("Cutscene");
        // The object stays off while its children, references and pages are put in place, so the
        // script is not switched on half set up.
        o.SetActive(false);
        engine->CreateObject("Black", &o).AddComponent<engine::UIImage>();
        picture = &engine->CreateObject("Picture", &o).AddComponent<engine::UIImage>();
        caption = &engine->CreateObject("Caption", &o).AddComponent<engine::TextLabel>();
        engine::GameObject& box = engine->CreateObject("TextBox", &o);
        name = &engine->CreateObject("Name", &box).AddComponent<engine::TextLabel>();
        dialogue = &engine->CreateObject("Dialogue", &box).AddComponent<engine::TextLabel>();
        textAnim = &box.AddComponent<engine::Animator>();
        // A failed ASSERT returns from its function without a value, which a function returning a
        // reference cannot do, so the checks here are EXPECT.
        EXPECT_TRUE(textAnim->SetController(textController).Ok());
        extra = &engine->CreateObject("Extra", &o);
        extra->SetActive(false);
        own = &o.AddComponent<engine::Animator>();
        EXPECT_TRUE(own->SetController(controller).Ok());
        auto& c = o.AddComponent<CutsceneScript>();
        c.nameText = engine::Ref<engine::TextLabel>(name);
        c.dialogueText = engine::Ref<engine::TextLabel>(dialogue);
        c.kissText = engine::Ref<engine::TextLabel>(caption);
        c.scene = engine::Ref<engine::UIImage>(picture);
        c.txtDir = txtDir;
        c.playerScript = engine::Ref<PlayerScript>(player);
        c.tranScript = engine::Ref<TransitionScript>(door);
        c.textAnimator = engine::Ref<engine::Animator>(textAnim);
        c.cutsceneAnim = engine::Ref<engine::GameObject>(*extra);
        // The order matters, since the tests expect particular clips of this list for particular
        // page types.
        c.kissingClip = {Clip("kiss0"), Clip("kiss1"), Clip("kiss2")};
        c.swishClip = Clip("swish");
        c.sceneArray = std::move(pages);
        cutscene = &c;
        // Switching on and running one frame gives the script its start, after which its text
        // lines are loaded. With active false the test does both itself, so it can freeze the game
        // time first.
        if (active)
        {
            o.SetActive(true);
            engine->Frame(kFrame);
        }
        return c;
    }

    // Builds one page. A null sprite is stored with an empty name, as a page without a picture.
    // The page keeps only the pointer, so the sprite must outlive the cutscene.
    static cutsceneElement Page(const std::string& type, int nameLine, int dialogueLine,
                                const engine::Sprite* s, const std::string& achiev = "")
    {
        cutsceneElement p;
        p.sceneSprite = {s != nullptr ? s->name : "", s};
        p.nameLine = nameLine;
        p.dialogueLine = dialogueLine;
        p.type = type;
        p.achiev = achiev;
        return p;
    }

    static engine::Sprite Named(const char* spriteName)
    {
        engine::Sprite s;
        s.name = spriteName;
        return s;
    }

    PlayerScript* player = nullptr;
    CutsceneScript* cutscene = nullptr;
    engine::Animator* own = nullptr;
    engine::Animator* textAnim = nullptr;
    engine::UIImage* picture = nullptr;
    engine::TextLabel* caption = nullptr;
    engine::TextLabel* name = nullptr;
    engine::TextLabel* dialogue = nullptr;
    engine::GameObject* extra = nullptr;
    // Fixture members rather than locals, because pages point at them for the whole test. Their
    // addresses also tell the tests which picture is on show.
    engine::Sprite first = Named("first");
    engine::Sprite second = Named("second");
    engine::Sprite third = Named("third");
};

} // namespace

TEST_F(Cutscene, EachAcceptedConfirmShowsOnePageAndTheOneAfterTheLastEndsTheChapterOnce)
{
    engine::GameObject& controls = engine->CreateObject("MobileControls");
    prefs->SetInt("lvl", 1);
    // Blocked beforehand, so that the check below proves CutsceneStart opens the inputs again.
    player->inputsBlocked = true;
    CutsceneScript& c =
        Build({Page("next", 0, 2, &first), Page("next", 1, 3, &second), Page("next", 0, 4, &third)}, "pages",
              "pages");
    ASSERT_EQ(c.txt.size(), 5u) << "story.txt read through txtDir";

    c.CutsceneStart();
    EXPECT_FALSE(controls.activeSelf());
    EXPECT_TRUE(player->inCutscene);
    EXPECT_FALSE(player->inputsBlocked);
    // currentScene is the index of the page to show next, so it already reads 1 while the first
    // page is up.
    EXPECT_EQ(c.currentScene, 1);
    EXPECT_EQ(name->GetText(), "Jun");
    EXPECT_EQ(dialogue->GetText(), "\"First words.\"");
    EXPECT_EQ(picture->sprite.sprite, &first);

    // A confirm while the page still plays in is dropped, not kept for later.
    c.InputConfirm();
    // Had the early confirm been kept, this call would bring up the second page. Both checks after
    // it must still find the first.
    c.CutsceneReady();
    EXPECT_EQ(c.currentScene, 1);
    EXPECT_EQ(picture->sprite.sprite, &first);

    // The page has now played in, so this confirm counts and shows the second page.
    c.InputConfirm();
    EXPECT_EQ(picture->sprite.sprite, &second);
    EXPECT_EQ(name->GetText(), "Vera");
    c.CutsceneReady();
    c.InputConfirm();
    EXPECT_EQ(picture->sprite.sprite, &third);
    // Showing the last page ends nothing yet; that takes one more accepted confirm.
    EXPECT_EQ(DoorCloses(), 0);
    EXPECT_EQ(manager->nextLevel, 1);

    // Three pages shown; the fourth accepted confirm records the chapter and closes the door.
    c.CutsceneReady();
    c.InputConfirm();
    // The finished chapter moves progress from 1 to 2, both in the manager and in the stored
    // preferences.
    EXPECT_EQ(manager->nextLevel, 2);
    EXPECT_TRUE(manager->mainMenu);
    EXPECT_EQ(manager->subMenu, 4);
    EXPECT_EQ(prefs->GetInt("lvl", 1), 2);
    EXPECT_TRUE(doorAnim->IsTriggerSet("gameover"));
    EXPECT_EQ(DoorCloses(), 1);

    // Nothing reopens the chapter's end: not a stray confirm, nor a page animation that fires again.
    c.InputConfirm();
    // Each round pairs a ready signal with a confirm, the very combination that turned a page
    // before, so only the story's own end can be stopping it now.
    c.CutsceneReady();
    c.InputConfirm();
    c.CutsceneReady();
    c.InputConfirm();
    EXPECT_EQ(manager->nextLevel, 2) << "a second LevelComplete would skip chapter 2";
    EXPECT_EQ(prefs->GetInt("lvl", 1), 2);
    EXPECT_EQ(DoorCloses(), 1);
    EXPECT_TRUE(RunUntilTitle(2.0));
}

TEST_F(Cutscene, PageTypeChoosesTextsPictureCaptionSoundAndTrigger)
{
    // Background sounds are off from the victory until the next door: the pages must still be heard.
    manager->backgroundSoundDisabled = true;
    CutsceneScript& c =
        Build({Page("next", 0, 2, &first), Page("17", 1, 3, &second), Page("18", 0, 4, &third),
               Page("prekiss", 1, 2, &first, "anim"), Page("next", 1, 4, &second)},
              "pages", "pages");
    // Starts hidden, so the first ordinary page must leave it hidden and the first numbered page
    // must show it.
    caption->SetEnabled(false);
    // The state expected after each page. The texts, sprite and caption describe what is on the
    // screen, which need not be what the page itself asks for.
    struct Expect
    {
        const char* type;
        const char* name;
        const char* dialogue;
        const engine::Sprite* sprite;
        bool captionShown;
        const char* captionText;
        const char* clip;
        bool textBoxAppears;
        bool extraShown;
    };
    const Expect steps[] = {
        {"next", "Jun", "\"First words.\"", &first, false, "", "swish", true, false},
        {"17", "Vera", "\"Second words.\"", &second, true, "line 17", "kiss1", true, false},
        {"18", "Jun", "\"Third.\"", &third, true, "line 18", "kiss2", true, false},
        // A lead-in keeps what the page before it showed; it only sounds and plays.
        {"prekiss", "Jun", "\"Third.\"", &third, true, "line 18", "kiss0", false, true},
        // An ordinary page after a captioned one hides the caption again.
        {"next", "Vera", "\"Third.\"", &second, false, "line 18", "swish", true, false},
    };
    // Switched on by hand, so the first page has to switch it off.
    extra->SetActive(true);
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        const Expect& e = steps[i];
        SCOPED_TRACE(std::string("page ") + std::to_string(i) + " (" + e.type + ")");
        // Nothing in this controller consumes the trigger, so one left from the previous page
        // would pass for this page's.
        textAnim->ResetTrigger("appear");
        if (i == 0)
        {
            // The first page comes with the start; each later one needs the ready signal and then
            // a confirm.
            c.CutsceneStart();
        }
        else
        {
            c.CutsceneReady();
            c.InputConfirm();
        }
        EXPECT_EQ(name->GetText(), e.name);
        EXPECT_EQ(dialogue->GetText(), e.dialogue);
        EXPECT_EQ(picture->sprite.sprite, e.sprite);
        EXPECT_EQ(caption->IsEnabled(), e.captionShown);
        EXPECT_EQ(caption->GetText(), e.captionText);
        ASSERT_FALSE(ShortClips().empty());
        EXPECT_EQ(ShortClips().back(), e.clip);
        // The clips pile up over the loop, so after page i there must be i + 1 of them, the newest
        // last.
        EXPECT_EQ(ShortClips().size(), i + 1) << "one sound per page";
        EXPECT_TRUE(own->IsTriggerSet(e.type));
        // Cleared by hand because "next" occurs twice; otherwise the trigger from the first page
        // would satisfy the check on the last.
        own->ResetTrigger(e.type);
        EXPECT_EQ(textAnim->IsTriggerSet("appear"), e.textBoxAppears);
        EXPECT_EQ(extra->activeSelf(), e.extraShown);
    }
}

// A page whose type the story's animation has no trigger for would never report back: the story says so
// and takes the next confirm at once, so the chapter still ends.
TEST_F(Cutscene, PageTheAnimationCannotPlayIsNamedAndTheStoryGoesOn)
{
    // Capturing begins before the cutscene is built, so the empty check after the first page
    // covers the set-up too.
    engine::test::LogCapture log;
    // The controller written in SetUp has no trigger named 47, while "next" is there and must log
    // nothing.
    CutsceneScript& c = Build({Page("next", 0, 2, &first), Page("47", 1, 3, &second)}, "pages", "pages");
    c.CutsceneStart();
    EXPECT_TRUE(log.lines.empty()) << log.All();
    c.CutsceneReady();
    c.InputConfirm();
    EXPECT_EQ(picture->sprite.sprite, &second);
    // The page is still shown in full; only its animation is missing.
    EXPECT_EQ(caption->GetText(), "line 47");
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_NE(log.lines[0].find("\"47\""), std::string::npos) << log.All();
    // The script sets itself ready without CutsceneReady, which no animation would ever call for
    // this page. Otherwise each later confirm would be dropped and the chapter could not end.
    EXPECT_TRUE(c.sceneReady);
    c.InputConfirm();
    EXPECT_EQ(DoorCloses(), 1) << "the confirm after the last page ends the chapter";
}

TEST_F(Cutscene, TextBoxAnimatorThatIsOffGetsNoTriggerAndMissingPiecesAreSkipped)
{
    // The file has to go before Build, which is when the text is read.
    std::filesystem::remove(root / "data/local/story.txt");
    // With no lines loaded, each line number is out of range, even 0 and 1, and must give an empty
    // text rather than a failed access.
    CutsceneScript& c = Build({Page("next", 0, 1, &first), Page("7", 9, 99, &second)}, "pages", "pages");
    EXPECT_TRUE(c.txt.empty()) << "a missing text file leaves the lines empty";
    // The text box animator is off, so it should be passed over, while the picture still changes
    // as usual.
    textAnim->SetEnabled(false);
    c.kissingClip.clear();
    c.CutsceneStart();
    EXPECT_FALSE(textAnim->IsTriggerSet("appear"));
    EXPECT_EQ(name->GetText(), "");
    EXPECT_EQ(picture->sprite.sprite, &first);
    c.CutsceneReady();
    c.InputConfirm();
    EXPECT_EQ(caption->GetText(), "line 7");
    // The list holds just the first page's sound; the numbered page, which takes its sound from
    // the emptied clip list, adds nothing.
    EXPECT_EQ(ShortClips(), (std::vector<std::string>{"swish"}))
        << "no kissing clips set: the page is silent";
}

TEST_F(Cutscene, ChapterStoryPlaysOnRealTimeWhileTheGameIsFrozenAndEndsOnTheTitle)
{
    // Uses the game's own story text, so this test also fails if a line there goes missing or
    // grows too long for the box.
    std::filesystem::copy_file(std::filesystem::path(RS_DATA_DIR) / "local/cutscene_01.txt",
                               root / "data/local/cutscene_01.txt");
    std::vector<cutsceneElement> pages;
    {
        engine::LoadContext ctx;
        ctx.engine = engine;
        // Reads the pages through the same kind of loader a scene uses. It returns an empty
        // message on success, and the context collects any further errors.
        ASSERT_TRUE(engine::FieldTraits<std::vector<cutsceneElement>>::Load(
                        engine::Json::parse(kChapterOnePages), pages, ctx)
                        .empty());
        ASSERT_TRUE(ctx.errors.empty()) << ctx.errors.front().Message();
    }
    // The victory leaves the game time at 0; the story is switched on by the overlay's animation.
    CutsceneScript& c = Build(pages, "cutscene", "textbox", "/local/cutscene_01.txt", false);
    // Set before the object is switched on, so the whole story, from its enter animation onwards,
    // runs with game time stopped.
    engine->time.timeScale = 0.0f;
    cutscene->gameObject().SetActive(true);
    engine->Frame(kFrame);
    for (const std::string& line : c.txt)
    {
        // The size is in bytes, so a character outside ASCII counts more than once towards the
        // limit.
        EXPECT_LT(line.size(), 110u) << "fits the dialogue box: " << line;
    }

    int shown = 0;
    std::vector<std::string> captions;
    // The 30 seconds are only a guard against a story that gets stuck; normally the closing door
    // ends the loop.
    for (double t = 0.0; t < 30.0 && !doorAnim->IsInState("Closing"); t += kFrame)
    {
        engine->Frame(kFrame);
        if (player->inCutscene && shown == 0)
        {
            // The enter animation's CutsceneStart has shown the first page.
            EXPECT_EQ(c.currentScene, 1);
            EXPECT_FALSE(dialogue->GetText().empty());
            shown = 1;
            captions.push_back(caption->IsEnabled() ? caption->GetText() : "");
        }
        else if (player->inCutscene)
        {
            // The player presses on every frame; only presses after a page has played in count.
            const int before = c.currentScene;
            // Pressing on every frame would race through the pages if the script accepted presses
            // early, and the count of pages would still have to come out right.
            c.InputConfirm();
            // A page counts when the index moves while one was left to show. After the sixth page
            // the index is 6, equal to the number of pages, so the confirm that ends the chapter
            // is not taken for a seventh.
            if (c.currentScene != before && before < static_cast<int>(pages.size()))
            {
                ++shown;
                EXPECT_FALSE(dialogue->GetText().empty()) << "page " << before;
                EXPECT_FALSE(name->GetText().empty()) << "page " << before;
                captions.push_back(caption->IsEnabled() ? caption->GetText() : "");
            }
        }
    }
    // The story must not restart game time to get its animations going.
    EXPECT_EQ(engine->time.timeScale, 0.0f);
    EXPECT_EQ(shown, 6);
    // The last page has type 60, and its caption is built from that number.
    EXPECT_EQ(captions.back(), "line 60");
    // The message after << is only evaluated when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(own->GetErrors().empty()) << own->GetErrors().front().Message();
    EXPECT_TRUE(textAnim->GetErrors().empty()) << textAnim->GetErrors().front().Message();
    EXPECT_EQ(manager->nextLevel, 2);
    EXPECT_TRUE(RunUntilTitle(2.0)) << "the door closes on real time and the menu loads";
}

TEST_F(Cutscene, PageListLoadsFromContentAndBadPagesAreLoadErrors)
{
    // Each row is a page list and a part of the error it must cause; a null error means that it
    // has to load. A type is next, prekiss or a plain number, so a sign, a trailing space or a
    // value too large for an int is refused, and so is a misspelt key.
    const struct
    {
        const char* pages;
        const char* error;
    } cases[] = {
        {kChapterOnePages, nullptr},
        {R"([{"nameLine": 0, "dialogueLine": 1, "type": "kiss"}])", "type 'kiss'"},
        {R"([{"nameLine": 0, "dialogueLine": 1, "type": "-3"}])", "type '-3'"},
        {R"([{"nameLine": 0, "dialogueLine": 1, "type": "17 "}])", "type '17 '"},
        {R"([{"nameLine": 0, "dialogueLine": 1, "type": "99999999999"}])", "type '99999999999'"},
        {R"([{"nameLine": 0, "dialogLine": 1, "type": "next"}])", "unknown key"},
        {R"([{"nameLine": -1, "dialogueLine": 1, "type": "next"}])", "0 or more"},
        {R"(["next"])", "expected a page object"},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.pages);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the scene is loaded.
        std::ofstream(root / "data/scenes/one.json")
            << R"({"format": "repairshift-scene", "version": 1, "objects": [{"name": "Cutscene", "components": [
                {"type": "CutsceneScript", "txtDir": "/local/story.txt", "sceneArray": )"
            << k.pages << "}]}]}";
        engine::Status s = engine->LoadSceneNow(1);
        if (k.error == nullptr)
        {
            ASSERT_TRUE(s.Ok()) << s.GetError().Message();
            auto* c = engine->Find("Cutscene")->GetComponent<CutsceneScript>();
            ASSERT_EQ(c->sceneArray.size(), 6u);
            // Checks the fields that vary from page to page, by index: the fourth page carries
            // "anim" and the fifth is the lead-in.
            EXPECT_EQ(c->sceneArray[3].achiev, "anim");
            EXPECT_EQ(c->sceneArray[4].type, "prekiss");
            EXPECT_EQ(c->sceneArray[5].dialogueLine, 7);
        }
        else
        {
            ASSERT_FALSE(s.Ok());
            // Looks for the fragment anywhere in the message, so the wording around it may change.
            EXPECT_NE(s.GetError().Message().find(k.error), std::string::npos) << s.GetError().Message();
        }
    }
}

TEST(CutsceneScript, TextNameIsTxtDirUpToItsFirstDotWithoutItsFirstCharacter)
{
    // "/local/a.b.txt" is cut at its first dot to "/local/a" and then loses the slash. ".txt" is
    // empty after the cut, and "x" after losing its only character; neither may fail.
    const struct
    {
        const char* dir;
        const char* name;
    } cases[] = {
        {"/local/cutscene_01.txt", "local/cutscene_01"},
        {"/local/a.b.txt", "local/a"},
        {"/local/plain", "local/plain"},
        {"x", ""},
        {".txt", ""},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CutsceneScript::ResourceName(c.dir), c.name) << c.dir;
    }
}

} // namespace game::test
