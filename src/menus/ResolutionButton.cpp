// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/ResolutionButton.h"

#include "services/ManagerScript.h"

namespace game
{

// Passes the display-mode choice on to the manager, lending it buttonText2 as the label to work
// with. Sideways pushes go to ResolutionSwitch, while ResolutionSet waits for a confirm or for a
// highlight lost with moveOut set. A highlight cleared without moveOut does not call it.
void ResolutionButton::ButtonHighlight(bool highlight, bool moveOut)
{
    ButtonScript::ButtonHighlight(highlight, moveOut);
    if (!highlight && moveOut && Manager() != nullptr)
    {
        Manager()->ResolutionSet();
    }
}

void ResolutionButton::ButtonRefresh(std::string refType)
{
    ButtonScript::ButtonRefresh(refType);
    if (Manager() != nullptr)
    {
        Manager()->ResolutionPrinter(buttonText2.Get(), true);
    }
}

void ResolutionButton::ButtonConfirm()
{
    if (Manager() != nullptr)
    {
        Manager()->ResolutionSet();
    }
}

void ResolutionButton::ButtonSwitch(bool additive)
{
    PlayPaused(confirmClip);
    if (Manager() != nullptr)
    {
        Manager()->ResolutionSwitch(buttonText2.Get(), additive);
    }
}

} // namespace game
