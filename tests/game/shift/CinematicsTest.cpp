// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/GhostAiScript.h"
#include "menus/CutsceneScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/display/DisplaySystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateStore.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/CameraCleanScript.h"
#include "shift/CameraScript.h"
#include "shift/RotationScript.h"
#include "shift/TransitionScript.h"
#include "shift/UpscaleAnimatorScript.h"
#include "support/TestWorld.h"

namespace game::test
{
namespace
{

// Zero-based index of "Tier III" in the m.txt that SetUp writes (zero, one, two, three, Tier III,
// five). BuildLevel hands it to the overlay and the haunting intro test expects that caption, so
// adding or moving lines in m.txt means changing this number too.
constexpr int kTierLine = 4;

/// Stands in for an enemy bound to the level-end wipe.
class WipeProbe final : public engine::Component
{
public:
    // Counts calls instead of setting a flag, so a wipe that fires twice fails the tests that
    // expect exactly 1.
    int wipes = 0;
    void WipeEvent() { ++wipes; }
};

/// The same small door scene under every number, so a reload can be seen to have happened.
std::string DoorScene()
{
    // The child names are part of the contract: the door controller moves children called Left and
    // Right, and renaming them would leave its tracks without a target. The Player is named
    // through "@Player:PlayerScript", so its name matters as well.
    return R"({"format": "repairshift-scene", "version": 1, "objects": [
        {"name": "Player", "tag": "Player", "components": [{"type": "PlayerScript"}]},
        {"name": "Door", "components": [
            {"type": "Animator", "controller": "door"},
            {"type": "TransitionScript", "playerScript": "@Player:PlayerScript",
             "doorCloseSound": "doorClose", "doorOpenSound": "doorOpen"}],
         "children": [{"name": "Left"}, {"name": "Right"}]}]})";
}

