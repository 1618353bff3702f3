// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine
{

class Gamepad;
class InputSystem;

/// Feeds SDL events into the input service's devices: keys by scancode (physical keys, so WASD works on
/// every layout), the mouse, game controllers (hot-plugged; the first pad is the built-in gamepad, more
/// pads are added and removed with their controllers) and the primary finger of the touch screen.
/// Positions arrive in logical pixels, as SDL converts them for a renderer with a logical size.
/// Also gives the menu the local names of keys. Main thread only.
class SdlInput final
{
public:
    explicit SdlInput(InputSystem& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Opens the controllers already plugged in. Call once SDL's game controller part is up.
    void OpenControllers();
    /// Hands one event to the devices; events that are not input are ignored.
    void HandleEvent(const SDL_Event& event);
    /// Puts every device back to rest (the window lost focus, so no key stays stuck down).
    void ReleaseAll();
    /// The keyboard control an SDL scancode sets, or -1 for keys the game has no name for.
    int GetKeyForScancode(int scancode) const;

private:
    struct Pad
    {
        std::int32_t instance = -1;
        _SDL_GameController* controller = nullptr;
        Gamepad* device = nullptr;
        bool builtIn = false;
    };

    void AddController(int deviceIndex);
    void RemoveController(std::int32_t instance);
    Pad* FindPad(std::int32_t instance);

    InputSystem& input;
    /// Keyboard control index per SDL scancode, -1 for keys the game has no name for.
    std::vector<int> keyOfScancode;
    std::vector<Pad> pads;
    std::array<int, 32> padButtons{};
    int padLeftStick = -1;
    int padRightStick = -1;
    int padLeftTrigger = -1;
    int padRightTrigger = -1;
    std::int64_t primaryFinger = -1;
    bool hasPrimaryFinger = false;
};

} // namespace engine
