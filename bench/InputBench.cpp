// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <memory>
#include <string_view>

#include <benchmark/benchmark.h>

#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"

namespace
{
using namespace engine;

// The game's worst case: the player's set (four actions, thirteen bindings) and two touch maps, with keys,
// a stick and a finger all moving every frame.
constexpr std::string_view kPlayer = R"({"maps": [{"name": "Player",
  "actions": [{"name": "Primary", "type": "Button"}, {"name": "Secondary", "type": "Button"},
              {"name": "Cancel", "type": "Button"}, {"name": "Move", "type": "Value", "expectedControlType": "Vector2"}],
  "bindings": [
    {"path": "<Keyboard>/space", "action": "Primary", "groups": "Keyboard"},
    {"path": "<Keyboard>/enter", "action": "Primary", "groups": "Keyboard"},
    {"path": "<Gamepad>/buttonSouth", "action": "Primary", "groups": "Gamepad"},
    {"path": "<Keyboard>/leftShift", "action": "Secondary", "groups": "Keyboard"},
    {"path": "<Gamepad>/buttonEast", "action": "Secondary", "groups": "Gamepad"},
    {"path": "<Keyboard>/escape", "action": "Cancel", "groups": "Keyboard"},
    {"path": "<Gamepad>/start", "action": "Cancel", "groups": "Gamepad"},
    {"path": "2DVector", "action": "Move", "isComposite": true},
    {"name": "up", "path": "<Keyboard>/w", "action": "Move", "isPartOfComposite": true, "groups": "Keyboard"},
    {"name": "down", "path": "<Keyboard>/s", "action": "Move", "isPartOfComposite": true, "groups": "Keyboard"},
    {"name": "left", "path": "<Keyboard>/a", "action": "Move", "isPartOfComposite": true, "groups": "Keyboard"},
    {"name": "right", "path": "<Keyboard>/d", "action": "Move", "isPartOfComposite": true, "groups": "Keyboard"},
    {"path": "<Gamepad>/leftStick", "action": "Move", "groups": "Gamepad"}]}]})";
// Loaded twice below, so two separate assets bind the same three touch controls and one finger
// movement has to be handled for both. Its map is also called "Player", like the one in kPlayer,
// but each map lives in its own asset.
constexpr std::string_view kTouch = R"({"maps": [{"name": "Player",
  "actions": [{"name": "TouchStart", "type": "Value", "initialStateCheck": true},
              {"name": "TouchPos", "type": "Value", "initialStateCheck": true},
              {"name": "PrimaryTouch", "type": "Button"}],
  "bindings": [{"path": "<Touchscreen>/primaryTouch/startPosition", "action": "TouchStart"},
               {"path": "<Touchscreen>/primaryTouch/position", "action": "TouchPos"},
               {"path": "<Touchscreen>/primaryTouch/press", "action": "PrimaryTouch"}]}]})";

void BM_InputFrameThreeSets(benchmark::State& state)
{
    // Declared before the assets made from it, so it is destroyed after them.
    InputSystem system;
    auto player = std::move(InputActionAsset::FromJson(system, kPlayer).Value());
    auto touchA = std::move(InputActionAsset::FromJson(system, kTouch).Value());
    auto touchB = std::move(InputActionAsset::FromJson(system, kTouch).Value());
    player->Enable();
    touchA->Enable();
    touchB->Enable();
    int calls = 0;
    // Listeners go on the player's four actions and not on the touch sets. They hold calls by
    // reference, so the counter has to stay alive for as long as the system can still fire them.
    player->ForEachAction([&calls](InputAction& a)
                          { a.performed.Add([&calls](const InputActionContext&) { ++calls; }); });
    Keyboard& keyboard = system.GetKeyboard();
    // The names are looked up once here, which keeps string searches out of the timed loop.
    const int space = keyboard.FindKey("space");
    const int w = keyboard.FindKey("w");
    int frame = 0;
    for (auto _ : state)
    {
        // Space is down one frame in three and w two frames in five, so presses, holds and
        // releases all occur and the joint pattern repeats after 15 frames. On frame 6 both are
        // down (6 % 3 = 0, 6 % 5 = 1); on frame 7 both are up.
        keyboard.SetKey(space, frame % 3 == 0);
        keyboard.SetKey(w, frame % 5 < 2);
        // The stick climbs from 0 to 0.49 in x and drops back to 0 every 50 frames. It is bound to
        // Move as well, so on frames with w down that action has two sources at once.
        system.GetGamepad().SetLeftStick({0.01f * static_cast<float>(frame % 50), 0.0f});
        system.GetTouchscreen().MoveTouch({static_cast<float>(frame % 640), 20.0f});
        // All devices are set before this single Update, so one iteration stands for one frame of
        // input.
        system.Update();
        ++frame;
    }
    // Uses the count, so the listeners' work has a visible result.
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_InputFrameThreeSets);

} // namespace