/// A run over a data folder of its own: the game's real door and overlay controllers, three scenes that
/// hold a player and a door, short text tables; the manager is made in code and survives every load.
/// A chapter's overlay and director are built in code on top of the loaded scene, as a level places them.
class Cinematics : public ::testing::Test
{
protected:
    // The order matters: the data folder is complete before the world is built on it, WipeProbe
    // and the clips are registered before a scene or helper asks for them by name, and the manager
    // comes last, before any scene is loaded.
    void SetUp() override
    {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name plus process id gives each test its own folder, so test processes running in
        // parallel do not overwrite each other's scenes. A leftover folder with the same name is
        // removed first.
        root = std::filesystem::temp_directory_path() /
               ("rs-cinema-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data/anim");
        std::filesystem::create_directories(root / "data/scenes");
        std::filesystem::create_directories(root / "data/local");
        // Copies the game's own controllers, so a change to their timing or events shows up in
        // these tests. copy_file throws when a source is absent, which fails the test here and not
        // later as a puzzling animation error.
        for (const char* c : {"door.json", "overlay.json", "cutscene.json"})
        {
            std::filesystem::copy_file(std::filesystem::path(RS_DATA_DIR) / "anim" / c,
                                       root / "data/anim" / c);
        }
        // A controller with two triggers, a single state and no transitions. Nothing in it uses a
        // trigger up, so a test can still ask IsTriggerSet some frames after the trigger was set.
        std::ofstream(root / "data/anim/marks.json")
            << R"({"format": "repairshift-anim", "version": 1, "parameters": [
                {"name": "fixed", "type": "trigger"}, {"name": "genFix", "type": "trigger"}],
                "clips": {"idle": {"length": 1.0}}, "states": [{"name": "Idle", "clip": "idle"}]})";
        // The position in this list is the scene number the tests use: menu.json is 0, one.json is
        // 1 and two.json is 2.
        std::ofstream(root / "data/scenes/scenes.json") << R"({"format": "repairshift-scenes", "version": 1,
                   "scenes": ["menu.json", "one.json", "two.json"]})";
        for (const char* s : {"menu.json", "one.json", "two.json"})
        {
            // The temporary stream closes at the end of the statement, so the file is fully
            // written before anything reads it. The other files written here rely on the same
            // rule.
            std::ofstream(root / "data/scenes" / s) << DoorScene();
        }
        std::ofstream(root / "data/local/m.txt") << "zero\none\ntwo\nthree\nTier III\nfive";
        std::ofstream(root / "data/local/ch.txt") << "Chapter One";
        std::ofstream(root / "data/local/story.txt") << "Jun\n\"Lights on.\"\n\"Home.\"";

        WorldOptions options;
        options.dataFolder = (root / "data").string();
        world = std::make_unique<TestWorld>(std::move(options));
        engine = &world->GetEngine();
        // The name given to Op is the one BuildLevel binds with wipeEvent.Add and the one the
        // scene text uses in "@Enemy:WipeProbe.WipeEvent". All three must stay the same.
        engine->Registry().Register<WipeProbe>("WipeProbe").Op<&WipeProbe::WipeEvent>("WipeEvent");
        prefs = &world->Prefs();
        audio = &world->Audio();
        display = &world->GetDisplay();
        for (const char* name :
             {"doorOpen", "doorClose", "gameover", "ghostIntro", "shiftTheme", "menuTheme"})
        {
            world->Clip(name);
        }
        BuildManager();
    }

    void TearDown() override
    {
        // The world goes first, so no engine object outlives its data folder. From here on the raw
        // pointers in the fixture dangle, which is harmless because each test gets a fixture of
        // its own.
        world.reset();
        std::filesystem::remove_all(root);
    }

    // Pairs the name with whatever the library finds for it. Use only names from the clip list in
    // SetUp; a new clip has to be added there first.
    engine::AudioClipRef Clip(const std::string& name) const
    {
        return {name, audio->GetLibrary().Find(name)};
    }

    void BuildManager()
    {
        engine::GameObject& o = engine->CreateObject("GameManager");
        // The object stays inactive until its four long sources and the music source are in place,
        // and the last line switches it on, so the manager does not become active half wired.
        o.SetActive(false);
        manager = &o.AddComponent<ManagerScript>();
        // LongPlayed searches exactly these sources. With four of them, a door sound and a
        // game-over sound can be held side by side.
        for (int i = 0; i < 4; ++i)
        {
            manager->audioLongArray.emplace_back(
                &engine->CreateObject("long", &o).AddComponent<engine::AudioSource>());
        }
        auto& music = engine->CreateObject("music", &o).AddComponent<engine::AudioSource>();
        music.SetOutputGroup(engine::AudioGroup::Music);
        manager->musicSource = engine::Ref<engine::AudioSource>(&music);
        o.SetActive(true);
    }

    /// Scene n as the game reaches it after the menu: the chapter was chosen and the first door is past.
    void EnterChapter(int chapter)
    {
        // These fields are set before the load because the new scene's door acts on them: with
        // firstTransition still true it would release the player at once, and OpenDoor would have
        // nothing to wait for. nextLevel is the scene a closing door loads, so a lost chapter
        // comes back to itself.
        manager->firstTransition = false;
        manager->mainMenu = false;
        manager->nextLevel = chapter;
        // A failed ASSERT leaves only this helper, not the calling test. FindScene is then
        // skipped, and player and door keep their earlier values.
        ASSERT_TRUE(engine->LoadSceneNow(chapter).Ok());
        FindScene();
    }

    void FindScene()
    {
        // A load replaces the scene's objects, so both pointers must be fetched again after each
        // one. RunUntilReload and EnterChapter do this themselves; a test that calls LoadSceneNow
        // directly has to do it by hand.
        player = engine->Find("Player")->GetComponent<PlayerScript>();
        door = engine->Find("Door")->GetComponent<TransitionScript>();
    }

    /// The chapter's overlay and director, wired as a level scene wires them.
    void BuildLevel()
    {
        // Needs player and door from FindScene, so call it after EnterChapter, and again after
        // each load that needs a level. The children are created before SetController because the
        // overlay controller addresses them by name: Black, Caption, Handle and Card.
        engine::GameObject& o = engine->CreateObject("Overlay");
        engine::GameObject& black = engine->CreateObject("Black", &o);
        black.AddComponent<engine::UIImage>();
        engine::GameObject& caption = engine->CreateObject("Caption", &o);
        engine::GameObject& handle = engine->CreateObject("Handle", &o);
        engine::GameObject& flip = engine->CreateObject("Flip", &handle);
        card = &engine->CreateObject("Card", &o);
        // Starts hidden, so finding it active after a loss proves that the overlay raised it. The
        // reason label hangs below it and appears with it.
        card->SetActive(false);
        overlay = &o.AddComponent<UpscaleAnimatorScript>();
        auto& a = o.AddComponent<engine::Animator>();
        ASSERT_TRUE(a.SetController("overlay").Ok());
        overlayAnim = &a;
        overlay->tranScript = engine::Ref<TransitionScript>(door);
        overlay->flipSprite = engine::Ref<engine::GameObject>(flip);
        overlay->handle = engine::Ref<engine::GameObject>(handle);
        overlay->playerScript = engine::Ref<PlayerScript>(player);
        overlay->ghostTier = engine::Ref<engine::TextLabel>(caption.AddComponent<engine::TextLabel>());
        overlay->tierNumber = kTierLine;
        overlay->reasonText = &engine->CreateObject("Reason", card).AddComponent<engine::TextLabel>();
        overlay->gameoverClip = Clip("gameover");
        overlay->ghostIntroAudio = Clip("ghostIntro");
        score = &engine->CreateObject("Score");
        overlay->scoreObject = engine::Ref<engine::GameObject>(*score);
        controls = &engine->CreateObject("MobileControls");
        overlay->mcontrols = engine::Ref<engine::GameObject>(*controls);
        engine::GameObject& screen = engine->CreateObject("Screen");
        screenAnim = &screen.AddComponent<engine::Animator>();
        ASSERT_TRUE(screenAnim->SetController("marks").Ok());
        overlay->screenAnim = engine::Ref<engine::Animator>(screenAnim);
        // Two listeners, so the victory test can tell a wipe that reaches the whole arena from one
        // that stops at the first enemy.
        for (int i = 0; i < 2; ++i)
        {
            engine::GameObject& e = engine->CreateObject("Enemy " + std::to_string(i));
            enemies.push_back(&e.AddComponent<WipeProbe>());
            overlay->wipeEvent.Add(*enemies.back(), "WipeEvent");
        }

        engine::GameObject& g = engine->CreateObject("Generator");
        // Away from the origin and different from the player's position in the tests, so the
        // overlay's handle can match it only by being moved there.
        g.transform().SetPosition(engine::Vec2{3.0f, -2.0f});
        generator = &g;
        genAnim = &g.AddComponent<engine::Animator>();
        ASSERT_TRUE(genAnim->SetController("marks").Ok());

        engine::GameObject& d = engine->CreateObject("Director");
        director = &d.AddComponent<RotationScript>();
        d.AddComponent<engine::SpriteRenderer>().SetEnabled(false);
        director->playerScript = engine::Ref<PlayerScript>(player);
        director->upscaleAniScript = engine::Ref<UpscaleAnimatorScript>(overlay);
        // One repair is enough, so a single ScoreUpdate call wins the chapter.
        director->repairGoal = 1;
        engine::GameObject& ghost = engine->CreateObject("Ghost");
        director->boss.emplace_back(&ghost.AddComponent<GhostAiScript>());
        ghost.SetActive(false);
        // The link runs both ways: the director already holds the player, and the player now holds
        // the director. Both objects exist by this point.
        player->rotationScript = engine::Ref<RotationScript>(director);
    }

    /// The chapter's closing story, two pages, waiting inactive and bound to the level-end wipe as a
    /// chapter binds it.
    void BuildStory()
    {
        // Call after BuildLevel, since it uses the overlay's wipe event. The object stays inactive
        // and only the wipe's Play call brings it up, which is how the victory test detects the
        // start of the story.
        engine::GameObject& o = engine->CreateObject("Cutscene");
        o.SetActive(false);
        ASSERT_TRUE(o.AddComponent<engine::Animator>().SetController("cutscene").Ok());
        story = &o.AddComponent<CutsceneScript>();
        story->txtDir = "/local/story.txt";
        story->playerScript = engine::Ref<PlayerScript>(player);
        story->tranScript = engine::Ref<TransitionScript>(door);
        // Each page names a line of story.txt. The tests follow the pages through currentScene,
        // which reads 1 on the first page and 2 on the second.
        for (int line : {1, 2})
        {
            cutsceneElement page;
            page.dialogueLine = line;
            story->sceneArray.push_back(page);
        }
        overlay->wipeEvent.Add(*story, "Play");
    }

    /// Runs real frames until the story takes a confirm (its page has played in), at most two seconds.
    void RunUntilStoryReady()
    {
        // Steps one frame at a time so that it stops as soon as the page is ready and does not eat
        // into the time the test measures next. 120 frames at 60 a second make up the two seconds.
        for (int i = 0; i < 120 && !story->sceneReady; ++i)
        {
            engine->RunFrames(1);
        }
        ASSERT_TRUE(story->sceneReady);
    }

    /// Runs until the door has opened and released the game (or a second has passed).
    void OpenDoor()
    {
        // Gives up after 90 frames, 1.5 seconds at 60 frames a second, and reports nothing.
        // Callers that depend on an open door check inputsBlocked afterwards.
        for (int i = 0; i < 90 && (player == nullptr || player->inputsBlocked); ++i)
        {
            engine->RunFrames(1);
        }
    }

    /// Runs frames until the active scene is not the one that was loaded when this started (a load).
    bool RunUntilReload(double seconds, engine::GameObject* oldObject)
    {
        // The reference turns false once its object is destroyed, and that is the sign of a
        // reload. Pass an object that belongs to the current scene; the manager survives loads and
        // would run the loop to its end.
        engine::Ref<engine::GameObject> watch(oldObject);
        // Seconds become frames at 60 a second, so 2.0 allows 120 frames. The check after the loop
        // also catches a load in the very last frame.
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && watch; ++i)
        {
            engine->RunFrames(1);
        }
        if (watch)
        {
            return false;
        }
        // Only player and door are refreshed. The overlay, director, generator and other
        // BuildLevel pointers still refer to objects that went with the old scene.
        FindScene();
        return true;
    }

    float Db(const char* name) const
    {
        float db = 0.0f;
        audio->GetMixer().GetFloat(name, db);
        return db;
    }

    bool LongPlayed(const std::string& name) const
    {
        for (const auto& s : manager->audioLongArray)
        {
            // Asks what is sounding at this moment. A clip that has already ended counts as not
            // played, so a test has to ask while the sound can still be running.
            if (s && s->GetClip().name == name && s->IsPlaying())
            {
                return true;
            }
        }
        return false;
    }

    // Reports each error as a failure of its own and carries on, so one run lists all the tracks
    // that found no target.
    void ExpectNoBindingErrors(engine::Animator* a)
    {
        ASSERT_NE(a, nullptr);
        for (const auto& e : a->GetErrors())
        {
            ADD_FAILURE() << e.Message();
        }
    }

    std::filesystem::path root;
    // Owns the engine and everything in it. The raw pointers that follow are borrowed: the
    // manager's stays good across loads, while those to scene objects end with the scene they came
    // from.
    std::unique_ptr<TestWorld> world;
    engine::Engine* engine = nullptr;
    engine::Preferences* prefs = nullptr;
    engine::AudioSystem* audio = nullptr;
    engine::Display* display = nullptr;
    ManagerScript* manager = nullptr;
    PlayerScript* player = nullptr;
    engine::GameObject* card = nullptr;
    TransitionScript* door = nullptr;
    UpscaleAnimatorScript* overlay = nullptr;
    engine::Animator* overlayAnim = nullptr;
    engine::Animator* screenAnim = nullptr;
    engine::Animator* genAnim = nullptr;
    engine::GameObject* generator = nullptr;
    engine::GameObject* score = nullptr;
    engine::GameObject* controls = nullptr;
    RotationScript* director = nullptr;
    CutsceneScript* story = nullptr;
    // BuildLevel appends to this list and does not empty it, so a test that builds a second level
    // must clear it in between.
    std::vector<WipeProbe*> enemies;
};

