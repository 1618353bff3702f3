// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/MenuPilot.h"

#include "menus/EndCreditsScript.h"
#include "menus/MenuScript.h"
#include "platform/scene/Engine.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"

namespace app
{
namespace
{
// The menu pages a whole run goes through.
constexpr int kTitlePage = 1;
constexpr int kChapterPage = 4;
constexpr int kLastPage = 6;
constexpr int kDifficultyPage = 7;
} // namespace

MenuPilot::MenuPilot(engine::Engine& engine_, engine::VirtualInput& device)
    : engine(engine_), controls(device)
{
}

void MenuPilot::Step(double frameSeconds)
{
    controls.BeginFrame();
    if (Finished())
    {
        return;
    }
    if (engine.FindObjectOfType<game::EndCreditsScript>() != nullptr)
    {
        creditsSeen = true;
        return;
    }
    game::MenuScript* menu = engine.FindObjectOfType<game::MenuScript>();
    // Only the title menu's scene is answered here; a level's pause page is the player's own business.
    if (menu == nullptr || engine.GetActiveScene() != 0 || !menu->player)
    {
        menuSeen = nullptr;
        return;
    }
    if (menu != menuSeen)
    {
        // A new menu scene: its player's controls are new too.
        menuSeen = menu;
        controls.Find(engine);
        pageSeen = -1;
    }
    const game::PlayerScript& player = *menu->player;
    if (menu->currentMenu != pageSeen || menu->currentIndex != indexSeen || player.inputsBlocked ||
        !player.inMenu)
    {
        pageSeen = menu->currentMenu;
        indexSeen = menu->currentIndex;
        stillFor = 0.0;
        pressedHere = false;
        return;
    }
    stillFor += frameSeconds;
    if (pressedHere || stillFor < kSettleSeconds)
    {
        return;
    }

    const game::ManagerScript* manager = game::ManagerScript::instance;
    switch (menu->currentMenu)
    {
    case kTitlePage:
        if (creditsSeen)
        {
            finished = "title after the credits";
            return;
        }
        // Start shift is the first button; anything else highlighted was not left there by this run.
        if (menu->currentIndex != 0)
        {
            finished = "the title page highlights button " + std::to_string(menu->currentIndex);
            return;
        }
        break;
    case kChapterPage:
        // After a chapter the menu moves on to the next one; a page that offers another has no way on.
        if (manager != nullptr && manager->nextLevel != 0 && menu->currentIndex + 1 != manager->nextLevel)
        {
            finished = "the chapter page does not offer chapter " + std::to_string(manager->nextLevel);
            return;
        }
        break;
    case kDifficultyPage:
    case kLastPage:
        break;
    default:
        return;
    }
    if (controls.PressPrimary())
    {
        pressedHere = true;
    }
}

} // namespace app
