// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"

namespace engine
{

/// The rectangle of a UI element on its canvas, in logical pixels of the 1280x720 canvas with y up.
///
/// The element's pivot sits at its anchor point in the parent's rectangle plus the object's local
/// position (the transform's x and y, in pixels), so animations that move, scale or keyframe the
/// transform move the element too. The local scale (times the parents' up to the canvas) scales the size.
/// A UI element without a RectTransform fills its parent's rectangle.
class RectTransform final : public Component
{
public:
    /// The point of the parent's rectangle the element hangs from: (0, 0) bottom left, (1, 1) top right.
    Vec2 anchor{0.5f, 0.5f};
    /// The point of the element placed there, as a fraction of its own size from its bottom left.
    Vec2 pivot{0.5f, 0.5f};
    /// Width and height in canvas pixels, before scale.
    Vec2 size{100.0f, 100.0f};

    void Describe(Fields& f) override;

    Vec2 GetSize() const { return size; }
    void SetSize(Vec2 pixels) { size = pixels; }
    /// The offset of the pivot from the anchor point, in canvas pixels (the transform's local x and y).
    Vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(Vec2 pixels);
};

} // namespace engine
