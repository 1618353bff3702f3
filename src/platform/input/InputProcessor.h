// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace engine
{

/// One entry of a "name(key=value,...)" list, as bindings write interactions, processors and composites.
struct NamedItem
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;

    /// The parameter as a number, or fallback when it is absent; an error when it is not a number.
    [[nodiscard]] Result<float> Number(std::string_view key, float fallback) const;
};

/// Splits "a(x=1),b" into its items; an error for unbalanced brackets or an empty name.
[[nodiscard]] Result<std::vector<NamedItem>> ParseNamedList(std::string_view text);

enum class InputProcessorKind
{
    Invert,
    InvertVector2,
    Scale,
    ScaleVector2,
    NormalizeVector2,
    Clamp,
    AxisDeadzone,
    StickDeadzone
};

/// A value processor of a binding or an action ("invertVector2", "scale(factor=2)", "stickDeadzone"),
/// parsed once when the binding is resolved and applied to its value every frame. This file also holds
/// the small text helpers that bindings share: "name(key=value)" lists and ';'-separated group lists.
struct InputProcessor
{
    InputProcessorKind kind = InputProcessorKind::Invert;
    float a = 0.0f;
    float b = 0.0f;
};

/// Parses a processor list ("invertVector2(invertX=false),scale(factor=2)").
[[nodiscard]] Result<std::vector<InputProcessor>> ParseProcessors(std::string_view text);
/// Checks an interaction list: only presses are understood.
[[nodiscard]] Status CheckInteractions(std::string_view text);
/// Applies processors in order to a value (x alone for one-dimensional values).
Vec2 ApplyProcessors(const std::vector<InputProcessor>& processors, Vec2 value, bool is2D);

/// Case-insensitive comparison of ASCII names.
bool SameName(std::string_view a, std::string_view b);
/// Whether a ';'-separated group list ("Keyboard;Gamepad") holds the group (case-insensitive).
bool GroupListHas(std::string_view groups, std::string_view group);

} // namespace engine
