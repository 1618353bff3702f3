// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "menus/ButtonScript.h"

namespace game
{

class MenuScript;

/// Closes the pause page.
class ReturnButton final : public ButtonScript
{
public:
    void Describe(engine::Fields& f) override;
    void ButtonConfirm() override;

    engine::Ref<MenuScript> menuScript;
};

} // namespace game
