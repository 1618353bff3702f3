// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace engine
{

std::string FieldTraits<ViewportRect>::Load(const Json& j, ViewportRect& v, LoadContext&)
{
    if (!j.is_array() || j.size() != 4)
    {
        return "expected [x, y, width, height]";
    }
    float f[4];
    for (std::size_t i = 0; i < 4; ++i)
    {
        if (!j[i].is_number())
        {
            return "expected a number at index " + std::to_string(i);
        }
        f[i] = j[i].get<float>();
    }
    v = {f[0], f[1], f[2], f[3]};
    return {};
}

void Camera::Describe(Fields& f)
{
    f("orthographicSize", orthographicSize)("rect", rect)("backgroundColor", backgroundColor);
}

ScreenRect Camera::GetPixelRect() const
{
    // The viewport is clamped to the screen, as a viewport partly off screen shows only its visible part.
    float x0 = Clamp01(rect.x);
    float y0 = Clamp01(rect.y);
    float x1 = Clamp01(rect.x + rect.width);
    float y1 = Clamp01(rect.y + rect.height);
    constexpr float w = DrawList::kLogicalWidth;
    constexpr float h = DrawList::kLogicalHeight;
    return {x0 * w, (1.0f - y1) * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::PixelsPerUnit() const
{
    // The view keeps its height in world units; a squeezed viewport shows less width, not a squashed world.
    float heightPixels = rect.height * DrawList::kLogicalHeight;
    return orthographicSize > 0.0f ? heightPixels / (2.0f * orthographicSize) : 0.0f;
}

CameraView Camera::GetView() const
{
    const Transform& t = transform();
    CameraView view;
    view.position = t.GetPosition().xy();
    // The same angle Rotate() would be given, so points land exactly where they always did.
    const float turn = -t.GetRotation() * kDegToRad;
    view.cosTurn = std::cos(turn);
    view.sinTurn = std::sin(turn);
    view.pixelsPerUnit = PixelsPerUnit();
    constexpr float w = DrawList::kLogicalWidth;
    constexpr float h = DrawList::kLogicalHeight;
    view.centre = {(rect.x + rect.width * 0.5f) * w, (1.0f - (rect.y + rect.height * 0.5f)) * h};
    return view;
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const
{
    return GetView().ToScreen(world);
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const
{
    const Transform& t = transform();
    float ppu = PixelsPerUnit();
    if (ppu <= 0.0f)
    {
        return t.GetPosition().xy();
    }
    constexpr float w = DrawList::kLogicalWidth;
    constexpr float h = DrawList::kLogicalHeight;
    float centreX = (rect.x + rect.width * 0.5f) * w;
    float centreY = (1.0f - (rect.y + rect.height * 0.5f)) * h;
    Vec2 local{(screen.x - centreX) / ppu, (centreY - screen.y) / ppu};
    return t.GetPosition().xy() + Rotate(local, t.GetRotation());
}

void Camera::OnEnable()
{
    renderSlot.Join(*this, RenderRole::Camera);
}

void Camera::OnDisable()
{
    renderSlot.Leave();
}

} // namespace engine
