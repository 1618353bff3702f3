// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/CreditButton.h"

namespace game
{

void CreditButton::ButtonRefresh(std::string refType)
{
    ButtonScript::ButtonRefresh(refType);
    if (refType == "regular" && MenuLine(30) == "X")
    {
        SetLabel(buttonText, "");
    }
}

} // namespace game
