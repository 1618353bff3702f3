// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <filesystem>

#include <gtest/gtest.h>

#include "AnimTestFixture.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"
#include "platform/resources/DataPath.h"

namespace engine::test
{
namespace
{

// Passed to each run so that durations mean a fixed number of frames: 1.0 second is 60 steps and
// 4.0 seconds are 240.
constexpr double kFrame = 1.0 / 60.0;

/// Stands in for the door and overlay components: answers their animation events by name.
class Cinematics final : public Component
{
public:
    // Borrowed from the fixture. Make sets it right after adding the component, before any frame
    // can fire an event; Note uses it without a check.
    std::vector<std::string>* log = nullptr;
    void PlayOpen() { Note("PlayOpen"); }
    void Starter() { Note("Starter"); }
    void Loader() { Note("Loader"); }
    void IntroLoop() { Note("IntroLoop"); }
    void UnlockTime() { Note("UnlockTime"); }
    void Victory() { Note("Victory"); }
    void GameoverAudio() { Note("GameoverAudio"); }
    void Transition() { Note("Transition"); }

private:
    void Note(const char* op) { log->push_back(op); }
};

class AnimContent : public ::testing::Test
{
protected:
    // The animation system and its components are installed first, and the callbacks are then
    // registered under the names the controllers' events use. A name that does not match would
    // leave its event without a receiver and its entry out of the log.
    AnimContent() : engine(DataFolder())
    {
        AnimationSystem::Install(engine);
        RegisterAnimComponents(engine.Registry());
        engine.Registry()
            .Register<Cinematics>("Cinematics")
            .Op<&Cinematics::PlayOpen>("PlayOpen")
            .Op<&Cinematics::Starter>("Starter")
            .Op<&Cinematics::Loader>("Loader")
            .Op<&Cinematics::IntroLoop>("IntroLoop")
            .Op<&Cinematics::UnlockTime>("UnlockTime")
            .Op<&Cinematics::Victory>("Victory")
            .Op<&Cinematics::GameoverAudio>("GameoverAudio")
            .Op<&Cinematics::Transition>("Transition");
        // Cinematics play while the game is frozen.
        engine.time.timeScale = 0.0f;
    }

    // Builds the children before SetController, so the controller finds its targets by name. Black
    // and Caption also receive the image and the label that go with them.
    Animator& Make(const std::string& controllerName, const std::vector<std::string>& children)
    {
        GameObject& o = engine.CreateObject(controllerName);
        for (const std::string& c : children)
        {
            GameObject& child = engine.CreateObject(c, &o);
            if (c == "Black")
            {
                child.AddComponent<UIImage>();
            }
            if (c == "Caption")
            {
                child.AddComponent<TextLabel>();
            }
        }
        o.AddComponent<Cinematics>().log = &log;
        Animator& a = o.AddComponent<Animator>();
        // The fixture holds timeScale at 0, so an animator on game time would not advance and no
        // event would fire.
        a.updateMode = AnimatorUpdateMode::UnscaledTime;
        Status s = a.SetController(controllerName);
        EXPECT_TRUE(s.Ok()) << (s.Ok() ? "" : s.GetError().Message());
        return a;
    }

    // Declared before the engine and therefore destroyed after it, so the components' pointers to
    // the log stay valid for as long as the components exist.
    std::vector<std::string> log;
    Engine engine;
};

TEST_F(AnimContent, EveryControllerInTheDataFolderLoads)
{
    AnimationSystem& system = *engine.GetSystem<AnimationSystem>();
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder() + "/anim"))
    {
        if (entry.path().extension() == ".json")
        {
            ++count;
            // Controllers are looked up by file name without the extension, so door.json is
            // requested as "door".
            auto c = system.GetController(entry.path().stem().string());
            EXPECT_TRUE(c.Ok()) << (c.Ok() ? "" : c.GetError().Message());
        }
    }
    // Without this check an empty folder would let the test pass with nothing loaded.
    EXPECT_GT(count, 0);
}

