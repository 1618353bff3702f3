// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/RectTransform.h"

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace engine
{

// Names the rectangle's fields and maps the anchored position onto the transform's local position,
// so no second copy can drift.
void RectTransform::Describe(Fields& f)
{
    f("anchor", anchor)("pivot", pivot)("size", size);
}

Vec2 RectTransform::GetAnchoredPosition() const
{
    return transform().GetLocalPosition().xy();
}

void RectTransform::SetAnchoredPosition(Vec2 pixels)
{
    Vec3 p = transform().GetLocalPosition();
    // Writes the old z back, so moving the element leaves its depth alone.
    transform().SetLocalPosition({pixels.x, pixels.y, p.z});
}

} // namespace engine
