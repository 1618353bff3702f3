// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/SdlInput.h"

#include <algorithm>
#include <string>
#include <utility>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/DrawList.h"

namespace engine
{

namespace
{
/// The game's names for the keys that are not letters, digits or function keys.
const std::pair<SDL_Scancode, const char*> kNamedKeys[] = {
    {SDL_SCANCODE_SPACE, "space"},
    {SDL_SCANCODE_RETURN, "enter"},
    {SDL_SCANCODE_ESCAPE, "escape"},
    {SDL_SCANCODE_TAB, "tab"},
    {SDL_SCANCODE_BACKSPACE, "backspace"},
    {SDL_SCANCODE_LSHIFT, "leftShift"},
    {SDL_SCANCODE_RSHIFT, "rightShift"},
    {SDL_SCANCODE_LCTRL, "leftCtrl"},
    {SDL_SCANCODE_RCTRL, "rightCtrl"},
    {SDL_SCANCODE_LALT, "leftAlt"},
    {SDL_SCANCODE_RALT, "rightAlt"},
    {SDL_SCANCODE_LGUI, "leftMeta"},
    {SDL_SCANCODE_RGUI, "rightMeta"},
    {SDL_SCANCODE_UP, "upArrow"},
    {SDL_SCANCODE_DOWN, "downArrow"},
    {SDL_SCANCODE_LEFT, "leftArrow"},
    {SDL_SCANCODE_RIGHT, "rightArrow"},
    {SDL_SCANCODE_CAPSLOCK, "capsLock"},
    {SDL_SCANCODE_INSERT, "insert"},
    {SDL_SCANCODE_DELETE, "delete"},
    {SDL_SCANCODE_HOME, "home"},
    {SDL_SCANCODE_END, "end"},
    {SDL_SCANCODE_PAGEUP, "pageUp"},
    {SDL_SCANCODE_PAGEDOWN, "pageDown"},
    {SDL_SCANCODE_MINUS, "minus"},
    {SDL_SCANCODE_EQUALS, "equals"},
    {SDL_SCANCODE_LEFTBRACKET, "leftBracket"},
    {SDL_SCANCODE_RIGHTBRACKET, "rightBracket"},
    {SDL_SCANCODE_BACKSLASH, "backslash"},
    {SDL_SCANCODE_SEMICOLON, "semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "quote"},
    {SDL_SCANCODE_GRAVE, "backquote"},
    {SDL_SCANCODE_COMMA, "comma"},
    {SDL_SCANCODE_PERIOD, "period"},
    {SDL_SCANCODE_SLASH, "slash"},
    {SDL_SCANCODE_KP_ENTER, "numpadEnter"},
    {SDL_SCANCODE_KP_PLUS, "numpadPlus"},
    {SDL_SCANCODE_KP_MINUS, "numpadMinus"},
    {SDL_SCANCODE_KP_MULTIPLY, "numpadMultiply"},
    {SDL_SCANCODE_KP_DIVIDE, "numpadDivide"},
    {SDL_SCANCODE_KP_PERIOD, "numpadPeriod"},
    {SDL_SCANCODE_PRINTSCREEN, "printScreen"},
    {SDL_SCANCODE_SCROLLLOCK, "scrollLock"},
    {SDL_SCANCODE_PAUSE, "pause"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "numLock"},
    {SDL_SCANCODE_APPLICATION, "contextMenu"},
};

// The gamepad control each SDL button sets. Face buttons go by compass position, so SDL's A is
// buttonSouth. Buttons not listed, such as the guide button, stay at -1 in padButtons and are
// ignored.
const std::pair<SDL_GameControllerButton, const char*> kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "buttonSouth"},
    {SDL_CONTROLLER_BUTTON_B, "buttonEast"},
    {SDL_CONTROLLER_BUTTON_X, "buttonWest"},
    {SDL_CONTROLLER_BUTTON_Y, "buttonNorth"},
    {SDL_CONTROLLER_BUTTON_START, "start"},
    {SDL_CONTROLLER_BUTTON_BACK, "select"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftShoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rightShoulder"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "leftStickPress"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "rightStickPress"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "dpad/up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "dpad/down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "dpad/left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "dpad/right"},
};

float AxisValue(Sint16 raw)
{
    // Dividing by 32767 makes a full positive push exactly 1. The negative side reaches -32768,
    // which gives about -1.00003, so the clamp brings it back to -1.
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}
} // namespace

