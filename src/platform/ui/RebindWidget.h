// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Selectable.h"

namespace engine
{

class InputAction;
class InputSystem;
class PlayerInput;
class TextLabel;

/// A control-rebinding widget: shows the name of one binding of one action ("Space", "Gamepad South")
/// and, when submitted, listens for the next control of its control group and makes it the binding's
/// override through the input service's interactive rebinding. Escape cancels the listening.
///
/// The binding is named by `bindingId`, or by `bindingIndex` when the id is empty (composite parts are
/// separate bindings: rebind "up" of "Move" by its id). The label follows the binding as it is in use,
/// so a reset of overrides elsewhere shows at once. Deactivating the widget cancels a listening rebind.
class RebindWidget final : public Selectable
{
public:
    void Describe(Fields& f) override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnSubmit() override;

    /// Whether a rebind started by this widget is listening.
    bool IsListening() const { return listening; }
    /// The action and binding index the widget is about, or null / -1 when content names none.
    InputAction* FindAction() const;
    int FindBindingIndex(const InputAction& a) const;

    /// Owner of the action set whose binding is changed.
    Ref<PlayerInput> input;
    /// "Move", "Player/Primary" or an action id.
    std::string action;
    std::string bindingId;
    int bindingIndex = 0;
    /// The devices the next control may come from ("Keyboard", "Gamepad" or a scheme's group); empty:
    /// the binding's own first group.
    std::string controlGroup;
    /// Shows the binding's name.
    Ref<TextLabel> bindingText;
    /// Shown in bindingText while listening.
    std::string waitingText = "...";
    /// Optional object shown only while listening (a "press a key" prompt).
    Ref<GameObject> waitingObject;

private:
    InputSystem* System() const;
    void RefreshLabel(bool force);
    void StopListening();

    bool listening = false;
    std::string shown;
};

} // namespace engine
