// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SortGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/UIImage.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine
{

// Binds the render and UI component classes to the names the registry holds them under. The names
// are plain strings, so renaming a class does not change its registered name.
void RegisterRenderComponents(ComponentRegistry& registry)
{
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<SortGroup>("SortGroup");
    registry.Register<TextLabel>("TextLabel");
    registry.Register<UIImage>("UIImage");
    registry.Register<LineRenderer>("LineRenderer");
    // Op is chained onto the type just registered and exposes one of its methods by name. "Clear"
    // is used here and for ParticleEffect; the method pointer settles which class's Clear each one
    // means.
    registry.Register<TrailRenderer>("TrailRenderer").Op<&TrailRenderer::Clear>("Clear");
    registry.Register<ParticleEffect>("ParticleEffect")
        .Op<&ParticleEffect::Play>("Play")
        .Op<&ParticleEffect::Stop>("Stop")
        .Op<&ParticleEffect::Clear>("Clear");
}

} // namespace engine