// Control names are looked up once here, so most events need just a table read. Every scancode
// starts at -1, which HandleEvent takes as "no key". The input system is kept by reference and
// used again by the destructor, so it must outlive this object.
SdlInput::SdlInput(InputSystem& inputSystem) : input(inputSystem), keyOfScancode(SDL_NUM_SCANCODES, -1)
{
    Keyboard& kb = input.GetKeyboard();
    for (int c = 0; c < 26; ++c)
    {
        // SDL's letter scancodes run from A to Z without gaps: c = 2 gives SDL_SCANCODE_C the key
        // "c".
        keyOfScancode[SDL_SCANCODE_A + c] = kb.FindKey(std::string(1, static_cast<char>('a' + c)));
    }
    // SDL numbers the digit row 1..9 then 0.
    for (int d = 1; d <= 9; ++d)
    {
        keyOfScancode[SDL_SCANCODE_1 + d - 1] = kb.FindKey(std::to_string(d));
        keyOfScancode[SDL_SCANCODE_KP_1 + d - 1] = kb.FindKey("numpad" + std::to_string(d));
    }
    keyOfScancode[SDL_SCANCODE_0] = kb.FindKey("0");
    keyOfScancode[SDL_SCANCODE_KP_0] = kb.FindKey("numpad0");
    for (int f = 0; f < 12; ++f)
    {
        // F1 to F12 are consecutive scancodes, so f = 11 maps SDL_SCANCODE_F12 to "f12". F13 and
        // up are not contiguous with them and stay at -1.
        keyOfScancode[SDL_SCANCODE_F1 + f] = kb.FindKey("f" + std::to_string(f + 1));
    }
    for (const auto& [code, name] : kNamedKeys)
    {
        keyOfScancode[code] = kb.FindKey(name);
    }

    // The array starts out as zeros, and 0 passes the >= 0 test in HandleEvent. Without this fill,
    // unlisted buttons would all set control 0.
    padButtons.fill(-1);
    Gamepad& pad = input.GetGamepad();
    for (const auto& [button, name] : kPadButtons)
    {
        // The indices are looked up on the built-in gamepad but used with the device of every pad,
        // so all gamepads must number their controls alike. The same goes for the sticks and
        // triggers below.
        padButtons[static_cast<std::size_t>(button)] = pad.FindControl(name);
    }
    padLeftStick = pad.FindControl("leftStick");
    padRightStick = pad.FindControl("rightStick");
    padLeftTrigger = pad.FindControl("leftTrigger");
    padRightTrigger = pad.FindControl("rightTrigger");

    // Menus show the key's name on the player's own layout ("Z" for the key at "y" on a German keyboard).
    input.SetLocalNameHook(
        [this](DeviceKind kind, std::string_view controlName) -> std::string
        {
            // An empty string means there is no local name to offer.
            if (kind != DeviceKind::Keyboard)
            {
                return {};
            }
            int index = input.GetKeyboard().FindKey(controlName);
            for (std::size_t code = 0; code < keyOfScancode.size(); ++code)
            {
                // The table is searched backwards, from control to scancode. The index >= 0 test
                // matters because unmapped scancodes hold -1: a name that is not found as -1 would
                // otherwise match the first of them.
                if (index >= 0 && keyOfScancode[code] == index)
                {
                    // SDL is asked each time the hook runs, so the name follows the layout SDL
                    // knows at that moment.
                    SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code));
                    const char* name = SDL_GetKeyName(key);
                    return name != nullptr ? std::string(name) : std::string();
                }
            }
            return {};
        });
}

SdlInput::~SdlInput()
{
    // The hook captures this, so it has to be taken out before the object goes away.
    input.SetLocalNameHook({});
    // RemoveController erases the entry from pads, so each pass shortens the list; a range loop
    // would be left with invalid iterators.
    while (!pads.empty())
    {
        RemoveController(pads.back().instance);
    }
}