TEST_F(Cinematics, FirstDoorOfTheRunOpensAtOnceLaterDoorsReleaseOnlyWhenOpen)
{
    // Loads scene 0 directly because EnterChapter would clear firstTransition, and the first door
    // of the run is the case under test.
    ASSERT_TRUE(engine->LoadSceneNow(0).Ok());
    FindScene();
    // Time and background sound start in the wrong state on purpose. The checks after one frame
    // then prove that the door's start restored them, not that they were never changed.
    engine->time.timeScale = 0.0f;
    manager->backgroundSoundDisabled = true;
    engine->RunFrames(1);
    EXPECT_FALSE(player->inputsBlocked) << "the first scene of the run releases the player at its start";
    EXPECT_EQ(engine->time.timeScale, 1.0f);
    EXPECT_FALSE(manager->backgroundSoundDisabled);
    EXPECT_FALSE(manager->firstTransition);
    engine->RunFrames(2);
    EXPECT_TRUE(door->animator->IsInState("Open")) << "shown open, without its opening";
    ExpectNoBindingErrors(door->animator.Get());

    // The menu's door closes; its end loads the chapter the menu chose.
    manager->mainMenu = false;
    // Scene 2 is neither the active scene nor the next state of a plain reload, so arriving there
    // shows that the door used nextLevel.
    manager->nextLevel = 2;
    // Half a second is long enough for an opening sound to show: the later door in this test has
    // started its sound after the same 30 frames.
    engine->RunFrames(30);
    EXPECT_FALSE(LongPlayed("doorOpen")) << "the first door has no opening, so no opening sound";
    door->Transition();
    EXPECT_TRUE(LongPlayed("doorClose"));
    ASSERT_TRUE(RunUntilReload(2.0, engine->Find("Door")));
    EXPECT_EQ(engine->GetActiveScene(), 2);
    engine->time.timeScale = 0.0f; // as a frozen level end would leave it

    // The opening ends between these two checks: after 30 frames the player is still held, after
    // 60 the door has released the game. It gets there with timeScale at 0, so the door must run
    // on real time.
    engine->RunFrames(30);
    EXPECT_TRUE(player->inputsBlocked) << "a later scene waits for its door";
    EXPECT_EQ(engine->time.timeScale, 0.0f);
    EXPECT_TRUE(LongPlayed("doorOpen")) << "the opening has begun, with its sound";
    engine->RunFrames(30);
    EXPECT_FALSE(player->inputsBlocked);
    EXPECT_EQ(engine->time.timeScale, 1.0f);
}

