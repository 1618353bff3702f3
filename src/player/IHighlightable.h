// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace game
{

/// Something the player operates: a generator or an apparatus. The player finds it on the scene object of
/// the collider its target query returned, so the collider and this interface sit on the same object.
class IHighlightable
{
public:
    IHighlightable() = default;
    IHighlightable(const IHighlightable&) = delete;
    IHighlightable& operator=(const IHighlightable&) = delete;
    virtual ~IHighlightable() = default;

    /// true when the player's target query starts returning this object's collider, false when it stops.
    /// Implementations become interactible (or not) and show or hide their highlight when that changes.
    virtual void Highlight(bool active) = 0;
    /// The player confirmed while this object is its target and its inputs are not blocked. Does nothing
    /// while the object is not interactible.
    virtual void Interaction() = 0;
};

} // namespace game
