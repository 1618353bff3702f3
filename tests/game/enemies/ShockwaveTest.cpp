// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <string>

#include <gtest/gtest.h>

#include "game/enemies/EnemyFixture.h"
#include "hazards/ArmScript.h"
#include "hazards/ElectroVfxScript.h"
#include "hazards/ShockwaveScript.h"
#include "player/PlayerScript.h"

// Shockwaves with their spark chains, and arms under a striking player.
namespace game::test
{
namespace
{

/// A wave with four sparks beside it (never its children), and a wall `wallX` to its right.
std::string Wave(float wallX)
{
    std::string sparks;
    std::string refs;
    for (int k = 0; k < 4; ++k)
    {
        sparks += std::string(k ? "," : "") + R"({"name": "S)" + std::to_string(k) +
                  R"(", "components": [{"type": "ElectroVfxScript"}]})";
        refs += std::string(k ? "," : "") + R"("@S)" + std::to_string(k) + R"(:ElectroVfxScript")";
    }
    return sparks + R"(, {"name": "Wave", "layer": "Bullet", "components": [
        {"type": "ShockwaveScript", "electroVfx": [)" +
           refs + R"(]}, {"type": "Rigidbody2D", "fixedRotation": true},
        {"type": "CircleCollider2D", "radius": 0.2}]}, )" +
           EnemyRoom::Wall("Wall", {wallX, 0.0f}, {0.2f, 6.0f});
}

TEST(Shockwave, FourSparksFireEveryFiftiethAndTheWaveEndsWithTheLast)
{
    EnemyRoom w;
    ASSERT_TRUE(w.Room(Wave(30.0f)));
    auto* wave = w.Find<ShockwaveScript>("Wave");
    ASSERT_FALSE(wave->IsOut()) << "parked until emitted";
    wave->Emit({0, 0, 0}, true, {1, 0});
    auto fired = [&]
    {
        int n = 0;
        for (int k = 0; k < 4; ++k)
        {
            n += w.Object("S" + std::to_string(k)).activeSelf() ? 1 : 0;
        }
        return n;
    };
    // Frames of 1/60 s: the k-th spark comes at 0.05 k s, that is in frame 3 k.
    struct Step
    {
        int frame;
        int sparks;
        bool out;
    };
    int frame = 0;
    for (Step s :
         {Step{2, 0, true}, Step{4, 1, true}, Step{10, 3, true}, Step{11, 3, true}, Step{13, 4, false}})
    {
        w.Frames(s.frame - frame);
        frame = s.frame;
        EXPECT_EQ(fired(), s.sparks) << "frame " << frame;
        EXPECT_EQ(wave->IsOut(), s.out) << "frame " << frame;
    }
    w.Seconds(0.4);
    EXPECT_EQ(fired(), 0) << "each spark shows 0.4 s";
}

TEST(Shockwave, AWallEndsTheWaveAndNoMoreSparksCome)
{
    EnemyRoom w;
    // Pushed by 700 for one step the wave runs 14 m/s: it meets the wall after its second spark.
    ASSERT_TRUE(w.Room(Wave(1.75f)));
    auto* wave = w.Find<ShockwaveScript>("Wave");
    wave->Emit({0, 0, 0}, true, {1, 0});
    ASSERT_TRUE(w.RunUntil([&] { return !wave->IsOut(); }, 0.3));
    EXPECT_TRUE(w.Object("S1").activeSelf());
    EXPECT_FALSE(w.Object("S2").activeSelf());
    w.Seconds(0.15);
    EXPECT_FALSE(w.Object("S3").activeSelf()) << "no spark after the wall";
    EXPECT_TRUE(w.Object("S1").activeSelf()) << "fired sparks play out";
    wave->Destruction(); // on a parked wave: nothing
    wave->Emit({0, 0, 0}, true, {-1, 0});
    EXPECT_TRUE(wave->IsOut()) << "a wave can go again";
}

TEST(Arms, OnlyAStrikingPlayerBreaksAnArm)
{
    for (int superDash : {1, 2})
    {
        TestWorld w(WorldOptions::AsTheGame());
        w.AddTemplate("arm_puff", R"({"root": {"name": "ArmPuff"}})");
        ASSERT_TRUE(w.Load(R"({"objects": [
            {"name": "PlayerRig", "template": "player", "position": [3, 0]},
            {"name": "Arm", "tag": "Deadly", "layer": "Hazard", "components": [
                {"type": "ArmScript", "deathVfx": "arm_puff"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}]}]})"));
        w.Frames(1);
        auto* player = w.GetEngine().FindByPath("PlayerRig/Player")->GetComponent<PlayerScript>();
        player->superDash = superDash;
        player->inputsBlocked = false;
        player->GetComponent<engine::Rigidbody2D>()->SetPosition({0, 0});
        w.Frames(3);
        bool broken = w.GetEngine().Find("Arm") == nullptr;
        EXPECT_EQ(broken, superDash == 2) << "superDash " << superDash;
        EXPECT_EQ(w.GetEngine().Find("ArmPuff") != nullptr, superDash == 2);
    }
}

} // namespace
} // namespace game::test
