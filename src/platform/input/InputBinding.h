// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputDevice.h"
#include "platform/input/InputProcessor.h"

namespace engine
{

/// How a composite turns its parts into one value.
enum class CompositeKind
{
    None,
    /// "2DVector" (also "Dpad"), parts up, down, left, right.
    Vector2,
    /// "1DAxis", parts negative, positive.
    Axis
};

/// How a 2D-vector composite combines its parts (its "mode" parameter).
enum class CompositeMode
{
    /// mode=0, the default: digital parts, the result normalised (a diagonal is (0.71, 0.71)).
    DigitalNormalized = 0,
    /// mode=1: digital parts, raw (a diagonal is (1, 1)).
    Digital = 1,
    /// mode=2: each part's own value, not normalised (for analogue parts such as triggers).
    Analog = 2
};

/// One binding of an action map: a control path (or a composite and its parts) for one action, with the
/// control groups it belongs to and the player's override, if any.
struct InputBinding
{
    /// For a composite part, the part it fills ("up"); otherwise a free label.
    std::string name;
    std::string id;
    /// The path as the action set gives it ("<Keyboard>/w", or "2DVector" for a composite).
    std::string path;
    std::string interactions;
    std::string processors;
    /// Control groups, separated by ';' ("Keyboard;Gamepad").
    std::string groups;
    /// The name of the action the binding feeds.
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    /// The player's replacements; none when not overridden.
    std::optional<std::string> overridePath;
    std::optional<std::string> overrideInteractions;
    std::optional<std::string> overrideProcessors;

    /// The path in use: the override when there is one.
    const std::string& GetEffectivePath() const { return overridePath ? *overridePath : path; }
    const std::string& GetEffectiveProcessors() const
    {
        return overrideProcessors ? *overrideProcessors : processors;
    }
    const std::string& GetEffectiveInteractions() const
    {
        return overrideInteractions ? *overrideInteractions : interactions;
    }
    bool HasOverride() const { return overridePath || overrideInteractions || overrideProcessors; }
    /// Whether the binding belongs to the control group (case-insensitive).
    bool InGroup(std::string_view group) const { return GroupListHas(groups, group); }

    // Worked out from the effective path and processors whenever they change.
    DeviceKind deviceKind = DeviceKind::Keyboard;
    int control = -1;
    CompositeKind composite = CompositeKind::None;
    CompositeMode compositeMode = CompositeMode::DigitalNormalized;
    /// For a part: 0..3 = up, down, left, right (Vector2), or 0..1 = negative, positive (Axis).
    int part = -1;
    std::vector<InputProcessor> processorList;
};

} // namespace engine

namespace engine
{

/// What an override replaces; an absent field keeps the binding's own value.
struct BindingOverride
{
    std::optional<std::string> path;
    std::optional<std::string> interactions;
    std::optional<std::string> processors;
};

} // namespace engine
