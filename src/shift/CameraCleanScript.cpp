// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "shift/CameraCleanScript.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace game
{

// Checks once, at start, that the camera beside this component is the render system's main camera,
// and logs a warning naming the object if it is absent or another one; without a render system
// nothing is checked.
void CameraCleanScript::Start()
{
    const engine::RenderSystem* render = GetEngine().GetSystem<engine::RenderSystem>();
    if (render == nullptr)
    {
        return;
    }
    const engine::Camera* own = GetComponent<engine::Camera>();
    if (own == nullptr || render->GetMainCamera() != own)
    {
        engine::Log::Warn("camera",
                          "'" + gameObject().name + "' cleans the screen but is not the main camera");
    }
}

} // namespace game
