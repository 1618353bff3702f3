// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/ProgressButton.h"

#include "platform/prefs/Preferences.h"
#include "services/ManagerScript.h"

namespace game
{

void ProgressButton::Describe(engine::Fields& f)
{
    ButtonScript::Describe(f);
    f("currentProgress", currentProgress);
}

void ProgressButton::ButtonRefresh(std::string refType)
{
    ButtonScript::ButtonRefresh(refType);
    engine::Preferences* prefs = Prefs();
    currentProgress = ManagerScript::StoredLevel(prefs);
    SetLabel(buttonText2, ChapterLine(currentProgress - 1));
}

void ProgressButton::ButtonSwitch(bool additive)
{
    if (additive)
    {
        // 13 (every chapter, reached by winning or by the hidden sequence) wraps too, so the stored level
        // never names a chapter that does not exist.
        currentProgress = currentProgress >= kLastCycled ? 1 : currentProgress + 1;
    }
    else
    {
        currentProgress = currentProgress <= 1 ? kLastCycled : currentProgress - 1;
    }
    if (engine::Preferences* prefs = Prefs())
    {
        prefs->SetInt("lvl", currentProgress);
    }
    SetLabel(buttonText2, ChapterLine(currentProgress - 1));
}

} // namespace game
