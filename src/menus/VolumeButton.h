// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "menus/ButtonScript.h"

namespace game
{

/// A volume from 0 to 10 in whole steps, changed with left and right and applied to the mixer at once.
class VolumeButton final : public ButtonScript
{
public:
    static constexpr float kMaxVolume = 10.0f;

    void Describe(engine::Fields& f) override;
    void ButtonRefresh(std::string refType) override;
    void ButtonSwitch(bool additive) override;

    /// "musicVolume" or "sfxVolume": the preference key and the mixer parameter.
    std::string soundType;
    float currentVolume = 0.0f;

private:
    void ShowVolume();
};

} // namespace game
