// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{

class ComponentRegistry;

/// Registers the render and UI drawing components under their class names: SpriteRenderer, Camera,
/// RectTransform, Canvas, TextLabel, UIImage, LineRenderer, TrailRenderer, ParticleEffect.
void RegisterRenderComponents(ComponentRegistry& registry);

} // namespace engine
