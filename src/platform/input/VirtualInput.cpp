// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/VirtualInput.h"

#include "platform/input/InputSystem.h"

namespace engine
{
namespace
{

// Scripted input reaches a device in one of two ways. Calls that take a path go through Resolve,
// which turns the text into a device and control index or an error, and only then write a value;
// Press, Release and Tap all end in SetValue. Touch calls and ReleaseAll take no path and go
// straight to the system's devices, so they report no error.
struct Target
{
    InputDevice* device = nullptr;
    int control = -1;
};

Result<Target> Resolve(InputSystem& system, std::string_view path, bool wants2D)
{
    auto parsed = InputDevice::ParsePath(path);
    if (!parsed)
    {
        return parsed.GetError();
    }
    const ControlInfo& info =
        InputDevice::LayoutOf(parsed->first).controls[static_cast<std::size_t>(parsed->second)];
    if (info.source != ControlSource::Set)
    {
        return Error{"", std::string(path), "this control follows another one; set that instead"};
    }
    // Refuses a mismatch both ways: SetValue on a stick compares false with true and fails, as
    // does SetVector on a button.
    if (wants2D != (info.kind == ControlKind::Vector2))
    {
        return Error{"", std::string(path), wants2D ? "not a 2D control" : "a 2D control takes a vector"};
    }
    return Target{&system.GetDevice(parsed->first), parsed->second};
}

} // namespace

// Keeps a pointer without owning it, so the input system must outlive this object.
VirtualInput::VirtualInput(InputSystem& inputSystem) : system(&inputSystem) {}

Status VirtualInput::Press(std::string_view path)
{
    return SetValue(path, 1.0f);
}

Status VirtualInput::Release(std::string_view path)
{
    return SetValue(path, 0.0f);
}

// A path that Press refuses returns here, before any release is tried.
Status VirtualInput::Tap(std::string_view path)
{
    if (Status s = Press(path); !s)
    {
        return s;
    }
    return Release(path);
}

Status VirtualInput::SetValue(std::string_view path, float value)
{
    auto target = Resolve(*system, path, false);
    if (!target)
    {
        return target.GetError();
    }
    target->device->SetAxis(target->control, value);
    return {};
}

Status VirtualInput::SetVector(std::string_view path, Vec2 value)
{
    auto target = Resolve(*system, path, true);
    if (!target)
    {
        return target.GetError();
    }
    target->device->SetVector(target->control, value);
    return {};
}

void VirtualInput::TouchDown(Vec2 screenPosition)
{
    system->GetTouchscreen().BeginTouch(screenPosition);
}

void VirtualInput::TouchMove(Vec2 screenPosition)
{
    system->GetTouchscreen().MoveTouch(screenPosition);
}

void VirtualInput::TouchUp()
{
    system->GetTouchscreen().EndTouch();
}

// Devices are listed by hand, so a new built-in one needs its own line here.
void VirtualInput::ReleaseAll()
{
    system->GetKeyboard().ReleaseAll();
    system->GetMouse().ReleaseAll();
    system->GetGamepad().ReleaseAll();
    system->GetTouchscreen().ReleaseAll();
}

} // namespace engine
