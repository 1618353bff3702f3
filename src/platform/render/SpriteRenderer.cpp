// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/SpriteRenderer.h"

#include "platform/scene/Fields.h"

namespace engine
{

// Lists the sprite's fields for loading and copying, and keeps the component in the render
// system's sprite list from OnEnable until OnDisable takes it out.
void SpriteRenderer::Describe(Fields& f)
{
    f("sprite", sprite)("color", color)("sortingOrder", sortingOrder)("material", material);
    f("flipX", flipX)("flipY", flipY);
}

void SpriteRenderer::OnEnable()
{
    renderSlot.Join(*this, RenderRole::Sprite);
}

void SpriteRenderer::OnDisable()
{
    renderSlot.Leave();
}

} // namespace engine
