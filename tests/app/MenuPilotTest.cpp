// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/MenuPilot.h"

#include <string>

#include <gtest/gtest.h>

#include "menus/MenuScript.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/scene/Engine.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "support/TestWorld.h"

// The runner's whole-run pilot on the real title menu: it goes where the game leads and nowhere else.

namespace app
{
namespace
{
constexpr double kFrame = 1.0 / 60.0;

class PilotRun : public game::test::TestWorld
{
public:
    PilotRun() : TestWorld(game::test::WorldOptions::AsTheGame()) {}

    /// Frames with the pilot until until() holds, at most seconds of run time; true when it held.
    template <class F> bool RunPilot(MenuPilot& pilot, double seconds, F until)
    {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
        {
            if (until())
            {
                return true;
            }
            pilot.Step(kFrame);
            e->Frame(kFrame);
        }
        return until();
    }

    /// The menu scene opened as the game opens it after a chapter's story: page and chapter as asked.
    void OpenMenuAfterAChapter(int page, int nextLevel)
    {
        ASSERT_TRUE(e->LoadSceneNow(0).Ok());
        e->RunFrames(2);
        game::ManagerScript* manager = game::ManagerScript::instance;
        ASSERT_NE(manager, nullptr);
        manager->mainMenu = true;
        manager->subMenu = page;
        manager->nextLevel = nextLevel;
        ASSERT_TRUE(e->LoadSceneNow(0).Ok());
    }

    engine::Engine* const e = &GetEngine();
};
} // namespace

// From a fresh title: Start shift, the one open chapter, and the difficulty the page highlights, which is
// the stored one (Hard here, so not a fixed button): the first chapter loads in that mode.
TEST(MenuPilot, StartsTheFirstChapterInTheStoredMode)
{
    PilotRun run;
    run.Prefs().SetInt("mode", 2);
    ASSERT_TRUE(run.e->LoadSceneNow(0).Ok());
    engine::VirtualInput pad(*run.e->GetSystem<engine::InputSystem>());
    MenuPilot pilot(*run.e, pad);
    ASSERT_TRUE(run.RunPilot(pilot, 10.0, [&] { return run.e->GetActiveScene() != 0; }));
    EXPECT_EQ(run.e->GetActiveScene(), 1);
    EXPECT_EQ(run.Prefs().GetInt("mode", -1), 2);
    EXPECT_FALSE(pilot.Finished());
}

// After the last chapter: the last page's button rolls the credits, and when the title page opens after
// them the run is over; the pilot starts nothing more.
TEST(MenuPilot, RollsTheCreditsFromTheLastPageAndEndsOnTheTitle)
{
    PilotRun run;
    run.OpenMenuAfterAChapter(6, 14);
    engine::VirtualInput pad(*run.e->GetSystem<engine::InputSystem>());
    MenuPilot pilot(*run.e, pad);
    ASSERT_TRUE(run.RunPilot(pilot, 8.0, [&] { return run.e->GetActiveScene() == 14; }));
    ASSERT_TRUE(run.RunPilot(pilot, 30.0, [&] { return pilot.Finished(); }));
    EXPECT_EQ(pilot.Why(), "title after the credits");
    run.RunPilot(pilot, 3.0, [] { return false; });
    EXPECT_EQ(run.e->GetActiveScene(), 0);
    auto* menu = run.e->FindObjectOfType<game::MenuScript>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentMenu, 1);
}

// A chapter page that cannot offer the chapter the game moved on to (here it is not open) stops the run
// instead of playing the highlighted one again.
TEST(MenuPilot, StopsWhenTheChapterPageDoesNotOfferTheNextChapter)
{
    PilotRun run;
    run.Prefs().SetInt("lvl", 2);
    run.OpenMenuAfterAChapter(4, 5);
    engine::VirtualInput pad(*run.e->GetSystem<engine::InputSystem>());
    MenuPilot pilot(*run.e, pad);
    ASSERT_TRUE(run.RunPilot(pilot, 5.0, [&] { return pilot.Finished(); }));
    EXPECT_EQ(pilot.Why(), "the chapter page does not offer chapter 5");
    run.RunPilot(pilot, 1.0, [] { return false; });
    auto* menu = run.e->FindObjectOfType<game::MenuScript>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentMenu, 4) << "nothing was confirmed";
}

} // namespace app
