// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/audio/AudioClipRef.h"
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

/// The scene camera's game side: it fixes the frame rate, names the scene's music to the sound service
/// and shakes on request (a new defect, impacts of enemies and hazards).
class CameraScript final : public engine::Component
{
public:
    /// Frames per second the game runs at on every scene.
    static constexpr int kTargetFrameRate = 60;

    void Describe(engine::Fields& f) override;
    /// Sets the application's target frame rate.
    void Awake() override;
    /// Asks the sound service for the scene's music; the track already playing goes on.
    void Start() override;
    /// A camera switched off mid-shake is left at its rest position, not at an offset.
    void OnDisable() override;

    /// Preference key: 1 turns screen shake off (an accessibility setting).
    static constexpr const char* kShakeOffKey = "shakeOff";

    /// Shakes camTransform for shakeDuration seconds with a largest offset of shakeAmount; a shake in
    /// progress is ended first, back at its rest position, so shakes never drift the camera. Does nothing
    /// while the player has turned screen shake off.
    void Shakedown(float shakeDuration, float shakeAmount);
    /// The shake itself, on game time: the offset shrinks linearly to zero over the duration and holds
    /// its strength while the game is frozen. It ends exactly at the rest position.
    engine::Routine Shake(float shakeDuration, float shakeAmount);

    // Fields, in declaration order.
    engine::Ref<engine::GameObject> camTransform;
    engine::AudioClipRef music;
    /// Rest local position of camTransform during a shake.
    engine::Vec3 originalPos{};
    engine::RoutineHandle currentShake;
    bool shakeActive = false;
};

} // namespace game
