// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "shift/CameraScript.h"

#include <algorithm>

#include "platform/display/DisplaySystem.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "services/ManagerScript.h"

namespace game
{

// Sets up the scene's frame rate and music, then moves camTransform around its rest position
// whenever Shakedown is called. Shakedown records originalPos and starts Shake, which places the
// camera afresh from that position until the time runs out. The two share shakeActive with
// OnDisable, which uses it to tell whether there is an offset to undo.
void CameraScript::Describe(engine::Fields& f)
{
    f("camTransform", camTransform)("music", music);
}

void CameraScript::Awake()
{
    if (auto* display = GetEngine().GetSystem<engine::DisplaySystem>())
    {
        display->GetDisplay().SetTargetFrameRate(kTargetFrameRate);
    }
}

void CameraScript::Start()
{
    if (ManagerScript* manager = ManagerScript::instance)
    {
        manager->MusicCheck(music);
    }
}

void CameraScript::OnDisable()
{
    if (shakeActive && camTransform)
    {
        camTransform->transform().SetLocalPosition(originalPos);
    }
    shakeActive = false;
}

void CameraScript::Shakedown(float shakeDuration, float shakeAmount)
{
    // The player's accessibility setting: a camera that never shakes.
    auto* prefs = GetEngine().GetSystem<engine::PreferencesSystem>();
    if (!camTransform || (prefs != nullptr && prefs->Store().GetInt(kShakeOffKey, 0) == 1))
    {
        return;
    }
    // The old shake must be undone before originalPos is read below, or its momentary offset would
    // become the new rest position.
    if (shakeActive)
    {
        StopRoutine(currentShake);
        camTransform->transform().SetLocalPosition(originalPos);
        shakeActive = false;
    }
    originalPos = camTransform->transform().GetLocalPosition();
    currentShake = StartRoutine(Shake(shakeDuration, shakeAmount));
}

engine::Routine CameraScript::Shake(float shakeDuration, float shakeAmount)
{
    shakeActive = true;
    float remaining = shakeDuration;
    while (remaining > 0.0f && camTransform)
    {
        engine::Vec3 offset = GetEngine().random.InsideUnitSphere();
        // Strength is the share of time left: with 0.05 s of a 0.2 s shake remaining it is 0.25,
        // so a shakeAmount of 0.2 moves the camera by at most 0.05.
        float strength = shakeDuration > 0.0f ? std::clamp(remaining / shakeDuration, 0.0f, 1.0f) : 0.0f;
        camTransform->transform().SetLocalPosition(originalPos + offset * (shakeAmount * strength));
        double frame = GetEngine().time.deltaTime;
        remaining -= static_cast<float>(frame);
        co_await engine::Wait{frame};
    }
    if (camTransform)
    {
        camTransform->transform().SetLocalPosition(originalPos);
    }
    shakeActive = false;
}

} // namespace game
