// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "menus/ButtonScript.h"

namespace game
{

/// The credits entry; the text table can hide its caption.
class CreditButton final : public ButtonScript
{
public:
    void ButtonRefresh(std::string refType) override;
};

} // namespace game
