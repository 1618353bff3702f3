// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace engine
{

enum class DeviceKind
{
    Keyboard,
    Mouse,
    Gamepad,
    Touchscreen
};

enum class ControlKind
{
    /// 0 or 1 (a trigger may give anything between); counts as down from 0.5.
    Button,
    /// One float.
    Axis,
    /// Two floats.
    Vector2
};

/// How a control gets its value: set by the back end, or worked out from other controls of the device
/// when the device is latched (the stick's up half from the stick, the d-pad vector from its four buttons).
enum class ControlSource
{
    Set,
    VectorX,
    VectorY,
    VectorUp,
    VectorDown,
    VectorLeft,
    VectorRight,
    FourButtons
};

/// One control of a device layout.
struct ControlInfo
{
    /// The part of the path after the device, as written in bindings ("space", "dpad/up").
    std::string name;
    /// What the menu shows when no local name is supplied ("Space", "Gamepad South").
    std::string displayName;
    ControlKind kind = ControlKind::Button;
    ControlSource source = ControlSource::Set;
    /// The control a derived value is read from; for FourButtons the first of up, down, left, right.
    int from = -1;
    /// Continuous pointer values (positions, deltas) that an interactive rebind never picks.
    bool pointer = false;
    /// Per-frame amounts (mouse delta, scroll) that go back to zero once latched.
    bool resetsEachFrame = false;
};

/// The controls every device of one kind has, with a case-insensitive lookup by name.
struct DeviceLayout
{
    DeviceKind kind = DeviceKind::Keyboard;
    /// The name inside the angle brackets of a path ("Keyboard").
    std::string name;
    std::vector<ControlInfo> controls;
    std::unordered_map<std::string, int> byName;

    /// The index of the control, or -1. Case-insensitive.
    int Find(std::string_view controlName) const;
};

class InputDevice;

/// Hears every value the back end (or a script) sets on a device, in order: what a replay records.
/// Values a device derives inside a set (a touch's start position) are not reported; setting the
/// reported values again through SetRecorded gives the same state.
class InputDeviceObserver
{
public:
    virtual ~InputDeviceObserver() = default;
    /// A set control took this raw value.
    virtual void ControlSet(const InputDevice& device, int control, Vec2 value) = 0;
    /// ReleaseAll() was called.
    virtual void AllReleased(const InputDevice& device) = 0;
};

/// A device's current control state. The back end (or a test) sets controls at any time between frames;
/// Latch(), called once per frame by the input system, makes those values the frame's values, so every
/// reader sees the same state all frame long. A button that went down and up again between two latches
/// still reports the press for one frame (GetPressedInFrame), so a quick tap is never lost.
///
/// Main thread only. Setting a derived control (the stick's "up" half, the d-pad vector) is a
/// programmer error; set the control it comes from.
class InputDevice
{
public:
    /// The layout of a device kind; built once, shared by all devices of that kind.
    static const DeviceLayout& LayoutOf(DeviceKind kind);
    /// Reads "<Keyboard>/space" into a kind and a control index, with a reason when it names nothing.
    [[nodiscard]] static Result<std::pair<DeviceKind, int>> ParsePath(std::string_view path);

    explicit InputDevice(DeviceKind kind);
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;
    virtual ~InputDevice() = default;

    DeviceKind GetKind() const { return layout->kind; }
    const DeviceLayout& GetLayout() const { return *layout; }
    /// The index of a control of this device by name ("space", "leftStick"), or -1.
    int FindControl(std::string_view controlName) const { return layout->Find(controlName); }

    /// Sets a button (true = 1, false = 0).
    void SetButton(int control, bool down);
    /// Sets a button or axis to a value (a trigger's 0.3).
    void SetAxis(int control, float value);
    /// Sets a 2D control (stick, position).
    void SetVector(int control, Vec2 value);
    /// Adds to a per-frame amount (mouse delta, scroll) that is cleared after each latch.
    void AddVector(int control, Vec2 amount);
    /// Puts every control back to rest (a device that was unplugged, or focus lost).
    void ReleaseAll();
    /// Sets a control's raw value as an observer heard it (a replay), with the same side effects.
    void SetRecorded(int control, Vec2 value) { SetRaw(control, value); }
    /// The observer to tell of every value set from now on, or null; it must outlive the device or be
    /// removed first.
    void SetObserver(InputDeviceObserver* newObserver) { observer = newObserver; }

    /// The value set last, not yet latched.
    Vec2 GetRaw(int control) const { return states[static_cast<std::size_t>(control)].raw; }
    /// The latched value of this frame (buttons and axes in x).
    Vec2 GetValue(int control) const { return states[static_cast<std::size_t>(control)].value; }
    /// The latched value of the previous frame.
    Vec2 GetPreviousValue(int control) const { return states[static_cast<std::size_t>(control)].previous; }
    /// Whether a button is down this frame.
    bool IsDown(int control) const { return GetValue(control).x >= kPressPoint; }
    /// Whether a button went down at some moment since the previous latch (even if it is up again).
    bool GetPressedInFrame(int control) const { return states[static_cast<std::size_t>(control)].pressed; }

    /// Makes the values set since the last call this frame's values. Called by the input system.
    void Latch();
    /// Whether nothing was set since a latch that changed nothing (no press, every value as the frame
    /// before): the next latch would change nothing either, and the device shows no use this frame.
    bool IsSettled() const { return settled; }

    /// A button counts as down from this value on.
    static constexpr float kPressPoint = 0.5f;

protected:
    /// Called after a set control changed its raw value; devices that tie controls together react here.
    virtual void RawChanged(int /*control*/, Vec2 /*before*/) {}
    void SetRaw(int control, Vec2 value);

private:
    struct State
    {
        Vec2 raw;
        Vec2 value;
        Vec2 previous;
        bool pressedRaw = false;
        bool pressed = false;
    };

    const DeviceLayout* layout;
    std::vector<State> states;
    InputDeviceObserver* observer = nullptr;
    /// Sets inside a set (RawChanged reacting) are the device's own doing, not news for the observer.
    int setDepth = 0;
    bool settled = false;
};

} // namespace engine
