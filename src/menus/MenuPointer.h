// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class GameObject;
class InputAction;
} // namespace engine

namespace game
{

class InputScript;
class MenuScript;

/// Lets the mouse and the touch screen drive the menu beside the keys and the gamepad.
///
/// Mouse: moving the pointer over a button of the open page highlights it (the same move a direction
/// key makes, hover sound included); a left click on a button highlights it and confirms it. A click on
/// the left or right half of a value button's arrows (its child named `arrowsChild`) and the wheel over a
/// value button change its value as left and right do. A pointer that has not moved since the last frame
/// is ignored, so it never takes the highlight back from the keys.
/// Touch follows the input layer's rules: a tap (a touch shorter than its tap time) confirms the
/// highlighted button wherever it lands, swipes move the highlight, and the first release after the
/// menu opens or closes is swallowed by the menu's touch block. A tap on the Back control is Back.
/// Back: `backControl` is shown while the open page is one of `backPages`; a click or tap on it goes
/// back exactly as Cancel does.
///
/// It works by turning pointer events into the input layer's per-frame flags (Primary pressed, Cancel
/// pressed, the tap confirm) before any reader sees them, so the menu and the confirm router take their
/// usual paths. It therefore runs right after the input layer. Button rectangles are read from the
/// buttons' RectTransforms under a screen canvas, in the 1280x720 canvas; pointer and touch positions
/// are logical screen pixels, origin top left, y down.
///
/// Content: put it on the menu's object, beside `MenuScript`. The player's action set needs "Point"
/// (the mouse position) and "Click" (the left button); without them only touch works.
class MenuPointer final : public engine::Component
{
public:
    /// Right after the input layer, before every reader of its flags.
    static constexpr int kExecutionOrder = -999;

    void Describe(engine::Fields& f) override;
    int ExecutionOrder() const override { return kExecutionOrder; }
    void Start() override;
    void Update() override;

    /// The screen rectangle (logical pixels, origin top left, y down) of a UI object under a screen
    /// canvas; none when the object is under no canvas or under a world canvas.
    static std::optional<engine::ScreenRect> ScreenRectOf(const engine::GameObject& object);
    /// The index of the button of the open page under a screen point, or -1. Only buttons the
    /// highlight can visit count.
    int ButtonAt(engine::Vec2 screenPoint) const;
    /// Whether the back control is shown and under the point.
    bool BackAt(engine::Vec2 screenPoint) const;

    /// The menu driven; the one on this object when content sets none.
    engine::Ref<MenuScript> menu;
    /// The on-screen Back control shown on `backPages`.
    engine::Ref<engine::GameObject> backControl;
    /// Pages that have no way back of their own for the pointer.
    std::vector<int> backPages;
    /// Names of the player's actions for the pointer position and the click.
    std::string pointAction = "Point";
    std::string clickAction = "Click";
    /// Name of the child of a value button that draws its arrows ("◂▸").
    std::string arrowsChild = "Arrows";

private:
    void FindActions(InputScript& input);
    void ShowBack();
    void HandleMouse(InputScript& input);
    /// Wheel and arrow clicks on a value button; true when they changed a value.
    bool HandleValueChange(engine::Vec2 at, bool clicked);
    void HandleTouch(InputScript& input);
    /// Moves the highlight to index as a direction push would, with the page's hover sound.
    void MoveHighlight(int index);

    engine::InputAction* point = nullptr;
    engine::InputAction* click = nullptr;
    const void* actionsOf = nullptr;
    std::optional<engine::Vec2> lastPoint;
};

} // namespace game