TEST_F(Cinematics, LostChapterPlaysItsGameOverThenReloadsItself)
{
    struct Case
    {
        const char* name;
        bool playerKilled;
        const char* command;
    };
    for (const Case c :
         {Case{"generator expired", false, "genDeath"}, Case{"player killed", true, "charaDeath"}})
    {
        SCOPED_TRACE(c.name);
        // The second case starts in the scene the first one reloaded. Loading again and rebuilding
        // the level gives it fresh objects, while the manager carries over from one case to the
        // next.
        EnterChapter(1);
        BuildLevel();
        OpenDoor();
        ASSERT_FALSE(player->inputsBlocked);
        ExpectNoBindingErrors(overlayAnim);
        engine::Transform& flip = overlay->flipSprite->transform();
        if (c.playerKilled)
        {
            // This value makes the hit fatal. The drone tests below call Gameover with the same
            // arguments but leave droneState alone, and get "droneDeath" instead of "charaDeath".
            director->droneState = 2;
            player->transform().SetPosition(engine::Vec2{-1.0f, 1.0f});
            director->Gameover(player->transform(), true, 1);
        }
        else
        {
            director->Gameover(generator->transform(), false, -1);
        }
        EXPECT_EQ(overlay->lastCommand, c.command);
        EXPECT_EQ(engine->time.timeScale, 0.0f);
        EXPECT_TRUE(manager->backgroundSoundDisabled);
        // The last argument of Gameover ends up as the x scale of the flip object: 1 for the
        // killed player, and -1, a mirrored picture, for the generator.
        EXPECT_EQ(flip.GetLocalScale().x, c.playerKilled ? 1.0f : -1.0f);
        engine::Vec2 shown = overlay->handle->transform().GetPosition().xy();
        EXPECT_EQ(shown, c.playerKilled ? engine::Vec2(-1.0f, 1.0f) : engine::Vec2(3.0f, -2.0f));

        engine->RunSeconds(0.5);
        EXPECT_TRUE(LongPlayed("gameover")) << "the overlay runs on real time while the game is frozen";
        // From issue 20: a lost shift says why, for a moment, before the door closes.
        EXPECT_TRUE(card->activeSelf()) << "the game-over card is up";
        // Looks the expected text up the same way the game does, through the manager and the
        // overlay's own line constants, so rewording m.txt does not break the check.
        EXPECT_EQ(overlay->reasonText->text,
                  ManagerScript::Line(manager->menuTxt, c.playerKilled
                                                            ? UpscaleAnimatorScript::kCharaDeathLine
                                                            : UpscaleAnimatorScript::kGenDeathLine));
        // BuildLevel made the Director and the scene files do not contain one, so it disappears
        // exactly when the chapter is loaded again.
        engine::GameObject* oldDirector = engine->Find("Director");
        engine::Ref<engine::GameObject> stillThere(oldDirector);
        // Together with the half second above, the card has now been up for 2.0 seconds and the
        // old scene must still be there. The reload may take up to 4 more.
        engine->RunSeconds(1.5);
        EXPECT_TRUE(stillThere) << "the card stays readable before the door closes and the chapter reloads";
        ASSERT_TRUE(RunUntilReload(4.0, oldDirector)) << "the door closed and the chapter loaded again";
        EXPECT_EQ(engine->GetActiveScene(), 1);
        EXPECT_TRUE(player->inputsBlocked);
        OpenDoor();
        EXPECT_FALSE(player->inputsBlocked);
        EXPECT_EQ(engine->time.timeScale, 1.0f);
        EXPECT_FALSE(manager->backgroundSoundDisabled) << "the new door allows background sounds again";
        EXPECT_EQ(manager->nextLevel, 1);
        // The probes were destroyed with the old scene. Without this the next BuildLevel would
        // leave four entries, the first two of them dangling.
        enemies.clear();
    }
}

