// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/ScriptedInput.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/scene/Engine.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/EngineScript.h"
#include "shift/RotationScript.h"
#include "support/TestWorld.h"

namespace app
{
namespace
{
constexpr double kFrame = 1.0 / 60.0;

/// Chapter 1 as the game runs it, played through the virtual input device only.
struct Chapter : game::test::TestWorld
{
    engine::Engine* const e = &GetEngine();
    engine::VirtualInput* const device = &Controls();
    game::PlayerScript* player = nullptr;
    game::RotationScript* director = nullptr;
    std::string stick;
    std::string confirm;

    Chapter() : TestWorld(game::test::WorldOptions::AsTheGame())
    {
        Prefs().SetInt("mode", 1);
        EXPECT_TRUE(e->LoadSceneNow(1).Ok());
        e->RunFrames(1);
        player = e->FindObjectOfType<game::PlayerScript>();
        director = e->FindObjectOfType<game::RotationScript>();
        auto* input = e->FindObjectOfType<engine::PlayerInput>();
        if (input != nullptr)
        {
            stick = ControlFor(*input->FindAction("Move").Value(), true);
            confirm = ControlFor(*input->FindAction("Primary").Value(), false);
        }
    }
    void Steer(engine::Vec2 direction) { ASSERT_TRUE(device->SetVector(stick, direction).Ok()); }
    void Press()
    {
        ASSERT_TRUE(device->Press(confirm).Ok());
        e->Frame(kFrame);
        ASSERT_TRUE(device->Release(confirm).Ok());
        e->Frame(kFrame);
    }
    game::EngineScript* BrokenGenerator() const
    {
        std::vector<game::EngineScript*> gens;
        for (engine::GameObject* root : e->Roots())
        {
            root->GetComponentsInChildren<game::EngineScript>(gens);
        }
        for (game::EngineScript* g : gens)
        {
            // Broken and past its half second of sparks: its target collider is on.
            if (g->want[0] != 10 && g->boxCollider && g->boxCollider->IsEnabled())
            {
                return g;
            }
        }
        return nullptr;
    }
    /// Walks towards the generator until the player's highlight is on it, sidestepping now and then to get
    /// round a machine's corner.
    bool WalkUntilTargeting(const game::EngineScript& g)
    {
        for (int i = 0; i < 600 && !Targets(g); ++i)
        {
            engine::Vec2 dir =
                (g.transform().GetPosition().xy() - player->transform().GetPosition().xy()).Normalized();
            if (i % 120 > 90)
            {
                dir = engine::Vec2{-dir.y, dir.x};
            }
            Steer(dir);
            e->Frame(kFrame);
        }
        Steer({0.0f, 0.0f});
        e->RunFrames(10, kFrame);
        return Targets(g);
    }
    bool Targets(const game::EngineScript& g) const
    {
        engine::Collider2D* t = player->target.Get();
        return t != nullptr && t->gameObject().transform().IsChildOf(g.gameObject().transform());
    }
};
} // namespace

// The whole road of one defect by input: walk to the broken generator, reveal what it wants, carry the
// parts there (placed in the hands) and deliver them with the confirm button.
TEST(PlayerRepair, WalksToABrokenGeneratorRevealsAndRepairsItByInput)
{
    Chapter c;
    ASSERT_NE(c.player, nullptr);
    ASSERT_FALSE(c.stick.empty());
    ASSERT_FALSE(c.confirm.empty());
    for (int i = 0; i < 120 && c.player->inputsBlocked; ++i)
    {
        c.e->Frame(kFrame);
    }
    ASSERT_FALSE(c.player->inputsBlocked) << "the door opens and releases the player";
    // The first step starts the shift; the first defect follows half a second later.
    engine::Vec2 startPos = c.player->transform().GetPosition().xy();
    c.Steer({0.0f, -1.0f});
    c.e->RunFrames(6, kFrame);
    EXPECT_GT((c.player->transform().GetPosition().xy() - startPos).Length(), 0.1f)
        << "the stick moves the player";
    c.Steer({0.0f, 0.0f});
    game::EngineScript* g = nullptr;
    for (int i = 0; i < 180 && g == nullptr; ++i)
    {
        c.e->Frame(kFrame);
        g = c.BrokenGenerator();
    }
    ASSERT_NE(g, nullptr) << "a generator breaks and becomes a target";

    ASSERT_TRUE(c.WalkUntilTargeting(*g)) << "the player reaches the generator and highlights it";
    ASSERT_FALSE(g->wanting);
    c.Press();
    EXPECT_TRUE(g->wanting) << "the first confirm reveals the wanted parts";

    // Step back, take the parts (as from the machines), and come back with them.
    for (int i = 0; i < 240 && c.player->target.Get() != nullptr; ++i)
    {
        c.Steer((c.player->transform().GetPosition().xy() - g->transform().GetPosition().xy()).Normalized());
        c.e->Frame(kFrame);
    }
    c.Steer({0.0f, 0.0f});
    ASSERT_EQ(c.player->target.Get(), nullptr);
    for (int code : g->want)
    {
        if (code != 10)
        {
            c.player->JunkPickup(code);
        }
    }
    ASSERT_TRUE(c.WalkUntilTargeting(*g));
    int before = c.director->repairCount;
    c.Press();
    EXPECT_EQ(c.director->repairCount, before + 1) << "matching parts in hand repair it";
    EXPECT_EQ(c.player->hand, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(g->want, (std::array<int, 2>{10, 10}));
}

} // namespace app
