// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/LoadLevelButton.h"

#include "menus/MenuScript.h"
#include "platform/anim/Animator.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/TextLabel.h"
#include "services/ManagerScript.h"

namespace game
{

// Runs a menu button whose confirm depends on the open page. Away from page 0 it stores the
// difficulty, starts the intro animations and asks MenuScript for a delayed scene change. On page
// 0 it sets the manager's mainMenu flag and leaves without delay.
void LoadLevelButton::Describe(engine::Fields& f)
{
    ButtonScript::Describe(f);
    f("menuScript", menuScript)("skullAnimator", skullAnimator)("introAnimator", introAnimator);
    f("introAnimator2", introAnimator2)("textbox", textbox)("difficulty", difficulty);
}

void LoadLevelButton::ButtonHighlight(bool highlight, bool moveOut)
{
    ButtonScript::ButtonHighlight(highlight, moveOut);
    // On page 0, or with no difficulty set, the highlight stays plain and no trigger fires.
    if (highlight && menuScript && menuScript->currentMenu != 0 && skullAnimator && !difficulty.empty())
    {
        skullAnimator->SetTrigger(difficulty);
    }
}

void LoadLevelButton::ButtonRefresh(std::string refType)
{
    ButtonScript::ButtonRefresh(refType);
    if (menuScript && menuScript->currentMenu != 0)
    {
        SetLabel(buttonText2, MenuLine(textInt + 1));
    }
}

void LoadLevelButton::ButtonConfirm()
{
    PlayLong(confirmClip);
    ManagerScript* manager = Manager();
    if (!menuScript)
    {
        return;
    }
    if (menuScript->currentMenu != 0)
    {
        if (engine::Preferences* prefs = Prefs())
        {
            prefs->SetInt("mode", ParseNumber(difficulty));
        }
        if (introAnimator)
        {
            introAnimator->SetTrigger("start");
        }
        // Without a manager the level counts as 0, which gives the first intro.
        const int level = manager != nullptr ? manager->nextLevel : 0;
        // Three intro variants: the early chapters, the middle ones and the last one.
        const int act = level <= 9 ? 0 : level == 13 ? 2 : 1;
        if (introAnimator2)
        {
            introAnimator2->SetInteger("scene", act);
        }
        SetLabel(textbox, MenuLine(61 + act));
        // NextLevel blocks the player's input at once, so a second confirm cannot restart the
        // intro during the wait.
        menuScript->NextLevel(kLevelDelay);
    }
    else
    {
        if (manager != nullptr)
        {
            // Must be set before the scene changes: MenuScript::Start opens the title page only
            // when it finds this flag, then clears it.
            manager->mainMenu = true;
        }
        menuScript->NextLevel(0.0f);
    }
}

} // namespace game