TEST_F(Cinematics, VictoryClearsTheArenaAndHandsTheChapterToItsStory)
{
    // The saved progress equals the chapter being played, so finishing chapter 1 has to raise it
    // to 2. The last line of the test checks that.
    prefs->SetInt("lvl", 1);
    EnterChapter(1);
    BuildLevel();
    BuildStory();
    OpenDoor();
    engine::Transform& gen = generator->transform();
    // Reaches repairGoal at once. The director stops time and starts the overlay; the rest of the
    // victory waits for the overlay's animation to call back.
    director->ScoreUpdate(gen, genAnim, -1);
    EXPECT_EQ(overlay->lastCommand, "genFix");
    EXPECT_EQ(engine->time.timeScale, 0.0f);

    // Brackets the callback: nothing is marked or wiped at 0.9 seconds, and everything is at 1.1.
    // A change to the length of the overlay's victory clip moves this moment, and these two waits
    // must follow it.
    engine->RunSeconds(0.9);
    EXPECT_FALSE(genAnim->IsTriggerSet("fixed")) << "the winner is marked by the overlay, later";
    EXPECT_EQ(enemies[0]->wipes, 0);
    EXPECT_FALSE(story->gameObject().activeSelf()) << "the story waits for the victory scene";
    engine->RunSeconds(0.2);
    EXPECT_EQ(engine->time.timeScale, 1.0f);
    EXPECT_TRUE(genAnim->IsTriggerSet("fixed"));
    EXPECT_TRUE(screenAnim->IsTriggerSet("genFix"));
    EXPECT_EQ(enemies[0]->wipes, 1);
    EXPECT_EQ(enemies[1]->wipes, 1);
    EXPECT_FALSE(score->activeSelf());
    EXPECT_TRUE(story->gameObject().activeSelf()) << "the wipe that clears the arena starts the story";
    EXPECT_TRUE(player->inputsBlocked);

    // The story's entrance plays, then its first page shows and the confirm goes to the story.
    engine->RunSeconds(1.0);
    EXPECT_TRUE(player->inCutscene);
    EXPECT_FALSE(player->inputsBlocked);
    EXPECT_EQ(story->currentScene, 1);
    RunUntilStoryReady();

    // Nobody confirms: the overlay has played out and leaves the chapter to the story.
    engine->RunSeconds(3.0);
    // The scene number alone would not reveal a reload of chapter 1 into itself. The surviving
    // Director rules that out, and the silent door shows that no change of scene is under way.
    EXPECT_EQ(engine->GetActiveScene(), 1);
    EXPECT_NE(engine->Find("Director"), nullptr);
    EXPECT_FALSE(LongPlayed("doorClose"));
    EXPECT_EQ(manager->nextLevel, 1);
    overlay->Victory(); // a repeated callback neither restarts the story nor completes the chapter
    engine->RunFrames(1);
    EXPECT_EQ(story->currentScene, 1);
    EXPECT_EQ(manager->nextLevel, 1);

    // The confirm router hands each confirm to the story: the second page, then the end of the chapter.
    story->InputConfirm();
    EXPECT_EQ(story->currentScene, 2);
    // The story takes a confirm only once its page has played in, so the second page needs a wait
    // of its own before the last confirm.
    RunUntilStoryReady();
    EXPECT_FALSE(LongPlayed("doorClose"));
    story->InputConfirm();
    EXPECT_TRUE(LongPlayed("doorClose"));
    ASSERT_TRUE(RunUntilReload(3.0, engine->Find("Director")));
    EXPECT_EQ(engine->GetActiveScene(), 0) << "the completed chapter leads to the menu";
    // nextLevel is already 2 although the door led to scene 0, so the menu has the following
    // chapter at hand. Reading "lvl" with 1 as the fallback means the 2 can only come from a
    // stored value.
    EXPECT_EQ(manager->nextLevel, 2);
    EXPECT_EQ(manager->subMenu, 4);
    EXPECT_EQ(prefs->GetInt("lvl", 1), 2);
}