void SdlInput::OpenControllers()
{
    // SDL counts all joysticks here; those without a game controller mapping are skipped.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (SDL_IsGameController(i))
        {
            AddController(i);
        }
    }
}

SdlInput::Pad* SdlInput::FindPad(std::int32_t instance)
{
    // The returned pointer points into the pads vector, so it is good only until a pad is added or
    // removed.
    for (Pad& p : pads)
    {
        if (p.instance == instance)
        {
            return &p;
        }
    }
    return nullptr;
}

void SdlInput::AddController(int deviceIndex)
{
    // A device index can shift when other devices come or go. The instance id stays the same while
    // the pad is connected, so pads are stored and found by it.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (FindPad(id) != nullptr)
    {
        return; // the start-up scan and the ADDED event both report pads plugged in at launch
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr)
    {
        // A pad that does not open is never stored, so its later button and axis events find no
        // Pad and are dropped.
        Log::Warn("input", std::string("cannot open a game controller: ") + SDL_GetError());
        return;
    }
    Pad pad;
    pad.instance = id;
    pad.controller = controller;
    // The built-in gamepad goes to a new pad whenever no connected pad holds it. With pad A on the
    // built-in one and pad B on an added one, unplugging A leaves B where it is, and the next pad
    // plugged in takes the built-in gamepad.
    bool builtInTaken = std::any_of(pads.begin(), pads.end(), [](const Pad& p) { return p.builtIn; });
    pad.builtIn = !builtInTaken;
    // The address is kept until RemoveController, so an added gamepad must stay at the same place
    // in memory until then.
    pad.device = pad.builtIn ? &input.GetGamepad() : &input.AddGamepad();
    pads.push_back(pad);
    const char* name = SDL_GameControllerName(controller);
    Log::Info("input", std::string("game controller connected: ") + (name != nullptr ? name : "unnamed"));
}

void SdlInput::RemoveController(std::int32_t instance)
{
    auto it = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.instance == instance; });
    // Nothing happens for an id that was never stored, such as a controller that could not be
    // opened.
    if (it == pads.end())
    {
        return;
    }
    // The built-in gamepad stays after its controller is gone, so a button held during unplugging
    // would remain down without this. It comes before RemoveGamepad, after which the device must
    // not be used.
    it->device->ReleaseAll();
    if (!it->builtIn)
    {
        input.RemoveGamepad(*it->device);
    }
    // The controller is closed before the erase, which drops the last stored pointer to it.
    SDL_GameControllerClose(it->controller);
    pads.erase(it);
}

int SdlInput::GetKeyForScancode(int scancode) const
{
    // The range is checked before indexing, so a caller may pass any integer.
    return scancode >= 0 && scancode < static_cast<int>(keyOfScancode.size()) ? keyOfScancode[scancode] : -1;
}

void SdlInput::ReleaseAll()
{
    input.GetKeyboard().ReleaseAll();
    input.GetMouse().ReleaseAll();
    for (Pad& p : pads)
    {
        p.device->ReleaseAll();
    }
}

