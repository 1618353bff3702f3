// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "menus/ButtonScript.h"

namespace game
{

/// An on/off setting kept in the preferences store under pref; "fullscreen" also switches the display.
class PrefButton final : public ButtonScript
{
public:
    void Describe(engine::Fields& f) override;
    void ButtonRefresh(std::string refType) override;
    /// Flips the setting.
    void ButtonConfirm() override;
    void ButtonSwitch(bool additive) override;
    /// The full-screen toggle follows the display, so F11 or Alt+Enter show on the open page at once.
    void Update() override;

    /// The preference key, or "fullscreen".
    std::string pref;
    bool currentState = false;
    /// menuTxt line of the "off" value; the next line is the "on" value.
    int button2int = 0;

private:
    void ShowState();
};

} // namespace game
