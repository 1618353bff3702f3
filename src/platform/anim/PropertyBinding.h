// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

namespace engine
{

class Component;
class GameObject;
struct AnimValue;

/// What a track's keys hold and how they are read between keys.
enum class AnimValueKind
{
    /// Linear.
    Number,
    /// Linear, per component.
    Vector,
    /// Linear, per channel.
    Color,
    /// Stepped: the last key at or before the time.
    Flag,
    /// Stepped.
    Sprite
};

/// One property an animation track can drive: its name in controller files, its kind, how to find what
/// it drives on the target object and how to write it. Adding a new target is one row of the table in
/// PropertyBinding.cpp.
struct PropertyBinding
{
    std::string_view name;
    AnimValueKind kind;
    /// The component written to on the target object, or null when it has none. For properties of the
    /// object itself (transform, activation) this returns null and needsComponent is false.
    Component* (*find)(GameObject& target);
    bool needsComponent;
    /// Writes the value; component is what find returned.
    void (*apply)(GameObject& target, Component* component, const AnimValue& value);
};

/// The binding with this property name ("SpriteRenderer.sprite", "Transform.localPosition", ...), or null.
const PropertyBinding* FindPropertyBinding(std::string_view name);
/// Every binding, for error messages and tools.
std::span<const PropertyBinding> AllPropertyBindings();

} // namespace engine
