// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"

namespace engine::testsets
{

// The shape of the game's own player set: three buttons and a move vector, each for keyboard, gamepad and
// the on-screen controls (a virtual gamepad, so its bindings carry gamepad paths in the "Touch" group).
inline constexpr std::string_view kPlayerSet = R"({
  "name": "PlayerActions",
  "maps": [{
    "name": "Player", "id": "map-player",
    "actions": [
      {"name": "Primary", "type": "Button", "id": "act-primary", "expectedControlType": "Button",
       "processors": "", "interactions": "", "initialStateCheck": false},
      {"name": "Secondary", "type": "Button", "id": "act-secondary", "expectedControlType": "Button",
       "processors": "", "interactions": "", "initialStateCheck": false},
      {"name": "Cancel", "type": "Button", "id": "act-cancel", "expectedControlType": "Button",
       "processors": "", "interactions": "", "initialStateCheck": false},
      {"name": "Move", "type": "Value", "id": "act-move", "expectedControlType": "Vector2",
       "processors": "", "interactions": "", "initialStateCheck": true}
    ],
    "bindings": [
      {"name": "", "id": "b-primary-space", "path": "<Keyboard>/space", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Primary", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b-primary-enter", "path": "<Keyboard>/enter", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Primary", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b-primary-pad", "path": "<Gamepad>/buttonSouth", "interactions": "", "processors": "",
       "groups": "Gamepad", "action": "Primary", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b-secondary-shift", "path": "<Keyboard>/leftShift", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Secondary", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b-secondary-pad", "path": "<Gamepad>/buttonEast", "interactions": "", "processors": "",
       "groups": "Gamepad", "action": "Secondary", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b-cancel-esc", "path": "<Keyboard>/escape", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Cancel", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b-cancel-pad", "path": "<Gamepad>/start", "interactions": "", "processors": "",
       "groups": "Gamepad", "action": "Cancel", "isComposite": false, "isPartOfComposite": false},
      {"name": "WASD", "id": "b-move-wasd", "path": "2DVector", "interactions": "", "processors": "",
       "groups": "", "action": "Move", "isComposite": true, "isPartOfComposite": false},
      {"name": "up", "id": "b-move-up", "path": "<Keyboard>/w", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "down", "id": "b-move-down", "path": "<Keyboard>/s", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "left", "id": "b-move-left", "path": "<Keyboard>/a", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "right", "id": "b-move-right", "path": "<Keyboard>/d", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "", "id": "b-move-stick", "path": "<Gamepad>/leftStick", "interactions": "", "processors": "",
       "groups": "Gamepad;Touch", "action": "Move", "isComposite": false, "isPartOfComposite": false}
    ]
  }],
  "controlSchemes": [
    {"name": "Keyboard", "bindingGroup": "Keyboard", "devices": [
      {"devicePath": "<Keyboard>", "isOptional": false, "isOR": false},
      {"devicePath": "<Mouse>", "isOptional": true, "isOR": false}]},
    {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [
      {"devicePath": "<Gamepad>", "isOptional": false, "isOR": false}]},
    {"name": "Touch", "bindingGroup": "Touch", "devices": [
      {"devicePath": "<Gamepad>", "isOptional": false, "isOR": false}]}
  ]
})";

// The touch map exactly as the game builds it into the program.
inline constexpr std::string_view kTouchSet = R"({
    "name": "TouchInput",
    "maps": [
        {
            "name": "Player",
            "id": "6d3a0290-fc14-416c-82c0-c28e888b074b",
            "actions": [
                {"name": "TouchStart", "type": "Value", "id": "0341d8d9-c948-4b27-b3a2-6292231e9aaa",
                 "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true},
                {"name": "TouchPos", "type": "Value", "id": "f38e3902-c1b3-4aa9-9f18-df30ce64bd9b",
                 "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true},
                {"name": "PrimaryTouch", "type": "Button", "id": "8fdbce7a-1c1b-4450-bd4d-d16031a32901",
                 "expectedControlType": "", "processors": "", "interactions": "", "initialStateCheck": false}
            ],
            "bindings": [
                {"name": "", "id": "72dfba2a-9937-4d25-b2ff-cd3478d87f19",
                 "path": "<Touchscreen>/primaryTouch/startPosition", "interactions": "", "processors": "",
                 "groups": "", "action": "TouchStart", "isComposite": false, "isPartOfComposite": false},
                {"name": "", "id": "1b614cd4-8664-421c-99d6-9448aad0d3f6",
                 "path": "<Touchscreen>/primaryTouch/position", "interactions": "", "processors": "",
                 "groups": "", "action": "TouchPos", "isComposite": false, "isPartOfComposite": false},
                {"name": "", "id": "80acbfe3-f754-443b-9d22-326327436d79",
                 "path": "<Touchscreen>/primaryTouch/press", "interactions": "", "processors": "",
                 "groups": "", "action": "PrimaryTouch", "isComposite": false, "isPartOfComposite": false}
            ]
        }
    ],
    "controlSchemes": []
})";

// Parses a set from text in memory and hands its ownership to the caller. The asset belongs with
// the system passed in, which supplies the input its actions read. A failed parse marks the test
// as failed but does not stop it, and the caller gets null, which is why the tests follow the call
// with a fatal null check before they enable the set or look up actions.
inline std::unique_ptr<InputActionAsset> Load(InputSystem& system, std::string_view text)
{
    // The last argument is a name to go with the text. The content comes from the string, so a
    // test can use a set without writing it to disk first.
    auto asset = InputActionAsset::FromJson(system, text, "test.json");
    // A non-fatal check is needed because the fatal form contains a plain return, which does not
    // compile in a function that returns a value. The parser's message goes into the failure, so a
    // typing mistake in a set shows its reason in the test output.
    EXPECT_TRUE(asset.Ok()) << (asset.Ok() ? "" : asset.GetError().Message());
    // The pointer is moved out of the result because a unique pointer cannot be copied. The
    // emptied result is then discarded when the function returns, leaving the caller as the sole
    // owner.
    return asset.Ok() ? std::move(asset.Value()) : nullptr;
}

// Looks up an action by its name in the set and returns a reference to it, which spares the tests
// from unwrapping a result each time. The action stays owned by the asset, so the reference must
// not be used after the asset is destroyed. The name has to be one that the set defines, for
// example "Primary", "Secondary", "Cancel" or "Move" in the player set, because a reference has no
// way to say that nothing was found.
inline InputAction& Action(InputActionAsset& asset, std::string_view name)
{
    auto a = asset.FindAction(name);
    // Non-fatal for the same reason as in Load: the function returns a value.
    EXPECT_TRUE(a.Ok());
    // The result holds a pointer to the action, so this passes on the asset's own object and not a
    // copy. Overrides and presses seen through the reference are therefore those of the loaded
    // set.
    return *a.Value();
}

} // namespace engine::testsets
