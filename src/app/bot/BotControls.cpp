// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/BotControls.h"

#include <vector>

#include "app/ScriptedInput.h"
#include "platform/input/InputAction.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/VirtualInput.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace app
{

// Turns the bot's wishes into input on a virtual device. Find looks up which controls drive the
// player's actions and keeps their names; the stick and press methods then work those names. The
// down flags carry a press from the frame it is made to the next BeginFrame, which releases it.
BotControls::BotControls(engine::VirtualInput& input) : device(input) {}

bool BotControls::Find(engine::Engine& engine)
{
    // Held presses are released by control name, so this has to run before the names are cleared.
    BeginFrame();
    moveControl.clear();
    primaryControl.clear();
    secondaryControl.clear();
    std::vector<engine::PlayerInput*> inputs;
    for (engine::GameObject* root : engine.Roots())
    {
        if (!root->IsDestroyed())
        {
            root->GetComponentsInChildren<engine::PlayerInput>(inputs);
        }
    }
    for (engine::PlayerInput* p : inputs)
    {
        auto move = p->FindAction("Move");
        auto primary = p->FindAction("Primary");
        auto secondary = p->FindAction("Secondary");
        if (move && primary && secondary)
        {
            moveControl = ControlFor(*move.Value(), true);
            primaryControl = ControlFor(*primary.Value(), false);
            secondaryControl = ControlFor(*secondary.Value(), false);
            break;
        }
    }
    // Whatever the stick was set to in the last scene, the new one starts from the centre.
    stick = {1.0e9f, 0.0f};
    // The out-of-range value above differs from zero, so Stick does not skip this as unchanged.
    Stick({});
    return !moveControl.empty() && !primaryControl.empty();
}

void BotControls::BeginFrame()
{
    if (primaryDown)
    {
        (void)device.Release(primaryControl);
        primaryDown = false;
    }
    if (secondaryDown)
    {
        (void)device.Release(secondaryControl);
        secondaryDown = false;
    }
}

void BotControls::Stick(engine::Vec2 value)
{
    if (moveControl.empty() || value == stick)
    {
        return;
    }
    // The value is remembered only once the device takes it, so a failed call is tried again next
    // time.
    if (device.SetVector(moveControl, value))
    {
        stick = value;
    }
}

bool BotControls::PressPrimary()
{
    // A second press before the next BeginFrame returns false without reaching the device.
    if (primaryControl.empty() || primaryDown || !device.Press(primaryControl))
    {
        return false;
    }
    primaryDown = true;
    return true;
}

bool BotControls::PressSecondary(engine::Vec2 direction)
{
    // The stick stays on this direction even when the press below fails.
    Stick(direction);
    if (secondaryControl.empty() || secondaryDown || !device.Press(secondaryControl))
    {
        return false;
    }
    secondaryDown = true;
    return true;
}

} // namespace app
