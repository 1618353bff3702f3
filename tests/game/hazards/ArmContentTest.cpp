// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <string>

#include <gtest/gtest.h>

#include "game/enemies/EnemyFixture.h"
#include "hazards/ArmScript.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"

// The game's arm: a crack shows first and harms nobody, then the hand comes up lethal, sinks back and the
// arm removes itself.
namespace game::test
{
namespace
{

TEST(ArmContent, CracksHarmlesslyFirstThenRisesLethalAndGoes)
{
    EnemyRoom w(WorldOptions::AsTheGame());
    ASSERT_TRUE(w.Room(R"({"name": "Spot"})"));
    engine::GameObject& arm = w.GetEngine().Instantiate(*w.GetEngine().Templates().Get("arm").Value(),
                                                        engine::Vec3{1.0f, -1.0f, 0.0f});
    engine::Ref<engine::GameObject> alive(&arm);
    engine::GameObject* hand =
        arm.transform().Find("Hand") ? &arm.transform().Find("Hand")->gameObject() : nullptr;
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hand->GetComponent<ArmScript>(), nullptr);
    EXPECT_TRUE(hand->CompareTag("Deadly"));
    w.Seconds(0.3);
    EXPECT_FALSE(hand->activeInHierarchy()) << "only the crack shows at first";
    EXPECT_EQ(arm.transform().Find("Crack")->gameObject().GetComponent<engine::SpriteRenderer>()->sprite.name,
              "arm_crack");
    w.Seconds(0.7);
    EXPECT_TRUE(hand->activeInHierarchy());
    EXPECT_TRUE(hand->GetComponent<engine::CircleCollider2D>()->IsInWorld()) << "the hand is up and lethal";
    w.Seconds(1.8);
    EXPECT_FALSE(hand->activeInHierarchy()) << "sunk back";
    w.Seconds(0.3);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(w.log.lines.empty()) << w.log.All();
}

} // namespace
} // namespace game::test
