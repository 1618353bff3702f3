// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/ui/WidgetSelection.h"

#include <cmath>

#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Selectable.h"

namespace engine
{

// Tracks one selected widget and turns the move and submit actions into selection changes and
// submits. Each Update needs an active selected widget and no rebind in progress, then handles a
// move before a submit. The moveHeld flag lets one push move once, and it clears when both axes
// are back under the threshold.
void WidgetSelection::Describe(Fields& f)
{
    f("input", input)("moveAction", moveAction)("submitAction", submitAction)("moveThreshold", moveThreshold);
}

void WidgetSelection::SetSelectedGameObject(GameObject* object)
{
    Selectable* next = object != nullptr ? object->GetComponent<Selectable>() : nullptr;
    // Selecting the same widget again returns early, so it gets no extra OnDeselect or OnSelect
    // and moveHeld is kept.
    if (next == selected.Get())
    {
        return;
    }
    if (Selectable* old = selected.Get())
    {
        old->OnDeselect();
    }
    selected = Ref<Selectable>(next);
    // A push that is still held when the selection starts (the move that opened the page) must not
    // also move the new selection.
    FindActions();
    moveHeld = move != nullptr && move->ReadVector().Length() >= moveThreshold;
    if (next != nullptr)
    {
        next->OnSelect();
    }
}

GameObject* WidgetSelection::GetSelectedGameObject() const
{
    Selectable* s = selected.Get();
    return s != nullptr ? &s->gameObject() : nullptr;
}

void WidgetSelection::FindActions()
{
    InputActionAsset* asset = input ? input->GetActions() : nullptr;
    // Lookups by name run only when the set's address changes; a missing set clears both actions.
    if (asset == actionsOf)
    {
        return;
    }
    actionsOf = asset;
    move = asset != nullptr ? asset->TryFindAction(moveAction) : nullptr;
    submit = asset != nullptr ? asset->TryFindAction(submitAction) : nullptr;
}

void WidgetSelection::Update()
{
    Selectable* current = selected.Get();
    if (current == nullptr || !current->gameObject().activeInHierarchy())
    {
        return;
    }
    if (auto* system = GetEngine().GetSystem<InputSystem>(); system != nullptr && system->IsRebinding())
    {
        // Marks the stick or key as held, so a control pressed for the rebind must be let go
        // before it can move the selection.
        moveHeld = true;
        return;
    }
    FindActions();
    if (move != nullptr)
    {
        Vec2 v = move->ReadVector();
        Ref<GameObject>* target = nullptr;
        // The larger axis decides and a tie goes to vertical: with a threshold of 0.5, (0.6, 0.6)
        // moves up and (0.8, 0.3) moves right.
        if (std::fabs(v.y) >= std::fabs(v.x) && std::fabs(v.y) >= moveThreshold)
        {
            target = v.y > 0.0f ? &current->selectOnUp : &current->selectOnDown;
        }
        else if (std::fabs(v.x) >= moveThreshold)
        {
            target = v.x > 0.0f ? &current->selectOnRight : &current->selectOnLeft;
        }
        if (target == nullptr)
        {
            moveHeld = false;
        }
        else if (!moveHeld)
        {
            // Set before the neighbour is checked, so a push towards a blocked neighbour is used
            // up as well.
            moveHeld = true;
            GameObject* o = target->Get();
            Selectable* s = o != nullptr ? o->GetComponent<Selectable>() : nullptr;
            if (s != nullptr && s->CanSelect())
            {
                SetSelectedGameObject(o);
                return;
            }
        }
    }
    // Reached only when no move happened this frame. CanSelect is checked again because a widget
    // can become non-interactable while selected.
    if (submit != nullptr && submit->WasPressedThisFrame() && current->CanSelect())
    {
        current->OnSubmit();
    }
}

} // namespace engine
