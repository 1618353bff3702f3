// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "menus/ButtonScript.h"

namespace game
{

/// Steps through the display modes with left and right; the shown mode is applied on confirm or when the
/// highlight is moved off the button.
class ResolutionButton final : public ButtonScript
{
public:
    void ButtonHighlight(bool highlight, bool moveOut) override;
    void ButtonRefresh(std::string refType) override;
    void ButtonConfirm() override;
    void ButtonSwitch(bool additive) override;
};

} // namespace game
