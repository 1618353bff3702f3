// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/ReturnButton.h"

#include "menus/MenuScript.h"

namespace game
{

void ReturnButton::Describe(engine::Fields& f)
{
    ButtonScript::Describe(f);
    f("menuScript", menuScript);
}

void ReturnButton::ButtonConfirm()
{
    PlayPaused(confirmClip);
    if (menuScript)
    {
        menuScript->MenuOpenClose(0, false);
    }
}

} // namespace game
