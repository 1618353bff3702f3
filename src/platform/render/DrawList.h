// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace engine
{

class Component;

/// A rectangle in logical screen pixels, origin at the top left, y down.
struct ScreenRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const ScreenRect&) const = default;
};

enum class DrawKind
{
    /// Fills `rect` with `color` (the whole screen, then the camera's viewport).
    Clear,
    /// A sprite (or, with no sprite, a flat rectangle) in `rect`, rotated about `center`.
    Sprite,
    /// A polyline through `points`, `width` pixels wide.
    Line,
    /// `text` in `rect`, `fontSizePixels` high, aligned by `alignX` / `alignY`.
    Text
};

enum class TextAlign
{
    Start,
    Center,
    End
};

/// Names for alignments in content: "left", "center", "right" across; "top", "center", "bottom" down
/// ("start" and "end" work for both).
template <> struct FieldTraits<TextAlign> : PlainCopy<TextAlign>
{
    static std::string Load(const Json& j, TextAlign& v, LoadContext& ctx);
};

/// One thing to draw, already in logical screen pixels. The back end draws items in list order.
/// The plain values of a draw item: everything but its lists and text, so a reused item resets cheaply.
struct DrawItemValues
{
    DrawKind kind = DrawKind::Sprite;
    /// The component this item came from (tests read it; back ends ignore it). Valid this frame only.
    const Component* source = nullptr;
    Color color{};
    /// Sprite, clear and text: the destination rectangle before rotation.
    ScreenRect rect;
    /// Sprite: the part of the sprite shown, as fractions of its width and height from its top left
    /// (fill amounts crop it); {0, 0, 1, 1} shows it all.
    ScreenRect sourceFraction{0.0f, 0.0f, 1.0f, 1.0f};
    /// Sprite: null draws a flat rectangle in `color`.
    const Sprite* sprite = nullptr;
    MaterialKind material = MaterialKind::Default;
    /// Sprite: clockwise degrees on screen, about `center` (pixels from the rect's top left).
    float angleDegrees = 0.0f;
    Vec2 center;
    bool flipX = false;
    bool flipY = false;
    /// Line: the width in pixels. Text: the width to wrap lines at, in pixels (0 keeps one line).
    float width = 1.0f;
    /// Text: the size and the alignment in `rect`.
    float fontSizePixels = 24.0f;
    TextAlign alignX = TextAlign::Center;
    TextAlign alignY = TextAlign::Center;
    /// Items outside the clip are cut off (world items are clipped to the camera's viewport).
    bool clipped = false;
    ScreenRect clip;
};

/// One thing to draw. Items are reused from frame to frame, keeping their lists' and text's storage.
struct DrawItem : DrawItemValues
{
    /// Line: the points in order (a closed line repeats its first point at the end).
    std::vector<Vec2> points;
    /// Line: per-point colours (trails fade); empty uses `color` throughout.
    std::vector<Color> pointColors;
    /// Text.
    std::string text;
};

/// One frame's drawing: world items of the main camera back to front, then UI canvases in order.
struct DrawList
{
    /// The logical resolution everything is laid out in.
    static constexpr int kLogicalWidth = 1280;
    static constexpr int kLogicalHeight = 720;

    std::vector<DrawItem> items;
    /// Items in use; entries past it are kept to reuse their storage next frame.
    std::size_t count = 0;

    /// A fresh item at the end of the list (reusing old storage).
    DrawItem& Add();
    void Clear() { count = 0; }
    std::size_t Size() const { return count; }
    const DrawItem& operator[](std::size_t i) const { return items[i]; }
    const DrawItem* begin() const { return items.data(); }
    const DrawItem* end() const { return items.data() + count; }
};

} // namespace engine
