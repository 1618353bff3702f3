// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateStore.h"
#include "platform/scene/Transform.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/AparatusScript.h"
#include "support/TestWorld.h"

namespace game::test
{
namespace
{

/// The game's engine over the real content, with sprite names checked strictly: every sprite the art
/// folder draws, the real sound library, the animation controllers of data/anim and the project's layers.
class ContentEngine
{
public:
    // Declared before engine and player, which refer to objects inside it; members are initialised
    // in this order.
    TestWorld world{WorldOptions::AsTheGame()};
    engine::Engine& engine = world.GetEngine();
    PlayerScript* player = nullptr;

    ContentEngine()
    {
        // Switched on before the test loads any template, so the sprite names in them fall under
        // the strict check.
        world.Sprites().SetStrict(true);
        engine::GameObject& p = engine.CreateObject("Player");
        player = &p.AddComponent<PlayerScript>();
    }
};

} // namespace

TEST(AparatusTemplates, EachMachineLoadsInstantiatesAndForgesItsPart)
{
    // One engine for all five: the sound library takes a while to render.
    ContentEngine content;
    engine::Engine& e = content.engine;
    for (int junk = 1; junk <= 5; ++junk)
    {
        // All five machines share this body, so the trace tells which template a failure belongs
        // to.
        SCOPED_TRACE("aparatus_" + std::to_string(junk));
        auto proto = e.Templates().Get("aparatus_" + std::to_string(junk));
        ASSERT_TRUE(proto.Ok()) << proto.GetError().Message();

        // Earlier copies stay in the world, so each gets its own x, from 2 for the first to 10 for
        // the fifth, and the machines do not share a position.
        engine::GameObject& copy =
            e.Instantiate(*proto.Value(), {2.0f * static_cast<float>(junk), 1.0f, 0.0f});
        auto* m = copy.GetComponent<AparatusScript>();
        ASSERT_NE(m, nullptr);
        // The player is not part of the template, so the copy is given this reference by hand,
        // before its first frame.
        m->playerScript = engine::Ref<PlayerScript>(content.player);
        e.RunFrames(1);

        EXPECT_EQ(copy.layer, e.GetLayers().NameToLayer("Aparatus"));
        EXPECT_EQ(m->junk, junk);
        auto* box = copy.GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(m->boxCollider.Get(), box);
        EXPECT_FALSE(box->isTrigger) << "the player bumps into the machine";
        EXPECT_TRUE(box->IsInWorld());
        EXPECT_EQ(m->animator.Get(), copy.GetComponent<engine::Animator>());
        // Every reference points into this copy, not into the template.
        ASSERT_TRUE(m->junkSprite && m->hourglass && m->hourglassAnimator && m->barfillTransform);
        ASSERT_TRUE(m->aparatusHlight && m->junkHlight);
        // A reference still aimed at the template would have a different parent.
        EXPECT_EQ(m->junkSprite->gameObject().transform().GetParent(), &copy.transform());
        EXPECT_EQ(&m->hourglassAnimator->gameObject(), m->hourglass.Get());
        // One outline belongs to the machine and one to its part.
        ASSERT_EQ(m->highlights.size(), 2u);
        for (const auto& h : m->highlights)
        {
            ASSERT_TRUE(h);
            EXPECT_FALSE(h->IsEnabled()) << "outlines start hidden";
        }
        EXPECT_FALSE(m->junkSprite->IsEnabled()) << "no part before forging";
        EXPECT_TRUE(m->aparatusHlight->activeSelf());
        EXPECT_FALSE(m->junkHlight->activeSelf());
        EXPECT_FALSE(m->hourglass->activeSelf());
        EXPECT_EQ(m->barfillTransform->transform().GetLocalScale().y, 0.0f) << "the bar starts empty";
        EXPECT_EQ(m->startClipArray.size(), 5u);
        EXPECT_EQ(m->endClipArray.size(), 5u);
        EXPECT_EQ(m->pickupClipArray.size(), 5u);
        // 10 stands for no input part. Machine 3, for example, expects want 10, wanting false and
        // no bubble; machine 5 expects want 4, wanting true and a bubble.
        int input = junk == 5 ? 4 : 10;
        EXPECT_EQ(m->want, input) << "the valve forge takes a coil";
        EXPECT_EQ(m->wanting, input != 10);
        EXPECT_EQ(static_cast<bool>(m->hintBubble), input != 10);
        if (m->hintBubble)
        {
            EXPECT_TRUE(m->hintBubble->activeSelf());
        }

        // A whole cycle with the real animations: start, forge, take.
        content.player->hand = {input == 10 ? 0 : input, 0};
        // The next part goes to slot 0. On machine 5 the hands run from {4, 0} through {0, 0},
        // once the coil is used, to {5, 0}; on the others slot 0 is empty from the start.
        content.player->oldSlot = 0;
        m->Highlight(true);
        ASSERT_TRUE(m->interactible);
        m->Interaction();
        EXPECT_FALSE(box->IsEnabled());
        e.RunSeconds(1.0);
        EXPECT_TRUE(m->hourglass->activeSelf());
        EXPECT_FALSE(box->IsEnabled()) << "the activation animation does not free a forging machine";
        // With the second before it this makes 6 s, enough for the 26 ticks of 0.2 s a default
        // forging takes.
        e.RunSeconds(5.0);
        ASSERT_TRUE(m->junkReady);
        EXPECT_TRUE(box->IsEnabled());
        // Starting cleared interactible, so the finished machine has to be highlighted again
        // before its part can be taken.
        m->Highlight(true);
        m->Interaction();
        EXPECT_EQ(content.player->hand[0], junk);
        const auto& animator = *m->animator;
        // The message is evaluated only when the check fails, so entry 0 is not read from an empty
        // list.
        EXPECT_TRUE(animator.GetErrors().empty()) << animator.GetErrors()[0].Message();
        if (junk == 4)
        {
            EXPECT_TRUE(m->junkReady) << "the coil winder keeps its coil";
            EXPECT_FALSE(box->IsEnabled());
            // Unlike the tests with a bare controller, nothing calls Ready() by hand here: the
            // collider can return only if the real animation does it in this time.
            e.RunSeconds(1.5);
            EXPECT_TRUE(box->IsEnabled()) << "its re-arm animation calls Ready()";
            EXPECT_TRUE(m->junkReady);
        }
        else
        {
            EXPECT_FALSE(m->junkReady);
            // After the animations have had time to play on, the collider must still be enabled,
            // since these machines have no re-arm phase.
            e.RunSeconds(1.5);
            EXPECT_TRUE(box->IsEnabled());
        }
    }
}

} // namespace game::test
