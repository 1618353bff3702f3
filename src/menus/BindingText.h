// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/input/InputDevice.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class InputAction;
class InputActionAsset;
class InputSystem;
class TextLabel;
} // namespace engine

namespace game
{

/// A label that names the player's own controls: menu text line `line` with every "{Primary}",
/// "{Secondary}", "{Cancel}" and "{Move}" replaced by what that action is bound to now, on the kind of
/// device the player used last (keyboard and mouse, gamepad, or touch). A rebind or a switch of device
/// shows at once, so the text never tells the player to press a key that no longer does anything.
///
/// Content: on an object with a TextLabel; the action set is the input layer's.
class BindingText final : public engine::Component
{
public:
    /// menuTxt lines that name the touch gestures of Move, Primary, Secondary and Cancel.
    static constexpr int kTouchMoveLine = 111;
    static constexpr int kTouchPrimaryLine = 112;
    static constexpr int kTouchSecondaryLine = 113;
    static constexpr int kTouchCancelLine = 114;

    void Describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    /// Every control bound to the action on devices of `kind`, joined with " / " ("Space / Enter / J");
    /// a direction composite of four letters reads as one word ("WASD"), of the four arrows as "Arrows".
    /// The mouse counts with the keyboard. Empty when nothing of that kind is bound.
    static std::string ControlsOf(const engine::InputSystem& system, const engine::InputAction& action,
                                  engine::DeviceKind kind);
    /// `text` with each "{Action}" replaced as described above; an unknown action is left as written.
    static std::string Fill(const std::string& text, const engine::InputSystem& system,
                            const engine::InputActionAsset* actions, engine::DeviceKind kind);

    /// menuTxt line of the text.
    int line = 0;
    /// The label written; the one on this object when content sets none.
    engine::Ref<engine::TextLabel> label;

private:
    void Refresh();

    std::size_t shownFor = 0;
    bool shown = false;
};

} // namespace game
