// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/CutwireAiScript.h"
#include "enemies/GhostAiScript.h"
#include "enemies/NikitaAiScript.h"
#include "game/enemies/EnemyFixture.h"
#include "hazards/BoilerScript.h"
#include "hazards/BulletSpreadPoolScript.h"
#include "hazards/CoilboxScript.h"
#include "hazards/ShockwaveScript.h"
#include "platform/scene/Engine.h"
#include "shift/RotationScript.h"
#include "shift/UpscaleAnimatorScript.h"
#include "support/HookBound.h"
#include "support/SceneComponents.h"

// The two wire chapters as content (their ghosts in order, every ghost, pool and emitter ended by the
// level-end wipe) and the coil box as the chapters place it.
namespace game::test
{
namespace
{

// Loads chapters 8 and 11 as the game has them and checks how they are wired, then runs the coil
// box template alone in a small room. The chapter test sorts each ghost of the director's boss
// list into a Kind, so that the order can be compared with a plain list, and looks up the
// wipeEvent bindings on the overlay. It steps no frames and fires no wipe, so only the wiring is
// tested there. The coil box test does run the clock, and calls WipeEvent directly.
enum class Kind
{
    Cutwire,
    Nikita,
    Doppel
};

// Doppel is the fallback: it means that neither cast matched, not that a type of its own was
// found.
Kind KindOf(const GhostAiScript& g)
{
    if (dynamic_cast<const CutwireAiScript*>(&g) != nullptr)
    {
        return Kind::Cutwire;
    }
    return dynamic_cast<const NikitaAiScript*>(&g) != nullptr ? Kind::Nikita : Kind::Doppel;
}

TEST(WireChapters, GhostsInTheirOrderAndEverythingThatHurtsEndsWithTheLevel)
{
    struct Case
    {
        int chapter;
        std::vector<Kind> ghosts;
        bool boilers;
    };
    for (const Case& c : {Case{8, {Kind::Cutwire, Kind::Nikita}, false},
                          Case{11, {Kind::Nikita, Kind::Cutwire, Kind::Doppel, Kind::Doppel}, true}})
    {
        const std::string ch = "chapter " + std::to_string(c.chapter);
        // A new world for each chapter keeps the objects of chapter 8 out of the searches made in
        // chapter 11.
        TestWorld w(WorldOptions::AsTheGame());
        engine::Engine& e = w.GetEngine();
        // A failed ASSERT leaves the whole test, so if chapter 8 does not load, chapter 11 is not
        // tried.
        ASSERT_TRUE(e.LoadSceneNow(c.chapter).Ok()) << ch;
        auto* director = e.FindObjectOfType<RotationScript>();
        auto* overlay = e.FindObjectOfType<UpscaleAnimatorScript>();
        ASSERT_TRUE(director && overlay) << ch;
        std::vector<Kind> kinds;
        for (const auto& entry : director->boss)
        {
            // Checked first because KindOf and the lines after it dereference the entry.
            ASSERT_TRUE(entry) << ch;
            kinds.push_back(KindOf(*entry));
            EXPECT_TRUE(entry->playerTransform && entry->rotationScript.Get() == director) << ch;
            EXPECT_TRUE(Bound(overlay->wipeEvent, entry.Get(), "WipeEvent"))
                << ch << " " << entry->gameObject().Path() << " is not exorcised at the end";
        }
        // Compares length as well as order, so an extra or missing ghost fails too.
        EXPECT_EQ(kinds, c.ghosts) << ch;
        for (const CutwireAiScript* cutwire : AllInScene<CutwireAiScript>(e))
        {
            EXPECT_TRUE(cutwire->trap) << ch << ": the Cutwire has traps to lay";
            EXPECT_EQ(cutwire->cutterLines.size(), 3u) << ch << ": a line for each cutter of a fan";
        }
        std::vector<CoilboxScript*> coils = AllInScene<CoilboxScript>(e);
        std::vector<BoilerScript*> boilers = AllInScene<BoilerScript>(e);
        EXPECT_FALSE(coils.empty()) << ch << " has coil boxes";
        // Works both ways: a boiler in chapter 8 fails, and so does chapter 11 without one.
        EXPECT_EQ(!boilers.empty(), c.boilers) << ch;
        for (const CoilboxScript* coil : coils)
        {
            EXPECT_TRUE(Bound(overlay->wipeEvent, coil, "WipeEvent"))
                << ch << " " << coil->gameObject().Path();
        }
        for (const BoilerScript* boiler : boilers)
        {
            EXPECT_TRUE(Bound(overlay->wipeEvent, boiler, "WipeEvent"))
                << ch << " " << boiler->gameObject().Path();
        }
        std::vector<BulletSpreadPoolScript*> pools = AllInScene<BulletSpreadPoolScript>(e);
        // Without this check the loop below would pass on a chapter that has no pools at all.
        EXPECT_FALSE(pools.empty()) << ch << " has Nikita's pools";
        for (const BulletSpreadPoolScript* pool : pools)
        {
            EXPECT_TRUE(Bound(overlay->wipeEvent, pool, "WipeEvent"))
                << ch << " " << pool->gameObject().Path();
        }
    }
}

// Quiet most of its loop, the box flickers and hums, then sends its wave straight down the room; the wave
// crackles out on its own after a few metres. The wipe turns the box off for good.
TEST(Coilbox, TheChaptersCoilBoxSendsItsWaveDownOnItsOwnLoopAndTheWipeStopsIt)
{
    EnemyRoom w;
    w.Clip("coilHum0");
    w.Clip("coilHum1");
    ASSERT_TRUE(w.Room(R"({"name": "Manager", "components": [{"type": "ManagerScript"}]},
        {"name": "Coil Box", "template": "coilbox", "position": [1, 3.35]})"));
    auto* coil = w.Find<CoilboxScript>("Coil Box/Body");
    auto* wave = w.Find<ShockwaveScript>("Coil Box/Coil Wave");
    ASSERT_TRUE(coil && wave);
    // Together with the 2 s limit below, this puts the first wave between 4 and 6 s after the
    // start.
    w.Seconds(4.0);
    EXPECT_FALSE(wave->IsOut()) << "quiet for most of its loop";
    ASSERT_TRUE(w.RunUntil([&] { return wave->IsOut(); }, 2.0)) << "the wave comes once a loop";
    // Taken as soon as the wave is seen out, so the fall is measured from its own start and not
    // from the box.
    const float startY = wave->transform().GetPosition().y;
    EXPECT_NEAR(wave->transform().GetPosition().x, 1.0f, 0.05f);
    EXPECT_LT(startY, 3.35f) << "from just below the box";
    w.Seconds(0.3);
    ASSERT_TRUE(wave->IsOut());
    EXPECT_NEAR(wave->transform().GetPosition().x, 1.0f, 0.05f) << "straight down";
    // More than 1 unit in 0.3 s, so the wave must average over 3.3 units a second.
    EXPECT_LT(wave->transform().GetPosition().y, startY - 1.0f) << "it travels down the room";
    // Waited for before the wipe, so it is the wave itself that ends here.
    ASSERT_TRUE(w.RunUntil([&] { return !wave->IsOut(); }, 2.0)) << "and crackles out by itself";
    coil->WipeEvent();
    // Longer than the 6 s at most that the first wave was given to appear.
    w.Seconds(7.0);
    EXPECT_FALSE(wave->IsOut()) << "switched off, it sends no more waves";
}

} // namespace
} // namespace game::test
