// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"

namespace engine
{

/// The part of the screen a camera draws into, as fractions of the screen, from the bottom left.
struct ViewportRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;

    constexpr bool operator==(const ViewportRect&) const = default;
};

/// A viewport field loads from [x, y, width, height].
template <> struct FieldTraits<ViewportRect> : PlainCopy<ViewportRect>
{
    static std::string Load(const Json& j, ViewportRect& v, LoadContext& ctx);
};

/// An orthographic camera looking down at the world from its transform's position (its rotation turns
/// the view). The main camera is the first enabled camera on an active object, in creation order; it
/// draws the world into its viewport after painting the viewport with backgroundColor.
///
/// Screen points are logical pixels of the 1280x720 screen, origin at the top left, y down: the same
/// space the mouse and touch positions are in.
class Camera final : public Component
{
public:
    /// Half the height of the view, in world units.
    float orthographicSize = 5.0f;
    ViewportRect rect;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    void Describe(Fields& f) override;

    /// The viewport in logical screen pixels.
    ScreenRect GetPixelRect() const;
    /// Screen pixels per world unit (the viewport's height over the view's height).
    float PixelsPerUnit() const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
};

} // namespace engine
