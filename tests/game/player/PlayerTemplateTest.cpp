// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hazards/ShockwaveScript.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateStore.h"
#include "platform/scene/Transform.h"
#include "player/InputScript.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "support/TestWorld.h"

namespace game::test
{
namespace
{

/// The game's engine over the real content, with sprite names checked strictly: every sprite the art
/// folder draws, the real sound library, the animation controllers of data/anim and the project's layers.
/// Tests fail on any warning or error logged.
class PlayerContent
{
public:
    TestWorld world{WorldOptions::AsTheGame()};
    engine::Engine& engine = world.GetEngine();
    engine::InputSystem& input = world.Input();
    engine::VirtualInput& device = world.Controls();
    std::vector<std::string>& errors = world.log.lines;

    PlayerContent() { world.Sprites().SetStrict(true); }
};

bool Inside(const engine::GameObject* object, const engine::GameObject& root)
{
    return object != nullptr && (object == &root || object->transform().IsChildOf(root.transform()));
}

} // namespace

TEST(PlayerTemplate, LoadsInstantiatesAndPlays)
{
    PlayerContent content;
    engine::Engine& e = content.engine;
    auto proto = e.Templates().Get("player");
    ASSERT_TRUE(proto.Ok()) << proto.GetError().Message();
    engine::GameObject& rig = e.Instantiate(*proto.Value(), {2.0f, 1.0f, 0.0f});
    e.RunFrames(1);

    engine::Transform* playerTransform = rig.transform().Find("Player");
    ASSERT_NE(playerTransform, nullptr);
    engine::GameObject& player = playerTransform->gameObject();
    auto* p = player.GetComponent<PlayerScript>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(player.CompareTag("Player"));
    EXPECT_EQ(player.layer, e.GetLayers().NameToLayer("Player"));
    EXPECT_FALSE(p->mask.Contains(player.layer)) << "the target query must not find the player itself";
    EXPECT_TRUE(p->mask.Contains(e.GetLayers().NameToLayer("Generator")));
    EXPECT_TRUE(p->mask.Contains(e.GetLayers().NameToLayer("Aparatus")));

    // Body, collider, animator: fetched at start from the player's own object.
    ASSERT_TRUE(p->rb && p->playerHitbox && p->animator);
    EXPECT_EQ(&p->rb->gameObject(), &player);
    EXPECT_EQ(p->rb->GetEffectiveType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(p->rb->mass, 1.0f);
    EXPECT_GT(p->rb->linearDrag, 0.0f);
    // The hitbox is a trigger, so every "Deadly" thing that touches it reaches the player's trigger rule;
    // solid feet on a layer of their own keep the player out of walls and away from enemies' bodies.
    EXPECT_TRUE(p->playerHitbox->isTrigger);
    EXPECT_TRUE(p->playerHitbox->IsInWorld());
    engine::Transform* feet = playerTransform->Find("Feet");
    ASSERT_NE(feet, nullptr);
    auto* feetCollider = feet->gameObject().GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(feetCollider, nullptr);
    EXPECT_FALSE(feetCollider->isTrigger);
    EXPECT_EQ(feetCollider->GetAttachedRigidbody(), p->rb.Get());
    EXPECT_EQ(feet->gameObject().layer, e.GetLayers().NameToLayer("PlayerBody"));

    // Every reference points into this copy.
    ASSERT_TRUE(p->spriteTransform && p->dustObject && p->dustAnimator && p->droneRb && p->droneTransform &&
                p->droneHolo);
    EXPECT_TRUE(Inside(p->spriteTransform.Get(), player));
    EXPECT_TRUE(Inside(p->dustObject.Get(), rig));
    EXPECT_FALSE(Inside(p->dustObject.Get(), player)) << "the dust stays where the dash began";
    EXPECT_FALSE(Inside(p->droneTransform.Get(), player)) << "the drone is a body of its own";
    EXPECT_TRUE(Inside(p->droneTransform.Get(), rig));
    EXPECT_EQ(&p->droneRb->gameObject(), p->droneTransform.Get());
    EXPECT_EQ(p->droneTransform->layer, e.GetLayers().NameToLayer("Drone"));
    EXPECT_TRUE(Inside(&p->droneHolo->gameObject(), *p->droneTransform));
    for (const auto& renderer : p->handSprite)
    {
        ASSERT_TRUE(renderer);
        EXPECT_TRUE(Inside(&renderer->gameObject(), *p->spriteTransform)) << "hands turn with the sprite";
    }
    ASSERT_GE(p->bodyparts.size(), 1u);
    ASSERT_TRUE(p->bodyparts[0]);
    for (const auto* table : {&p->fronthandSpriteArray, &p->backhandSpriteArray, &p->junkSpriteArray})
    {
        ASSERT_EQ(table->size(), 6u) << "one sprite per part code 0 to 5";
    }
    EXPECT_NE(p->fronthandSpriteArray[1].name, p->backhandSpriteArray[1].name);
    EXPECT_GE(p->tutorialClips.size(), 5u);
    EXPECT_FALSE(p->footstep.empty());
    EXPECT_FALSE(p->dashClips.empty());
    EXPECT_TRUE(p->eatClip);

    // The scene's input layer comes with the player.
    ASSERT_TRUE(InputScript::instance);
    EXPECT_TRUE(Inside(&InputScript::instance->gameObject(), rig));

    // The super dash's two waves come with the player, each with its sparks.
    ASSERT_EQ(p->shock.size(), 2u);
    std::size_t waveParts = 0;
    for (const auto& wave : p->shock)
    {
        ASSERT_TRUE(wave);
        EXPECT_TRUE(Inside(&wave->gameObject(), rig));
        EXPECT_FALSE(wave->electroVfx.empty());
        waveParts += 1 + wave->electroVfx.size();
    }
    std::vector<engine::Animator*> animators;
    rig.GetComponentsInChildren(animators, true);
    EXPECT_EQ(animators.size(), 4u + waveParts)
        << "player, drone, hologram, dust, the waves and their sparks";

    // Run right for half a second, let go, and stop within a few tenths.
    p->inputsBlocked = false;
    ASSERT_TRUE(content.device.Press("<Keyboard>/d").Ok());
    e.RunSeconds(0.5);
    EXPECT_GT(player.transform().GetPosition().x, 3.5f);
    EXPECT_EQ(p->spriteTransform->transform().GetLocalScale().x, -1.0f);
    EXPECT_TRUE(p->animator->IsInState("Run"));
    ASSERT_TRUE(content.device.Release("<Keyboard>/d").Ok());
    e.RunSeconds(0.3);
    EXPECT_LT(p->rb->GetVelocity().Length(), 0.1f) << "the damping stops the player crisply";
    EXPECT_TRUE(p->animator->IsInState("Idle"));
    EXPECT_LT(engine::Vec2::Distance(p->droneRb->GetPosition(), p->rb->GetPosition()), 0.5f)
        << "the drone kept up";

    // A dash leaves a puff of dust behind.
    ASSERT_TRUE(content.device.Tap("<Keyboard>/k").Ok());
    e.RunSeconds(0.1);
    EXPECT_TRUE(p->dustObject->activeSelf());
    engine::Transform* puff = p->dustObject->transform().Find("Puff");
    ASSERT_NE(puff, nullptr);
    EXPECT_TRUE(puff->gameObject().activeSelf());
    e.RunSeconds(0.5);
    EXPECT_FALSE(puff->gameObject().activeSelf()) << "the puff fades out";

    for (engine::Animator* a : animators)
    {
        EXPECT_TRUE(a->GetErrors().empty())
            << a->gameObject().Path() << ": " << a->GetErrors().front().Message();
    }
    EXPECT_TRUE(content.errors.empty()) << content.errors.front();
}

} // namespace game::test
