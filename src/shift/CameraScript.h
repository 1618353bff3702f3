// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace engine
{
class GameObject;
}

namespace game
{

/// The scene camera's game side. This first version holds the shake the director and the enemies ask
/// for; the camera's own component work completes it with the frame rate and the scene's music.
class CameraScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;

    /// Shakes camTransform for shakeDuration seconds with a largest offset of shakeAmount; a shake in
    /// progress is ended first, back at its rest position.
    void Shakedown(float shakeDuration, float shakeAmount);
    /// The shake itself; the offset shrinks linearly to zero over the duration.
    engine::Routine Shake(float shakeDuration, float shakeAmount);

    engine::Ref<engine::GameObject> camTransform;
    engine::Vec3 originalPos{};
    engine::RoutineHandle currentShake;
    bool shakeActive = false;
};

} // namespace game
