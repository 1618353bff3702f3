// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/TouchControlsVisibility.h"

#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

// Design notes
// - The device used last decides, and the input service keeps that across scenes: a phone player who
//   touched the title menu finds the controls in the first chapter at once, and a keyboard player never
//   sees them cover the floor's corners. The mouse counts as a desk, not a touch screen.

namespace game
{

void TouchControlsVisibility::Describe(engine::Fields& /*f*/) {}

void TouchControlsVisibility::Start()
{
    Update();
}

void TouchControlsVisibility::Update()
{
    const auto* input = GetEngine().GetSystem<engine::InputSystem>();
    Show(input != nullptr && input->GetLastUsedKind() == engine::DeviceKind::Touchscreen);
}

void TouchControlsVisibility::Show(bool visible)
{
    if (visible == shown)
    {
        return;
    }
    shown = visible;
    for (engine::Transform* child : transform().GetChildren())
    {
        child->gameObject().SetActive(visible);
    }
}

} // namespace game
