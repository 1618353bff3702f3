// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/InteractionScript.h"

#include <gtest/gtest.h>

#include "ShiftFixture.h"
#include "menus/CutsceneScript.h"
#include "menus/MenuScript.h"
#include "player/IHighlightable.h"
#include "player/InputScript.h"

namespace game::test
{
namespace
{
/// Presses confirm for one frame, between the input layer's update and the readers'.
class ConfirmPress final : public engine::Component
{
public:
    bool key = false;
    bool tap = false;
    // This order places the write after the input layer's update, which could otherwise overwrite
    // the flags, and before the readers, so a press takes effect within the same frame.
    int ExecutionOrder() const override { return -500; }
    void Update() override
    {
        if (InputScript* input = InputScript::instance.Get())
        {
            // The press is merged with or, so it adds to what the input layer has read and cannot
            // erase it. Both flags are cleared below even without an input layer, so a press does
            // not wait for a later frame.
            input->primaryKey = input->primaryKey || key;
            input->touchConfirm = input->touchConfirm || tap;
        }
        key = false;
        tap = false;
    }
};

/// A target that counts its interactions.
class Operated final : public engine::Component, public IHighlightable
{
public:
    int interactions = 0;
    void Highlight(bool) override {}
    void Interaction() override { ++interactions; }
};

/// A level with an input layer, a confirm router and a target the player aims at.
struct Router
{
    // Has to stay the first member: members are initialised in the order of declaration, and the
    // ones below create their objects in this level's engine. They are references, so they are
    // valid only as long as the level lives.
    ShiftLevel level;
    engine::GameObject& inputObject = level.engine.CreateObject("Input");
    InputScript& input = inputObject.AddComponent<InputScript>();
    ConfirmPress& press = level.engine.CreateObject("Press").AddComponent<ConfirmPress>();
    engine::GameObject& routerObject = level.engine.CreateObject("Router");
    InteractionScript& router = routerObject.AddComponent<InteractionScript>();
    engine::GameObject& machine = level.engine.CreateObject("Machine");
    Operated& target = machine.AddComponent<Operated>();
    MenuScript& menu = level.engine.CreateObject("Menu").AddComponent<MenuScript>();
    CutsceneScript& cutscene = level.engine.CreateObject("Cutscene").AddComponent<CutsceneScript>();

    Router()
    {
        router.player = engine::Ref<PlayerScript>(level.player);
        router.menu = engine::Ref<MenuScript>(menu);
        router.cutscene = engine::Ref<CutsceneScript>(cutscene);
        router.upscaleAniScript = engine::Ref<UpscaleAnimatorScript>(level.overlay);
        // Both references are needed. The player ignores a confirm without a target collider, and
        // the interaction itself goes to targetScript.
        level.player->target = engine::Ref<engine::Collider2D>(machine.AddComponent<engine::BoxCollider2D>());
        level.player->targetScript = engine::Ref<engine::Component>(target);
        level.Begin();
        // Cleared after Begin, so nothing that the start of the level does to this flag can hold
        // back the confirms under test.
        level.player->inputsBlocked = false;
    }
    // Sets one of the two flags and runs a single frame, which is enough for the press to travel
    // through the input layer and the router to its receiver.
    void Confirm(bool tap = false)
    {
        (tap ? press.tap : press.key) = true;
        level.engine.RunFrames(1);
    }
};
} // namespace

TEST(InteractionScript, ConfirmReachesThePlayersTargetOutsideMenusCutscenesAndIntros)
{
    Router r;
    r.level.engine.RunFrames(3);
    EXPECT_EQ(r.target.interactions, 0) << "nothing without a confirm";
    r.Confirm();
    EXPECT_EQ(r.target.interactions, 1);
    r.Confirm(true);
    EXPECT_EQ(r.target.interactions, 2) << "a tap confirms too";
    r.level.engine.RunFrames(2);
    EXPECT_EQ(r.target.interactions, 2) << "one interaction per press";
}

TEST(InteractionScript, ConfirmInAMenuOrCutsceneNeverReachesTheTarget)
{
    Router r;
    r.level.player->inMenu = true;
    r.Confirm();
    EXPECT_EQ(r.target.interactions, 0);

    // Cleared so that the second half tests the cutscene alone.
    r.level.player->inMenu = false;
    r.level.player->inCutscene = true;
    // The cutscene is ready for its next scene. Taking the confirm moves currentScene on by one
    // and resets this flag.
    r.cutscene.sceneReady = true;
    int before = r.cutscene.currentScene;
    r.Confirm();
    EXPECT_EQ(r.target.interactions, 0);
    EXPECT_EQ(r.cutscene.currentScene, before + 1) << "the cutscene took the confirm";
    EXPECT_FALSE(r.cutscene.sceneReady);
}

TEST(InteractionScript, ConfirmDuringAGhostIntroEndsTheIntroInstead)
{
    Router r;
    r.level.overlay->inIntro = true;
    r.Confirm();
    EXPECT_EQ(r.target.interactions, 0);
    EXPECT_EQ(r.level.overlay->lastCommand, "introEnd");
    EXPECT_FALSE(r.level.overlay->inIntro);
    // The first confirm was used up by ending the intro and is not passed on; it takes a second
    // press to reach the target.
    r.Confirm();
    EXPECT_EQ(r.target.interactions, 1) << "after the intro, confirms reach the target again";
}

} // namespace game::test