TEST_F(Cinematics, DroneHitReleasesTheGameAndReplaysAnExpiryHeldBack)
{
    EnterChapter(1);
    BuildLevel();
    OpenDoor();
    // An unusual level, so any code that put the music back to a standard volume would change the
    // decibels compared below.
    manager->VolumeChange("musicVolume", 0.3f);
    const float musicBefore = Db("musicVolume");

    director->Gameover(player->transform(), true, 1);
    EXPECT_EQ(overlay->lastCommand, "droneDeath");
    EXPECT_TRUE(overlay->droneHit);
    EXPECT_EQ(engine->time.timeScale, 0.0f);
    EXPECT_TRUE(player->inputsBlocked);
    // Lands inside the overlay's run: at 0.6 seconds the drone hit is still showing, and by 1.3
    // seconds it has released the game. The expiry has to fall between the two to be held back.
    engine->RunSeconds(0.6);
    director->Gameover(generator->transform(), false, 1); // expires while the overlay plays: held back
    EXPECT_EQ(overlay->lastCommand, "droneDeath");
    EXPECT_FALSE(director->gameEnded);

    // One wait covers both steps. The release ends the drone hit, and the director then repeats
    // the stored expiry, which freezes time again; that is why timeScale is 0 here but 1 in the
    // test without an expiry.
    engine->RunSeconds(0.7);
    EXPECT_FALSE(overlay->droneHit);
    EXPECT_FLOAT_EQ(Db("musicVolume"), musicBefore) << "a drone hit never touches the music level";
    EXPECT_EQ(overlay->lastCommand, "genDeath") << "the expiry comes right after the release";
    EXPECT_TRUE(director->gameEnded);
    EXPECT_EQ(engine->time.timeScale, 0.0f);
    ASSERT_TRUE(RunUntilReload(5.0, engine->Find("Director")));
    EXPECT_EQ(engine->GetActiveScene(), 1);
}

TEST_F(Cinematics, DroneHitAloneGivesTheGameBack)
{
    EnterChapter(1);
    BuildLevel();
    OpenDoor();
    // PlayShortSound makes its source from soundPrefab, which BuildManager leaves unset. This test
    // therefore supplies a minimal template with one AudioSource before it asks for a sound.
    auto made = engine->Templates().Add("sound", R"({"format": "repairshift-template", "version": 1,
        "root": {"name": "Sound", "components": [{"type": "AudioSource"}]}})");
    ASSERT_TRUE(made.Ok()) << made.GetError().Message();
    manager->soundPrefab.prototype = made.Value();
    engine::AudioSource* hum = manager->PlayShortSound(Clip("shiftTheme"), false);
    ASSERT_NE(hum, nullptr);
    director->Gameover(player->transform(), true, 1);
    EXPECT_TRUE(hum->IsPaused()) << "the hit pauses the short sounds";
    engine->RunSeconds(1.3);
    EXPECT_TRUE(hum->IsPlaying()) << "the release resumes them";
    EXPECT_FALSE(overlay->droneHit);
    EXPECT_EQ(engine->time.timeScale, 1.0f);
    EXPECT_FALSE(player->inputsBlocked);
    EXPECT_TRUE(overlayAnim->IsInState("Hidden"));
    EXPECT_FALSE(director->gameEnded);
    // Two more seconds with no load and no door sound show that a survivable hit leaves nothing
    // pending, unlike the fatal commands, which close the door after a while.
    engine->RunSeconds(2.0);
    EXPECT_EQ(engine->GetActiveScene(), 1) << "play goes on behind an open door";
    EXPECT_FALSE(LongPlayed("doorClose"));
}

TEST_F(Cinematics, HauntingIntroMufflesTheMusicUntilTheConfirm)
{
    // Stored before the chapter loads. A setting of 5 stands for half amplitude, so the normal
    // level is 20 * log10(0.5), about -6.0 dB, and the muffled one is 20 * log10(0.25), about
    // -12.0 dB.
    prefs->SetFloat("musicVolume", 5.0f);
    EnterChapter(1);
    BuildLevel();
    director->hasIntro = true;
    manager->introReady = true;
    OpenDoor();
    const float normal = 20.0f * std::log10(0.5f);

    director->GhostIntro();
    EXPECT_EQ(overlay->lastCommand, "introStart");
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_EQ(overlay->ghostTier->text, "Tier III");
    EXPECT_TRUE(LongPlayed("ghostIntro"));
    EXPECT_NEAR(Db("musicVolume"), 20.0f * std::log10(0.25f), 1e-3f) << "the music drops to half";
    EXPECT_EQ(engine->time.timeScale, 0.0f);

    // Far longer than the intro needs to reach its loop. It must still be waiting, with time
    // stopped and the player held, because only a confirm ends it.
    engine->RunSeconds(3.0);
    EXPECT_TRUE(overlay->inIntro) << "the intro waits in its loop";
    EXPECT_EQ(engine->time.timeScale, 0.0f);
    EXPECT_TRUE(player->inputsBlocked);

    // The confirm router answers the player's confirm during the loop.
    overlay->Activator("introEnd", player->transform(), 1);
    // The end comes in two parts: the intro flag and the on-screen controls change within the
    // call, while music, time and input return only when the closing animation has run, hence the
    // 0.6 second wait.
    EXPECT_FALSE(overlay->inIntro);
    EXPECT_TRUE(controls->activeSelf());
    engine->RunSeconds(0.6);
    EXPECT_NEAR(Db("musicVolume"), normal, 1e-3f);
    EXPECT_EQ(engine->time.timeScale, 1.0f);
    EXPECT_FALSE(player->inputsBlocked);
    EXPECT_TRUE(overlayAnim->IsInState("Hidden"));
}

TEST_F(Cinematics, IntroWithoutOnScreenControlsStillRuns)
{
    EnterChapter(1);
    BuildLevel();
    // Clears only the overlay's link; the controls object itself stays in the scene. It must still
    // be active at the end, since the overlay has no way to reach it.
    overlay->mcontrols.Reset();
    director->hasIntro = true;
    manager->introReady = true;
    OpenDoor();
    director->GhostIntro();
    engine->RunSeconds(2.0);
    ASSERT_TRUE(overlay->inIntro);
    overlay->Activator("introEnd", player->transform(), 1);
    engine->RunSeconds(0.6);
    EXPECT_EQ(engine->time.timeScale, 1.0f);
    EXPECT_TRUE(controls->activeSelf());
}

