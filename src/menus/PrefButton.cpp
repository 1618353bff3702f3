// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/PrefButton.h"

#include "platform/core/Log.h"
#include "platform/display/DisplaySystem.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"

namespace game
{
namespace
{
// Keeps an on/off setting in step between the button's caption, the preferences store and, for the
// full-screen key, the display. A "regular" refresh loads currentState, a confirm or a sideways
// push flips and stores it, and ShowState turns it into the caption. For full screen the display
// decides: the refresh and Update read its mode, not the stored value.
constexpr const char* kFullScreen = "fullscreen";
}

void PrefButton::Describe(engine::Fields& f)
{
    ButtonScript::Describe(f);
    f("pref", pref)("currentState", currentState)("button2int", button2int);
}

void PrefButton::ButtonRefresh(std::string refType)
{
    ButtonScript::ButtonRefresh(refType);
    if (refType != "regular")
    {
        return;
    }
    if (pref == kFullScreen)
    {
        auto* display = GetEngine().GetSystem<engine::DisplaySystem>();
        currentState = display != nullptr && display->GetDisplay().IsFullScreen();
    }
    else
    {
        engine::Preferences* prefs = Prefs();
        // A missing key reads as 0, and a stored value other than 1 also counts as off.
        currentState = prefs != nullptr && prefs->GetInt(pref, 0) == 1;
    }
    ShowState();
}

void PrefButton::ButtonConfirm()
{
    PlayPaused(confirmClip);
    currentState = !currentState;
    if (pref == kFullScreen)
    {
        if (auto* system = GetEngine().GetSystem<engine::DisplaySystem>())
        {
            engine::Display& display = system->GetDisplay();
            if (engine::Status s = display.SetFullScreen(currentState); !s)
            {
                // Show what the display really does, not what was asked for.
                engine::Log::Warn("menu", "full screen: " + s.GetError().Message());
                currentState = display.IsFullScreen();
            }
            display.SetCursorVisible(!currentState);
        }
    }
    ShowState();
    if (engine::Preferences* prefs = Prefs())
    {
        // Stored last, so that after a failed full-screen switch the mode read back from the
        // display is saved, not the requested one.
        prefs->SetInt(pref, currentState ? 1 : 0);
    }
}

void PrefButton::ButtonSwitch(bool /*additive*/)
{
    ButtonConfirm();
}

void PrefButton::Update()
{
    if (pref != kFullScreen)
    {
        return;
    }
    auto* display = GetEngine().GetSystem<engine::DisplaySystem>();
    if (display != nullptr && display->GetDisplay().IsFullScreen() != currentState)
    {
        // Both values are booleans and differ, so one flip makes them equal. Only the caption
        // follows; the preference is not written here.
        currentState = !currentState;
        ShowState();
    }
}

void PrefButton::ShowState()
{
    SetLabel(buttonText2, MenuLine(currentState ? button2int + 1 : button2int));
}

} // namespace game
