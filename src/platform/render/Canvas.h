// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/render/RenderSlot.h"
#include "platform/scene/Component.h"

namespace engine
{

/// The root of a UI tree. A screen canvas covers the 1280x720 logical screen and draws over the world,
/// canvases in sortOrder (then creation) order, each in hierarchy order (later siblings on top).
/// A world canvas is a `size` pixel rectangle centred on its object, `pixelsPerUnit` canvas pixels to a
/// world unit, drawn with the world's sprites by sortOrder and y (labels over machines).
class Canvas final : public Component
{
public:
    int sortOrder = 0;
    bool worldSpace = false;
    /// World canvases only: the canvas's size in canvas pixels, and how many make one world unit.
    Vec2 size{100.0f, 100.0f};
    float pixelsPerUnit = 100.0f;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Engine bookkeeping: membership in the render system's lists while active and enabled.
    RenderSlot renderSlot;
};

} // namespace engine