// --- Camera ---------------------------------------------------------------------------------------------

class CameraShake : public Cinematics
{
protected:
    // The rest position is set before the component is added, and one frame then runs so that the
    // script has started before a test shakes it. Without these steps it could take another
    // position for its rest.
    CameraScript& MakeCamera(engine::Vec3 rest)
    {
        engine::GameObject& c = engine->CreateObject("Main Camera");
        c.transform().SetLocalPosition(rest);
        auto& cam = c.AddComponent<CameraScript>();
        cam.camTransform = engine::Ref<engine::GameObject>(c);
        engine->RunFrames(1);
        return cam;
    }
    static float Distance(engine::Vec3 a, engine::Vec3 b)
    {
        // Measures the full three-dimensional offset, because the limit applies to its length and
        // not to each axis. An offset of 0.1 on all three axes counts as about 0.173.
        engine::Vec3 d = a - b;
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
};

TEST_F(CameraShake, StaysWithinItsAmountAndEndsAtRest)
{
    const engine::Vec3 rest{1.0f, 2.0f, -10.0f};
    CameraScript& cam = MakeCamera(rest);
    engine::Transform& t = cam.camTransform->transform();
    cam.Shakedown(0.2f, 0.2f);
    EXPECT_TRUE(cam.shakeActive);
    float largest = 0.0f;
    bool depthMoved = false;
    // Eleven frames are about 0.183 seconds, just short of the 0.2 second shake. The two frames
    // after the loop bring it to about 0.217, past the end.
    for (int i = 0; i < 11; ++i)
    {
        largest = std::max(largest, Distance(t.GetLocalPosition(), rest));
        depthMoved = depthMoved || t.GetLocalPosition().z != rest.z;
        engine->RunFrames(1);
    }
    EXPECT_GT(largest, 0.0f);
    // The small margin covers float rounding in the distance. The final position gets no margin,
    // because the script must put the rest position back and not merely undo its offsets.
    EXPECT_LE(largest, 0.2f + 1e-5f);
    EXPECT_TRUE(depthMoved) << "the offset is three-dimensional";
    engine->RunFrames(2);
    EXPECT_FALSE(cam.shakeActive);
    EXPECT_EQ(t.GetLocalPosition(), rest) << "exactly at rest";
}

TEST_F(CameraShake, RepeatedShakesNeverDrift)
{
    const engine::Vec3 rest{0.0f, 0.0f, -10.0f};
    CameraScript& cam = MakeCamera(rest);
    // Each new shake begins three frames into the one before, while the camera is off its place.
    // If a shake took the current position for its rest, the error would grow over the twenty
    // rounds.
    for (int i = 0; i < 20; ++i)
    {
        cam.Shakedown(0.3f, 0.5f);
        engine->RunFrames(3);
        EXPECT_EQ(cam.originalPos, rest) << "each new shake starts from the rest position";
    }
    engine->RunSeconds(0.5);
    EXPECT_EQ(cam.camTransform->transform().GetLocalPosition(), rest);
}

TEST_F(CameraShake, FrozenGameHoldsTheShakeUntilTimeRunsAgain)
{
    const engine::Vec3 rest{0.0f, 0.0f, -10.0f};
    CameraScript& cam = MakeCamera(rest);
    cam.Shakedown(0.2f, 0.2f);
    // Three frames first, so the camera is already displaced when time stops. The check for a
    // distance above zero then shows that the shake is held and not cancelled.
    engine->RunFrames(3);
    engine->time.timeScale = 0.0f;
    engine->RunSeconds(2.0);
    EXPECT_TRUE(cam.shakeActive) << "no game time has passed";
    EXPECT_GT(Distance(cam.camTransform->transform().GetLocalPosition(), rest), 0.0f);
    engine->time.timeScale = 1.0f;
    engine->RunSeconds(0.3);
    EXPECT_FALSE(cam.shakeActive);
    EXPECT_EQ(cam.camTransform->transform().GetLocalPosition(), rest);
}

TEST_F(CameraShake, SwitchedOffMidShakeIsLeftAtRest)
{
    const engine::Vec3 rest{2.0f, 0.0f, -10.0f};
    CameraScript& cam = MakeCamera(rest);
    cam.Shakedown(1.0f, 0.5f);
    engine->RunFrames(2);
    // No frame runs between this and the check, so the switch-off itself has to put the camera
    // back. The shake after reactivation shows that the rest position was kept.
    cam.gameObject().SetActive(false);
    EXPECT_EQ(cam.camTransform->transform().GetLocalPosition(), rest);
    cam.gameObject().SetActive(true);
    cam.Shakedown(0.1f, 0.1f);
    engine->RunSeconds(0.3);
    EXPECT_EQ(cam.camTransform->transform().GetLocalPosition(), rest);
}

TEST_F(CameraShake, SetsTheFrameRateAndKeepsAPlayingTrack)
{
    // Starts from a different rate, so the 60 read below must have been set by the camera script.
    display->SetTargetFrameRate(30);
    manager->MusicCheck(Clip("shiftTheme"));
    // Gives the track time to reach full volume. A restart would then show up as a lower volume or
    // as a playing time that falls back.
    engine->RunSeconds(1.0);
    ASSERT_EQ(manager->musicSource->GetClip().name, "shiftTheme");
    ASSERT_FLOAT_EQ(manager->musicSource->GetVolume(), 1.0f);
    const float playedBefore = manager->musicSource->GetTime();

    engine::GameObject& c = engine->CreateObject("Camera");
    auto& cam = c.AddComponent<CameraScript>();
    // Set after the component is created but before the next frame. The frame rate is already
    // changed by then, while the music is acted on in the frames that follow.
    cam.music = Clip("shiftTheme");
    EXPECT_EQ(display->GetTargetFrameRate(), 60) << "set at creation";
    engine->RunFrames(5);
    EXPECT_FLOAT_EQ(manager->musicSource->GetVolume(), 1.0f) << "the same track is not restarted";
    EXPECT_GT(manager->musicSource->GetTime(), playedBefore);

    engine::GameObject& other = engine->CreateObject("Other Camera");
    other.AddComponent<CameraScript>().music = Clip("menuTheme");
    engine->RunFrames(5);
    EXPECT_LT(manager->musicSource->GetVolume(), 1.0f) << "a new track fades the old one out";
    EXPECT_EQ(manager->musicCredit, "Music: Vardolen - menuTheme");
}

TEST_F(CameraShake, ScreenOutsideTheViewportIsPaintedBlackEachFrame)
{
    engine::RenderSystem& render = world->Render();
    engine::GameObject& c = engine->CreateObject("Main Camera");
    auto& camera = c.AddComponent<engine::Camera>();
    camera.rect = {0.25f, 0.0f, 0.5f, 1.0f};
    // Any colour but black will do, so the black clear cannot be mistaken for the camera's own.
    camera.backgroundColor = {0.2f, 0.3f, 0.4f, 1.0f};
    c.AddComponent<CameraCleanScript>();
    for (int frame = 0; frame < 3; ++frame)
    {
        engine->RunFrames(1);
        const engine::DrawList& items = render.GetDrawList();
        ASSERT_GE(items.Size(), 2u);
        // The full-screen clear has to come first in the list, since drawn later it would cover
        // the viewport.
        EXPECT_EQ(items[0].kind, engine::DrawKind::Clear);
        EXPECT_EQ(items[0].rect, (engine::ScreenRect{0.0f, 0.0f, 1280.0f, 720.0f}));
        EXPECT_EQ(items[0].color.a, 1.0f);
        EXPECT_EQ(items[0].color.r + items[0].color.g + items[0].color.b, 0.0f);
        EXPECT_EQ(items[1].kind, engine::DrawKind::Clear);
        // A quarter of 1280 gives x = 320, and half of it gives a width of 640, leaving a black
        // strip of 320 on either side.
        EXPECT_EQ(items[1].rect, (engine::ScreenRect{320.0f, 0.0f, 640.0f, 720.0f})) << "then the viewport";
        EXPECT_EQ(camera.rect, (engine::ViewportRect{0.25f, 0.0f, 0.5f, 1.0f})) << "viewport left as it was";
    }
}

TEST_F(Cinematics, ContentNamesLoadWithTheirOperations)
{
    // Replaces the plain door scene before EnterChapter loads it. BuildLevel is not called here:
    // the overlay, its links and the wipe binding all come from the text, which tests the names a
    // content file may use.
    std::ofstream(root / "data/scenes/one.json")
        << R"({"format": "repairshift-scene", "version": 1, "objects": [
        {"name": "Player", "components": [{"type": "PlayerScript"}]},
        {"name": "Door", "components": [{"type": "Animator", "controller": "door"},
            {"type": "TransitionScript", "playerScript": "@Player:PlayerScript"}],
         "children": [{"name": "Left"}, {"name": "Right"}]},
        {"name": "Enemy", "components": [{"type": "WipeProbe"}]},
        {"name": "Overlay", "components": [{"type": "Animator", "controller": "overlay"},
            {"type": "UpscaleAnimatorScript", "tranScript": "@Door:TransitionScript", "tierNumber": 4,
             "gameoverClip": "gameover", "wipeEvent": ["@Enemy:WipeProbe.WipeEvent"],
             "playerScript": "@Player:PlayerScript", "mcontrols": null}],
         "children": [{"name": "Black", "components": [{"type": "UIImage"}]},
                      {"name": "Caption", "components": [{"type": "TextLabel"}]}, {"name": "Handle"},
                      {"name": "Card"}]},
        {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraScript",
            "camTransform": "@Main Camera", "music": "shiftTheme"}, {"type": "CameraCleanScript"}]}]})";
    EnterChapter(1);
    engine->RunFrames(1);
    auto* ov = engine->Find("Overlay")->GetComponent<UpscaleAnimatorScript>();
    ASSERT_NE(ov, nullptr);
    ExpectNoBindingErrors(ov->animator.Get());
    ExpectNoBindingErrors(door->animator.Get());
    EXPECT_EQ(ov->tranScript.Get(), door);
    // The scene text gives no update mode for either animator, so the value checked here comes
    // from code. Without it the overlay and the door would stand still whenever timeScale is 0.
    EXPECT_EQ(ov->animator->updateMode, engine::AnimatorUpdateMode::UnscaledTime)
        << "overlays run on real time";
    EXPECT_EQ(door->animator->updateMode, engine::AnimatorUpdateMode::UnscaledTime);
    ov->Victory();
    EXPECT_EQ(engine->Find("Enemy")->GetComponent<WipeProbe>()->wipes, 1);
    EXPECT_EQ(manager->requestedTrack.name, "shiftTheme");
}

} // namespace
} // namespace game::test