TEST_F(AnimContent, DoorOpensThenReleasesAndClosesThenLoads)
{
    Animator& door = Make("door", {"Left", "Right"});
    engine.RunSeconds(1.0, kFrame);
    ASSERT_TRUE(door.GetErrors().empty()) << door.GetErrors()[0].Message();
    // The order carries meaning: the sound starts first, and the game is released only once the
    // door has opened. Comparing the whole log also catches an event that fires twice.
    EXPECT_EQ(log, (std::vector<std::string>{"PlayOpen", "Starter"}));
    EXPECT_TRUE(door.IsInState("Open"));
    EXPECT_LT(door.transform().Find("Left")->GetLocalPosition().x, -11.9f);

    door.SetTrigger("gameover");
    engine.RunSeconds(1.0, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"PlayOpen", "Starter", "Loader"}));
    EXPECT_NEAR(door.transform().Find("Right")->GetLocalPosition().x, 4.0f, 1e-4f)
        << "closed over the screen";
    EXPECT_TRUE(door.IsInState("Closing")) << "a closed door stays shut until the next scene replaces it";
}

TEST_F(AnimContent, FirstDoorOfTheRunIsShownOpenWithoutItsOpening)
{
    Animator& door = Make("door", {"Left", "Right"});
    // Set before the first frame, so the door goes to Open without passing through the opening
    // that would call PlayOpen and Starter.
    door.SetTrigger("noDoor");
    engine.RunSeconds(1.0, kFrame);
    EXPECT_TRUE(door.IsInState("Open"));
    EXPECT_TRUE(log.empty()) << "the script calls Starter itself for the first door";
}

TEST_F(AnimContent, OverlayCommandsCallBackAsTheGameNeeds)
{
    struct Case
    {
        const char* command;
        std::vector<std::string> expected;
        const char* endState;
    };
    const Case cases[] = {
        {"droneDeath", {"UnlockTime"}, "Hidden"},
        {"genFix", {"Victory"}, "Hidden"},
        {"genDeath", {"GameoverAudio", "Transition"}, "GenDeath"},
        {"charaDeath", {"GameoverAudio", "Transition"}, "CharaDeath"},
    };
    // The cases share one log and one engine. Each therefore clears the log, builds its own
    // overlay, and destroys it with one extra frame, so a late event cannot land in the next case.
    for (const Case& c : cases)
    {
        log.clear();
        Animator& overlay = Make("overlay", {"Black", "Caption", "Handle", "Card"});
        engine.RunFrames(2, kFrame);
        ASSERT_TRUE(overlay.GetErrors().empty()) << overlay.GetErrors()[0].Message();
        overlay.SetTrigger(c.command);
        // Long enough for the slowest command to finish. The two survivable commands return to
        // Hidden, while the two fatal ones stay in their last state because the door's reload ends
        // the scene.
        engine.RunSeconds(4.0, kFrame);
        EXPECT_EQ(log, c.expected) << c.command;
        EXPECT_EQ(overlay.GetCurrentStateName(), c.endState) << c.command;
        engine.Destroy(overlay.gameObject());
        engine.RunFrames(1, kFrame);
    }
}

TEST_F(AnimContent, OverlayIntroWaitsInItsLoopForTheConfirm)
{
    Animator& overlay = Make("overlay", {"Black", "Caption", "Handle"});
    engine.RunFrames(1, kFrame);
    overlay.SetTrigger("introStart");
    engine.RunSeconds(5.0, kFrame);
    // Five seconds pass but the event is logged once, so it marks the arrival in the loop and does
    // not repeat while the loop waits.
    EXPECT_EQ(log, (std::vector<std::string>{"IntroLoop"}));
    EXPECT_TRUE(overlay.IsInState("IntroLoop"));
    EXPECT_TRUE(overlay.transform().Find("Handle")->gameObject().activeSelf());

    overlay.SetTrigger("introEnd");
    engine.RunSeconds(1.0, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"IntroLoop", "UnlockTime"}));
    EXPECT_TRUE(overlay.IsInState("Hidden"));
    // Hidden must also look hidden: the handle is switched off and the black image is fully
    // transparent, so nothing of the intro is left over the game.
    EXPECT_FALSE(overlay.transform().Find("Handle")->gameObject().activeSelf());
    EXPECT_EQ(overlay.transform().Find("Black")->gameObject().GetComponent<UIImage>()->color.a, 0.0f);
}

} // namespace
} // namespace engine::test
