// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/resources/DataPath.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "platform/scene/TemplateStore.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/AparatusScript.h"
#include "shift/EngineScript.h"
#include "shift/RotationScript.h"
#include "shift/UpscaleAnimatorScript.h"
#include "support/LogCapture.h"
#include "support/SceneComponents.h"
#include "support/TestWorld.h"

namespace app
{
namespace
{
using engine::test::LogCapture;
using game::test::AllInScene;

/// A headless run set up as the game's programs set it up, in the given mode. A sprite that content names
/// but the art lacks is an error here, not a placeholder.
class ContentRun : public game::test::TestWorld
{
public:
    explicit ContentRun(int mode) : TestWorld(game::test::WorldOptions::AsTheGame())
    {
        // Strictness and the mode are both set in the constructor, so they hold before a test
        // loads its first template or scene.
        Sprites().SetStrict(true);
        Prefs().SetInt("mode", mode);
    }

    // Member initialisers run after the base class constructor and before this constructor's body,
    // so the world behind GetEngine() already exists when the reference is bound.
    engine::Engine& engine = GetEngine();
};

// Takes only the .json files directly in the templates folder and cuts the extension, so
// "door.json" would become "door", the form Templates().Get() is asked for. Subfolders are not
// searched, and a missing folder throws.
std::vector<std::string> TemplateNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder() + "/templates"))
    {
        if (entry.path().extension() == ".json")
        {
            names.push_back(entry.path().stem().string());
        }
    }
    // A directory is iterated in no specified order; sorting makes each run load the templates,
    // and report failures, in the same order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(ChapterContent, EveryTemplateLoadsWithoutComplaint)
{
    // Declared before the run, so the capture is already in place while the world is set up and is
    // still there when the world is torn down.
    LogCapture log;
    ContentRun run(1);
    std::vector<std::string> names = TemplateNames();
    // With no names the loop below would check nothing and the test would pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
    {
        // The error is read only when the result failed. EXPECT rather than ASSERT lets the loop
        // go on, so one run names every template that does not load.
        auto t = run.engine.Templates().Get(name);
        EXPECT_TRUE(t.Ok()) << name << ": " << (t ? "" : t.GetError().Message());
    }
    // A template may load and still log a complaint, so the log is checked apart from the results.
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

TEST(ChapterContent, ChapterScenesLoadWithTheirLevel)
{
    // One row holds what a chapter's scene file must give its director. Row 1 reads: scene 1, 3
    // generators, a goal of 6 repairs, doubleAfter 99, threeGenAfter 3, 45 s of base time and 1
    // boss. A deliberate change to the scene's tuning has to be made here as well.
    struct Case
    {
        int scene;
        int generators;
        int goal;
        int doubleAfter;
        int threeGenAfter;
        float baseTime;
        std::size_t bosses;
    };
    // Chapter 1 haunts with its Doppel; chapter 2 with exactly three, so its dash tutorial shows.
    const std::vector<Case> cases = {{1, 3, 6, 99, 3, 45.0f, 1}, {2, 4, 8, 4, 6, 54.0f, 3}};
    for (const Case& c : cases)
    {
        LogCapture log;
        // Each chapter gets a world of its own, so nothing from chapter 1 is left over when
        // chapter 2 is checked.
        ContentRun run(1);
        engine::Status loaded = run.engine.LoadSceneNow(c.scene);
        ASSERT_TRUE(loaded) << "scene " << c.scene << ": " << loaded.GetError().Message();
        // The director is read after two frames, so the checks see the values its running scripts
        // work with and not just what the scene file holds.
        run.engine.RunFrames(2);
        auto directors = AllInScene<game::RotationScript>(run.engine);
        // Exactly one director: none would make the index below invalid, and with two it would be
        // unclear which one runs the shift.
        ASSERT_EQ(directors.size(), 1u) << "scene " << c.scene;
        game::RotationScript& d = *directors[0];
        EXPECT_EQ(d.repairGoal, c.goal);
        EXPECT_EQ(d.doubleAfter, c.doubleAfter);
        EXPECT_EQ(d.defectCap, 2);
        EXPECT_EQ(d.threeGenAfter, c.threeGenAfter);
        EXPECT_FLOAT_EQ(d.baseTime, c.baseTime);
        EXPECT_TRUE(d.calmLevel);
        EXPECT_TRUE(d.hasIntro);
        EXPECT_EQ(d.boss.size(), c.bosses);
        EXPECT_EQ(d.totalEngines, c.generators);
        ASSERT_TRUE(d.playerScript) << "scene " << c.scene;
        // Addresses are compared, so a link to another director with equal values would still
        // fail.
        EXPECT_EQ(d.playerScript->rotationScript.Get(), &d) << "the player starts this director's shift";
        EXPECT_TRUE(d.droneAnimator);
        ASSERT_TRUE(d.upscaleAniScript);
        EXPECT_EQ(d.upscaleAniScript->playerScript.Get(), d.playerScript.Get());
        // Counts the generators in the scene independently of the director's own total; in chapter
        // 2 both must be 4.
        EXPECT_EQ(AllInScene<game::EngineScript>(run.engine).size(), static_cast<std::size_t>(c.generators));
        for (const auto& g : d.goodEngines)
        {
            ASSERT_TRUE(g);
            EXPECT_EQ(g->rotationScript.Get(), &d) << g->gameObject().Path();
            // Only the two signs pass; a 0 or any other factor fails.
            EXPECT_TRUE(g->xFlip == 1 || g->xFlip == -1) << g->gameObject().Path();
            EXPECT_EQ(g->playerScript.Get(), d.playerScript.Get()) << g->gameObject().Path();
        }
        // Every part the bag can ask for has a machine that makes it.
        std::vector<int> made;
        for (game::AparatusScript* m : AllInScene<game::AparatusScript>(run.engine))
        {
            made.push_back(m->junk);
            EXPECT_EQ(m->playerScript.Get(), d.playerScript.Get()) << m->gameObject().Path();
        }
        // Works on a copy that joins both pools. If the pool were {1, 2} and the override {3},
        // machines for 1, 2 and 3 would all be needed. Repeated codes do no harm, and a machine
        // whose part nobody asks for passes.
        std::vector<int> asked = d.junkPool;
        asked.insert(asked.end(), d.junkPoolOverride.begin(), d.junkPoolOverride.end());
        for (int code : asked)
        {
            EXPECT_NE(std::find(made.begin(), made.end(), code), made.end())
                << "scene " << c.scene << " asks for part " << code << " that no machine makes";
        }
        EXPECT_NE(game::ManagerScript::instance, nullptr) << "a chapter run on its own brings its manager";
        EXPECT_TRUE(log.lines.empty()) << "scene " << c.scene << ":\n" << log.All();
    }
}

TEST(ChapterContent, FirstChapterRunsHalfAMinuteWithoutComplaint)
{
    LogCapture log;
    ContentRun run(1);
    ASSERT_TRUE(run.engine.LoadSceneNow(1));
    auto directors = AllInScene<game::RotationScript>(run.engine);
    ASSERT_EQ(directors.size(), 1u);
    // A Ref turns false once its object is destroyed, so a scene change during the run shows up at
    // the ASSERT further down instead of leaving a dangling pointer.
    engine::Ref<game::RotationScript> director(directors[0]);
    run.engine.RunSeconds(1.0);
    EXPECT_EQ(director->defectCount, 0) << "the shift waits for the player's first step";

    // One short step on the stick, as a player would take it, starts the shift.
    engine::VirtualInput pad(*run.engine.GetSystem<engine::InputSystem>());
    ASSERT_TRUE(pad.SetVector("<Gamepad>/leftStick", {1.0f, 0.0f}));
    run.engine.RunSeconds(0.3);
    // The stick keeps its last value until it is set again, so it has to be centred to end the
    // step.
    ASSERT_TRUE(pad.SetVector("<Gamepad>/leftStick", {0.0f, 0.0f}));
    // Brings the total to 1.0 + 0.3 + 28.7 = 30 s, of which 29 s follow the first push of the
    // stick, well short of the 45 s repair time.
    run.engine.RunSeconds(28.7);

    EXPECT_EQ(run.engine.GetActiveScene(), 1);
    ASSERT_TRUE(director);
    EXPECT_GE(director->defectCount, 2) << "generators break once the shift runs";
    EXPECT_FALSE(director->gameEnded) << "45 s of repair time outlast the first half minute";
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

TEST(ChapterContent, ChapterTwoComingFromTheMenuTeachesTheDashBeforeTheShift)
{
    ContentRun run(1);
    // The title menu marks the intros as due, as a player's first visit does.
    ASSERT_TRUE(run.engine.LoadSceneNow(0));
    run.engine.RunSeconds(0.2);
    ASSERT_NE(game::ManagerScript::instance, nullptr);
    ASSERT_TRUE(game::ManagerScript::instance->introReady);
    ASSERT_TRUE(run.engine.LoadSceneNow(2));
    run.engine.RunSeconds(1.0);
    ASSERT_NE(run.engine.Find("HUD/DashTutorial"), nullptr)
        << "three haunting enemies: the dash practice shows";

    auto* events = run.engine.GetSystem<engine::RunEvents>();
    ASSERT_NE(events, nullptr);
    // Counts afresh on each call from the events recorded by then, so the same lambda serves
    // before and after the practice.
    auto defects = [&]
    {
        return std::count_if(events->Events().begin(), events->Events().end(),
                             [](const engine::RunEvents::Event& e) { return e.name == "defect"; });
    };
    engine::VirtualInput pad(*run.engine.GetSystem<engine::InputSystem>());
    // Walking about does not start the shift while the practice runs; four dashes do.
    ASSERT_TRUE(pad.SetVector("<Gamepad>/leftStick", {1.0f, 0.0f}));
    run.engine.RunSeconds(1.0);
    ASSERT_TRUE(pad.SetVector("<Gamepad>/leftStick", {0.0f, 0.0f}));
    // Together with the second of walking this gives 5 s in which a shift started too early would
    // show a defect.
    run.engine.RunSeconds(4.0);
    EXPECT_EQ(defects(), 0) << "no generator breaks before the practice is done";
    for (int dash = 0; dash < 4; ++dash)
    {
        // The stick is aimed before the button is tapped, and the sides alternate left, right,
        // left, right, so the dashes do not all carry the player the same way.
        ASSERT_TRUE(pad.SetVector("<Gamepad>/leftStick", {dash % 2 == 0 ? -1.0f : 1.0f, 0.0f}));
        ASSERT_TRUE(pad.Tap("<Gamepad>/buttonEast"));
        // Leaves 1.2 s of game time for each dash before the next tap.
        run.engine.RunSeconds(1.2);
    }
    ASSERT_TRUE(pad.SetVector("<Gamepad>/leftStick", {0.0f, 0.0f}));
    run.engine.RunSeconds(1.0);
    EXPECT_EQ(run.engine.Find("HUD/DashTutorial"), nullptr) << "the practice closes after the fourth dash";
    run.engine.RunSeconds(3.0);
    EXPECT_GE(defects(), 1) << "the shift starts after the practice";
}

TEST(ChapterContent, ALostShiftReloadsTheChapterItWasStartedIn)
{
    ContentRun run(1);
    ASSERT_TRUE(run.engine.LoadSceneNow(1));
    // at() throws if the scene has no director, where [] would be undefined. The Ref is needed
    // because this director is expected to be destroyed.
    engine::Ref<game::RotationScript> first(AllInScene<game::RotationScript>(run.engine).at(0));
    engine::VirtualInput pad(*run.engine.GetSystem<engine::InputSystem>());
    run.engine.RunSeconds(0.5);
    ASSERT_TRUE(pad.SetVector("<Gamepad>/leftStick", {0.0f, 1.0f}));
    run.engine.RunSeconds(0.3);
    ASSERT_TRUE(pad.SetVector("<Gamepad>/leftStick", {0.0f, 0.0f}));
    // Nobody repairs: the first generator runs out after its 45 s, the overlay plays and the door closes.
    run.engine.RunSeconds(52.0);
    // The active scene is 1 both before and after the loss, so its number alone cannot prove a
    // reload; the dead Ref does. The 52 s leave about 7 s after the 45 s timer for the overlay and
    // the door.
    EXPECT_FALSE(first) << "the lost chapter's scene is gone";
    EXPECT_EQ(run.engine.GetActiveScene(), 1) << "a chapter run on its own starts again, not the menu";
}

} // namespace app