void SdlInput::HandleEvent(const SDL_Event& e)
{
    constexpr float kW = DrawList::kLogicalWidth;
    constexpr float kH = DrawList::kLogicalHeight;
    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // SDL repeats KEYDOWN while a key is held; dropping the repeats leaves one press and one
        // release.
        if (e.key.repeat != 0)
        {
            break;
        }
        int code = e.key.keysym.scancode;
        if (code >= 0 && code < static_cast<int>(keyOfScancode.size()) && keyOfScancode[code] >= 0)
        {
            input.GetKeyboard().SetKey(keyOfScancode[code], e.type == SDL_KEYDOWN);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        // Touches also arrive as synthetic mouse events; the touch screen has them already.
        if (e.motion.which != SDL_TOUCH_MOUSEID)
        {
            input.GetMouse().MoveTo({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (e.button.which == SDL_TOUCH_MOUSEID)
        {
            break;
        }
        Mouse& m = input.GetMouse();
        // The position is set before the button, so the press or release is registered at the
        // place of the click even if no motion event came first.
        m.SetPosition({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        int control = -1;
        switch (e.button.button)
        {
        case SDL_BUTTON_LEFT:
            control = m.leftButton;
            break;
        case SDL_BUTTON_RIGHT:
            control = m.rightButton;
            break;
        case SDL_BUTTON_MIDDLE:
            control = m.middleButton;
            break;
        case SDL_BUTTON_X1:
            control = m.FindControl("backButton");
            break;
        case SDL_BUTTON_X2:
            control = m.FindControl("forwardButton");
            break;
        default:
            break;
        }
        // Buttons beyond the five above leave control at -1 and update just the position.
        if (control >= 0)
        {
            m.SetButton(control, e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID)
        {
            // The precise values keep the fractions of smooth wheels and touchpads, which the
            // whole-number fields lose.
            input.GetMouse().Scroll({e.wheel.preciseX, e.wheel.preciseY});
        }
        break;
    case SDL_FINGERDOWN:
        // SDL_MOUSE_TOUCHID marks touches that SDL makes from the mouse, which the mouse cases
        // already handle. Once a finger is primary, further fingers are ignored until it lifts.
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && !hasPrimaryFinger)
        {
            hasPrimaryFinger = true;
            primaryFinger = e.tfinger.fingerId;
            // Finger positions are fractions of the window, so they are scaled to logical pixels:
            // x = 0.5 on a 1280 pixel wide frame gives 640.
            input.GetTouchscreen().BeginTouch({e.tfinger.x * kW, e.tfinger.y * kH});
        }
        break;
    case SDL_FINGERMOTION:
        if (hasPrimaryFinger && e.tfinger.fingerId == primaryFinger && e.tfinger.touchId != SDL_MOUSE_TOUCHID)
        {
            input.GetTouchscreen().MoveTouch({e.tfinger.x * kW, e.tfinger.y * kH});
        }
        break;
    case SDL_FINGERUP:
        if (hasPrimaryFinger && e.tfinger.fingerId == primaryFinger && e.tfinger.touchId != SDL_MOUSE_TOUCHID)
        {
            // The touch is moved to the lift point first, so it ends where the finger left the
            // screen. After that the next finger to go down becomes primary; one already resting
            // on the screen does not take over.
            input.GetTouchscreen().MoveTouch({e.tfinger.x * kW, e.tfinger.y * kH});
            input.GetTouchscreen().EndTouch();
            hasPrimaryFinger = false;
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here, but an instance id on removal and on every other pad event.
        AddController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemoveController(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        Pad* p = FindPad(e.cbutton.which);
        // The button number is a byte from SDL and can exceed the 32 entries of padButtons, so it
        // is checked before indexing.
        if (p != nullptr && e.cbutton.button < padButtons.size() && padButtons[e.cbutton.button] >= 0)
        {
            p->device->SetButton(padButtons[e.cbutton.button], e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        Pad* p = FindPad(e.caxis.which);
        if (p == nullptr)
        {
            break;
        }
        SDL_GameController* c = p->controller;
        // Sticks are read as pairs so each update carries both axes; SDL's y points down, ours up.
        switch (e.caxis.axis)
        {
        case SDL_CONTROLLER_AXIS_LEFTX:
        case SDL_CONTROLLER_AXIS_LEFTY:
            // The event carries one axis, so both are read from the controller's current state. A
            // stick pushed fully up reads -32768 in y, which AxisValue turns into -1 and the minus
            // sign into +1.
            p->device->SetVector(padLeftStick,
                                 {AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)),
                                  -AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY))});
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
        case SDL_CONTROLLER_AXIS_RIGHTY:
            p->device->SetVector(padRightStick,
                                 {AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX)),
                                  -AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY))});
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // SDL triggers rest at 0 and reach 32767, so the value runs from 0 to 1 and needs no
            // sign change; the event alone is enough, as a trigger has no second axis.
            p->device->SetAxis(padLeftTrigger, AxisValue(e.caxis.value));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            p->device->SetAxis(padRightTrigger, AxisValue(e.caxis.value));
            break;
        default:
            break;
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            ReleaseAll();
        }
        break;
    default:
        break;
    }
}

} // namespace engine
