// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"

namespace engine
{

/// A line or paragraph of UI text in its rectangle on a canvas (DejaVu Sans). Shown while enabled.
class TextLabel final : public Component
{
public:
    std::string text;
    /// Glyph height in canvas pixels.
    float fontSize = 32.0f;
    Color color{};
    TextAlign alignment = TextAlign::Center;
    TextAlign verticalAlignment = TextAlign::Center;
    /// Long text breaks into lines at the rectangle's width.
    bool wrap = true;

    void Describe(Fields& f) override;

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }
};

} // namespace engine
