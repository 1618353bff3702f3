// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/ChapterButton.h"

#include "menus/MenuScript.h"
#include "menus/SubmenuScript.h"
#include "platform/anim/Animator.h"
#include "services/ManagerScript.h"

namespace game
{

// Extends the base highlight with the chapter's picture and map animation, and turns the chapter
// number, stored as text, into the level to load on confirm.
void ChapterButton::Describe(engine::Fields& f)
{
    ButtonScript::Describe(f);
    f("chapterScript", chapterScript)("menuScript", menuScript)("chapterSymbol", chapterSymbol);
    f("ggTrigger", ggTrigger)("mapAnimator", mapAnimator)("nextMenu", nextMenu);
}

void ChapterButton::ButtonHighlight(bool highlight, bool moveOut)
{
    ButtonScript::ButtonHighlight(highlight, moveOut);
    if (highlight && chapterScript)
    {
        // Chapter numbers start at 1 but the index passed here starts at 0, so "3" becomes 2.
        chapterScript->SpriteRefresh(ggTrigger, ParseNumber(chapterSymbol) - 1);
    }
    if (mapAnimator)
    {
        mapAnimator->SetTrigger(highlight ? "on" : "off");
    }
}

void ChapterButton::ButtonRefresh(std::string refType)
{
    if (refType == "chapter")
    {
        SetLabel(buttonText, chapterSymbol);
    }
    else if (refType != "simple")
    {
        // The argument itself becomes the caption, so "" blanks it. The base is not called:
        // "regular" would show as that word.
        SetLabel(buttonText, refType);
    }
}

void ChapterButton::ButtonConfirm()
{
    PlayPaused(confirmClip);
    if (Manager() != nullptr)
    {
        // Set before the menu switch, so the choice is already stored when the next page opens.
        Manager()->nextLevel = ParseNumber(chapterSymbol);
    }
    if (menuScript)
    {
        menuScript->MenuSwitch(nextMenu);
    }
}

} // namespace game
