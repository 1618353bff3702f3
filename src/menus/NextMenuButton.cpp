// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/NextMenuButton.h"

#include "menus/MenuScript.h"
#include "menus/SubmenuScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/display/DisplaySystem.h"
#include "platform/resources/TextResources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "services/ManagerScript.h"

namespace game
{

void NextMenuButton::Describe(engine::Fields& f)
{
    ButtonScript::Describe(f);
    f("menuScript", menuScript)("nextMenu", nextMenu)("aniTrigger", aniTrigger);
    f("confirmQuitLine", confirmQuitLine);
}

// Design notes
// - Quit asks again instead of moving: the title page wraps (up from "Start shift" lands on the last
//   button) and any tap on a phone confirms the highlighted button, so one slip must never end the
//   game. A confirmation keeps Quit where players look for it, last, and guards every way of reaching
//   it, where a Quit moved away from the ends would only guard the wrap.

void NextMenuButton::ButtonHighlight(bool highlight, bool moveOut)
{
    if (!highlight && quitArmed)
    {
        quitArmed = false;
        SetLabel(buttonText, MenuLine(textInt));
    }
    ButtonScript::ButtonHighlight(highlight, moveOut);
    if (highlight && menuScript && menuScript->currentMenu == 1 && menuScript->animator &&
        !aniTrigger.empty())
    {
        menuScript->animator->SetTrigger(aniTrigger);
    }
}

void NextMenuButton::ButtonRefresh(std::string refType)
{
    ButtonScript::ButtonRefresh(refType);
    if (nextMenu == kGalleryPage && menuScript && menuScript->galleryUnlocked)
    {
        SetLabel(buttonText, MenuLine(textInt + 3));
    }
}

void NextMenuButton::ButtonConfirm()
{
    PlayLong(confirmClip);
    if (!menuScript)
    {
        return;
    }
    if (nextMenu == kBackPage)
    {
        SubmenuScript* shared = menuScript->Page(2);
        menuScript->MenuSwitch(shared != nullptr ? shared->parentMenu : 0);
        return;
    }
    if (nextMenu == kQuitPage)
    {
        if (!quitArmed)
        {
            quitArmed = true;
            SetLabel(buttonText, MenuLine(confirmQuitLine));
            return;
        }
        engine::RunEvents::Post(GetEngine(), "quit request", gameObject().name);
        if (auto* display = GetEngine().GetSystem<engine::DisplaySystem>())
        {
            display->GetDisplay().Quit();
        }
        return;
    }
    if (nextMenu == kGalleryPage && menuScript->galleryTxt.empty())
    {
        engine::TextResources texts(GetEngine().DataFolder());
        if (auto lines = texts.LoadLines("local/g"))
        {
            menuScript->galleryTxt = lines.Value();
        }
        else
        {
            engine::Log::Warn("menu", "gallery captions: " + lines.GetError().Message());
        }
    }
    menuScript->MenuSwitch(nextMenu);
}

} // namespace game
