// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/AiScript.h"
#include "enemies/GhostAiScript.h"
#include "hazards/BulletSpreadPoolScript.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Engine.h"
#include "shift/RotationScript.h"
#include "shift/UpscaleAnimatorScript.h"
#include "support/HookBound.h"
#include "support/TestWorld.h"

// The haunted chapters as content: every enemy's range sweep can see the player and not the enemy's own
// colliders (the sweep starts inside them), and every enemy and pool of a chapter is bound to the
// overlay's level-end wipe.
namespace game::test
{
namespace
{

TEST(EnemyContent, HauntedChaptersSweepRightAndWipeEveryEnemyAndPool)
{
    for (int chapter : {1, 2, 3, 6})
    {
        TestWorld w(WorldOptions::AsTheGame());
        ASSERT_TRUE(w.GetEngine().LoadSceneNow(chapter).Ok()) << "chapter " << chapter;
        // Before the first frame nothing has parked itself yet, so everything is found active.
        auto* director = w.GetEngine().FindObjectOfType<RotationScript>();
        auto* overlay = w.GetEngine().FindObjectOfType<UpscaleAnimatorScript>();
        ASSERT_TRUE(director && overlay) << "chapter " << chapter;
        ASSERT_FALSE(director->boss.empty()) << "chapter " << chapter << " is haunted";
        const engine::Layers& layers = w.GetEngine().GetLayers();
        for (const auto& entry : director->boss)
        {
            ASSERT_TRUE(entry) << "chapter " << chapter;
            const GhostAiScript& ghost = *entry;
            const std::string who = "chapter " + std::to_string(chapter) + " " + ghost.gameObject().Path();
            EXPECT_TRUE(ghost.dashMask.Contains(layers.NameToLayer("Player"))) << who;
            EXPECT_TRUE(ghost.dashMask.Contains(layers.NameToLayer("Wall"))) << who;
            EXPECT_FALSE(ghost.dashMask.Contains(layers.NameToLayer("Drone"))) << who;
            std::vector<engine::Collider2D*> own;
            ghost.gameObject().GetComponentsInChildren<engine::Collider2D>(own, true);
            for (const engine::Collider2D* c : own)
            {
                EXPECT_FALSE(ghost.dashMask.Contains(c->gameObject().layer))
                    << who << ": the sweep would see its own " << c->gameObject().Path();
            }
            EXPECT_TRUE(ghost.playerTransform && ghost.rotationScript.Get() == director) << who;
            EXPECT_TRUE(Bound(overlay->wipeEvent, &ghost, "WipeEvent"))
                << who << " is not exorcised at the end";
        }
        std::vector<BulletSpreadPoolScript*> pools;
        for (engine::GameObject* root : w.GetEngine().FindGameObjectsWithTag("Untagged"))
        {
            if (auto* pool = root->GetComponent<BulletSpreadPoolScript>())
            {
                pools.push_back(pool);
            }
        }
        for (const BulletSpreadPoolScript* pool : pools)
        {
            EXPECT_TRUE(Bound(overlay->wipeEvent, pool, "WipeEvent"))
                << "chapter " << chapter << " " << pool->gameObject().Path() << " is not wiped at the end";
        }
        EXPECT_FALSE(pools.empty() && (chapter == 2 || chapter == 3))
            << "chapter " << chapter << " has Nikita's pools";
    }
}

} // namespace
} // namespace game::test
