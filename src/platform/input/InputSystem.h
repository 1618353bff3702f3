// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/Touchscreen.h"
#include "platform/scene/EngineSystem.h"

namespace engine
{

class InputAction;
class InputActionAsset;

/// The input service: the devices, the action sets that read them, and interactive rebinding.
///
/// Each frame (phase 3 of the engine's frame, or Update() from a test) every device latches the state
/// the back end set since the last frame, then a listening rebind looks at it, then every enabled action
/// of every action set works out its value and edges and fires its callbacks. There is always one
/// keyboard, one mouse, one gamepad and one touch screen; more gamepads can be added (an action reads
/// the gamepad pushed furthest). Update allocates nothing once the sets are built. Main thread only.
class InputSystem final : public EngineSystem
{
public:
    /// What a rebind reports when it ends.
    struct RebindCallbacks
    {
        /// The binding now reads this control path.
        std::function<void(InputAction& action, int bindingIndex, const std::string& path)> onComplete;
        /// Escape was pressed, CancelRebind() was called, or another rebind replaced this one.
        std::function<void(InputAction& action, int bindingIndex)> onCancel;
    };
    /// The back end's name for a control on the player's own layout ("Z" for the key at "y" on a German
    /// keyboard), or an empty string to use the built-in name.
    using LocalNameHook = std::function<std::string(DeviceKind kind, std::string_view controlName)>;

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Latches the devices, runs a listening rebind, evaluates the actions. Once per frame.
    void Update();
    void ReadInput() override { Update(); }
    /// Frames since creation.
    std::uint64_t GetFrame() const { return frame; }
    /// The kind of device the player used last: the last one on which a button went down or a stick was
    /// pushed past half way (a touch counts when it begins). Keyboard until anything is used. Prompts
    /// show this device's controls, and the on-screen touch controls show only after a touch.
    DeviceKind GetLastUsedKind() const { return lastUsedKind; }
    /// Says which kind of device the player used last (tests, the scripted input of the runner).
    void SetLastUsedKind(DeviceKind kind) { lastUsedKind = kind; }

    // --- Devices --------------------------------------------------------------------------------------
    Keyboard& GetKeyboard() { return keyboard; }
    Mouse& GetMouse() { return mouse; }
    Gamepad& GetGamepad() { return gamepad; }
    Touchscreen& GetTouchscreen() { return touchscreen; }
    /// Another gamepad (a second pad, the on-screen touch controls); lives until removed.
    Gamepad& AddGamepad();
    /// Removes a gamepad made by AddGamepad.
    void RemoveGamepad(Gamepad& pad);
    /// Every device of a kind, the built-in one first.
    const std::vector<InputDevice*>& GetDevices(DeviceKind kind) const
    {
        return devicesByKind[static_cast<std::size_t>(kind)];
    }
    /// The first device of a kind.
    InputDevice& GetDevice(DeviceKind kind) { return *devicesByKind[static_cast<std::size_t>(kind)].front(); }

    // --- Interactive rebinding ------------------------------------------------------------------------
    /// Listens, from the next frame on, for the next control that goes down on a device of the control
    /// group (a scheme's binding group, or a device name like "Keyboard"); with no group, the binding's own
    /// first group, or else the device of its current path. A binding of a 2D action that is not a
    /// composite part takes the next stick or d-pad pushed past half way; any other binding takes the next
    /// button pressed. Pointer positions never count, and Escape cancels. While a rebind listens, actions
    /// follow their controls but report no presses and fire no callbacks. A rebind already listening is
    /// canceled first. An error for a bad index, a composite head or an unknown group.
    [[nodiscard]] Status StartRebind(InputAction& action, int bindingIndex, std::string_view controlGroup,
                                     RebindCallbacks callbacks);
    /// Stops a listening rebind and reports it canceled.
    void CancelRebind();
    bool IsRebinding() const { return rebind.action != nullptr; }

    // --- Names for the menu ---------------------------------------------------------------------------
    void SetLocalNameHook(LocalNameHook hook) { localNameHook = std::move(hook); }
    /// "Space", "W", "Gamepad South" for a control path; the path itself when it names no control.
    std::string GetDisplayName(std::string_view path) const;
    /// The name of an action's binding as in use (overrides included); a composite shows its parts
    /// ("W/S/A/D").
    std::string GetBindingDisplayName(const InputAction& action, int bindingIndex) const;

    // --- Used by action sets --------------------------------------------------------------------------
    void Register(InputActionAsset& asset);
    void Unregister(InputActionAsset& asset);

private:
    struct Rebind
    {
        InputAction* action = nullptr;
        InputActionAsset* asset = nullptr;
        int bindingIndex = -1;
        bool wants2D = false;
        std::array<bool, 4> kinds = {};
        RebindCallbacks callbacks;
    };

    void PollRebind();
    void EndRebind(const std::string* path);
    /// Whether a button of the device went down or one of its sticks passed half way this frame.
    static bool WasUsedThisFrame(const InputDevice& device);

    Keyboard keyboard;
    Mouse mouse;
    Gamepad gamepad;
    Touchscreen touchscreen;
    std::vector<std::unique_ptr<Gamepad>> extraGamepads;
    std::array<std::vector<InputDevice*>, 4> devicesByKind;
    std::vector<InputActionAsset*> assets;
    Rebind rebind;
    LocalNameHook localNameHook;
    std::uint64_t frame = 0;
    int escapeKey;
    DeviceKind lastUsedKind = DeviceKind::Keyboard;
};

} // namespace engine
