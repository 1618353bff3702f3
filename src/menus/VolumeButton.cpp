// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/VolumeButton.h"

#include <cmath>

#include "platform/prefs/Preferences.h"
#include "services/ManagerScript.h"

namespace game
{

// Keeps one stored volume in step with its label and the mixer: a refresh reads the saved value
// back, and each switch wraps, rounds, saves, shows and applies the new one.
void VolumeButton::Describe(engine::Fields& f)
{
    ButtonScript::Describe(f);
    f("soundType", soundType)("currentVolume", currentVolume);
}

void VolumeButton::ButtonRefresh(std::string refType)
{
    ButtonScript::ButtonRefresh(refType);
    currentVolume = ManagerScript::StoredVolume(Prefs(), soundType);
    ShowVolume();
}

void VolumeButton::ButtonSwitch(bool additive)
{
    currentVolume += additive ? 1.0f : -1.0f;
    // Stepping wraps at both ends: 10 + 1 = 11 becomes 0, and 0 - 1 = -1 becomes 10.
    if (currentVolume > kMaxVolume)
    {
        currentVolume = 0.0f;
    }
    else if (currentVolume < 0.0f)
    {
        currentVolume = kMaxVolume;
    }
    if (currentVolume != 0.0f)
    {
        PlayPaused(confirmClip);
    }
    // The default rounding mode rounds halves to even.
    currentVolume = std::nearbyint(currentVolume);
    if (engine::Preferences* prefs = Prefs())
    {
        prefs->SetFloat(soundType, currentVolume);
    }
    ShowVolume();
    if (Manager() != nullptr)
    {
        // The manager gets a fraction from 0 to 1, so step 7 goes out as 0.7 while the label reads
        // 70%.
        Manager()->VolumeChange(soundType, currentVolume / kMaxVolume);
    }
}

void VolumeButton::ShowVolume()
{
    SetLabel(buttonText2, std::to_string(std::lround(currentVolume * 10.0f)) + "%");
}

} // namespace game
