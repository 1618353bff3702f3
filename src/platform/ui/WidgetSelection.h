// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{

class GameObject;
class InputAction;
class PlayerInput;
class Selectable;

/// Which widget of the UI is selected, and the navigation between widgets: each push of the move action
/// past moveThreshold selects the selected widget's neighbour in that direction (once per push; holding
/// does not repeat), and a press of the submit action submits the selected widget.
///
/// One per scene that has widget pages. It does nothing while nothing is selected, and nothing while an
/// interactive rebind listens (the rebind owns the controls then). The actions are read from the action
/// set of `input` by name.
class WidgetSelection final : public Component
{
public:
    void Describe(Fields& f) override;
    void Update() override;

    /// Selects the Selectable on `object` (deselecting the previous one); null, or an object without a
    /// Selectable, clears the selection.
    void SetSelectedGameObject(GameObject* object);
    void Clear() { SetSelectedGameObject(nullptr); }
    /// The selected widget's object, or null.
    GameObject* GetSelectedGameObject() const;
    Selectable* GetSelected() const { return selected.Get(); }

    Ref<PlayerInput> input;
    std::string moveAction = "Move";
    std::string submitAction = "Primary";
    /// How far the move action must be pushed (0..1) to count as a push.
    float moveThreshold = 0.5f;

private:
    void FindActions();

    Ref<Selectable> selected;
    bool moveHeld = false;
    const void* actionsOf = nullptr;
    InputAction* move = nullptr;
    InputAction* submit = nullptr;
};

} // namespace engine
