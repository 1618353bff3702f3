// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/RenderSlot.h"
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

/// A camera's world-to-screen mapping taken at one moment, so a frame's many points do not each pay for
/// the camera's transform and trigonometry.
struct CameraView
{
    Vec2 position;
    float cosTurn = 1.0f;
    float sinTurn = 0.0f;
    float pixelsPerUnit = 0.0f;
    Vec2 centre;

    /// Screen pixels of a world point (see Camera::WorldToScreenPoint).
    Vec2 ToScreen(Vec2 world) const
    {
        Vec2 v = world - position;
        Vec2 local{v.x * cosTurn - v.y * sinTurn, v.x * sinTurn + v.y * cosTurn};
        return {centre.x + local.x * pixelsPerUnit, centre.y - local.y * pixelsPerUnit};
    }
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
    void OnEnable() override;
    void OnDisable() override;

    /// The viewport in logical screen pixels.
    ScreenRect GetPixelRect() const;
    /// Screen pixels per world unit (the viewport's height over the view's height).
    float PixelsPerUnit() const;
    /// The mapping WorldToScreenPoint uses, as the camera stands now.
    CameraView GetView() const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;

    /// Engine bookkeeping: membership in the render system's lists while active and enabled.
    RenderSlot renderSlot;
};

} // namespace engine
