// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/ui/RebindWidget.h"

#include "platform/core/Log.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace engine
{

// Shows a binding's current name and runs an interactive rebind of it on submit. Each use resolves
// the action and binding index again, so no pointer into the action set is kept. OnSubmit starts
// the rebind and sets listening, which stops Update from touching the label. The completion and
// cancel callbacks both end in StopListening, which restores the label.
void RebindWidget::Describe(Fields& f)
{
    Selectable::Describe(f);
    f("input", input)("action", action)("bindingId", bindingId)("bindingIndex", bindingIndex);
    f("controlGroup", controlGroup)("bindingText", bindingText)("waitingText", waitingText);
    f("waitingObject", waitingObject);
}

InputSystem* RebindWidget::System() const
{
    return GetEngine().GetSystem<InputSystem>();
}

InputAction* RebindWidget::FindAction() const
{
    InputActionAsset* asset = input ? input->GetActions() : nullptr;
    return asset != nullptr ? asset->TryFindAction(action) : nullptr;
}

// A non-empty bindingId wins, with no fall back to bindingIndex. The result is range-checked
// either way: with three bindings, 2 is returned as is, while 3 or a negative index gives -1.
int RebindWidget::FindBindingIndex(const InputAction& a) const
{
    int index = bindingId.empty() ? bindingIndex : a.FindBindingIndex(bindingId);
    return index >= 0 && index < a.GetBindingCount() ? index : -1;
}

void RebindWidget::OnEnable()
{
    Selectable::OnEnable();
    if (waitingObject)
    {
        waitingObject->SetActive(false);
    }
    RefreshLabel(true);
}

void RebindWidget::Update()
{
    if (!listening)
    {
        RefreshLabel(false);
    }
}

void RebindWidget::RefreshLabel(bool force)
{
    if (!bindingText)
    {
        return;
    }
    InputSystem* system = System();
    InputAction* a = FindAction();
    int index = a != nullptr ? FindBindingIndex(*a) : -1;
    std::string name = system != nullptr && index >= 0 ? system->GetBindingDisplayName(*a, index) : "";
    // Unforced calls skip SetText while the name is unchanged. Force is needed after listening:
    // the label then holds waitingText while shown still says, for example, "Space", so a
    // cancelled rebind would look unchanged.
    if (force || name != shown)
    {
        shown = std::move(name);
        bindingText->SetText(shown);
    }
}

void RebindWidget::OnSubmit()
{
    InputSystem* system = System();
    InputAction* a = FindAction();
    int index = a != nullptr ? FindBindingIndex(*a) : -1;
    if (listening || system == nullptr || index < 0)
    {
        return;
    }
    // The callbacks hold a Ref instead of a raw this, because they run later and must do nothing
    // if the widget is gone by then.
    Ref<RebindWidget> self(this);
    InputSystem::RebindCallbacks callbacks;
    callbacks.onComplete = [self](InputAction&, int, const std::string&)
    {
        if (RebindWidget* w = self.Get())
        {
            w->StopListening();
        }
    };
    callbacks.onCancel = [self](InputAction&, int)
    {
        if (RebindWidget* w = self.Get())
        {
            w->StopListening();
        }
    };
    if (Status s = system->StartRebind(*a, index, controlGroup, std::move(callbacks)); !s)
    {
        Log::Warn("ui", "cannot rebind " + action + ": " + s.GetError().Message());
        return;
    }
    // Set only once the rebind has started, so a refused start leaves the label and prompt
    // untouched.
    listening = true;
    if (bindingText)
    {
        bindingText->SetText(waitingText);
    }
    if (waitingObject)
    {
        waitingObject->SetActive(true);
    }
}

void RebindWidget::StopListening()
{
    listening = false;
    if (waitingObject)
    {
        waitingObject->SetActive(false);
    }
    RefreshLabel(true);
}

void RebindWidget::OnDisable()
{
    if (listening)
    {
        if (InputSystem* system = System())
        {
            system->CancelRebind();
        }
        // Cleared here too, so the flag drops even without an input system to cancel through.
        listening = false;
    }
}

void RebindWidget::OnDestroy()
{
    // The listening flag makes this harmless when OnDisable has already run.
    OnDisable();
}

} // namespace engine
