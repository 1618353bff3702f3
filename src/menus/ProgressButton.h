// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "menus/ButtonScript.h"

namespace game
{

/// Sets how many chapters are unlocked (the stored "lvl"), cycling through the chapters with left and right.
class ProgressButton final : public ButtonScript
{
public:
    /// The highest chapter a right push reaches before wrapping to 1.
    static constexpr int kLastCycled = 12;

    void Describe(engine::Fields& f) override;
    void ButtonRefresh(std::string refType) override;
    void ButtonSwitch(bool additive) override;

    int currentProgress = 0;
};

} // namespace game
