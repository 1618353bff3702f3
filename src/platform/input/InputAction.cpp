// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/InputAction.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/InputActionMap.h"
#include "platform/input/InputSystem.h"

// Evaluation notes: the devices are latched before any action is evaluated, so every action of a frame
// sees the same control state and reading an action twice gives the same answer. Several bindings of
// one action are not summed: the one with the largest magnitude wins (pressing A and the stick left does
// not move twice as fast). A press and release that both happen between two frames would vanish from a
// latched state, so the devices remember that a button went down, and the action reports the press and
// the release in the same frame.

namespace engine
{
namespace
{

// Turns latched control values into an action's value, edges and callbacks. Evaluate goes through
// the action's bindings, reads them with ReadControl or ReadComposite, keeps the strongest sample,
// compares it with the state left by the previous evaluation and calls Fire for the events that
// the action type asks for. The bindings and their overrides live in the map; an action holds only
// indices into the map's list. Callbacks may disable the action or edit callback lists while they
// run, so Evaluate checks enabled again between events and InputActionEvent puts off structural
// changes.
float Magnitude(Vec2 v, bool is2D)
{
    return is2D ? v.Length() : std::fabs(v.x);
}

} // namespace

InputActionEvent::Token InputActionEvent::Add(Callback callback)
{
    // Tokens count up from 1, leaving 0 to mark a blanked entry. During a notification the
    // callback goes to the added list, because growing entries could move the function object that
    // is being executed.
    Token token = nextToken++;
    (depth > 0 ? added : entries).push_back({token, std::move(callback)});
    return token;
}

void InputActionEvent::Remove(Token token)
{
    // Both lists are searched, since a callback added during a notification may be removed before
    // it has ever run.
    for (std::vector<Entry>* list : {&entries, &added})
    {
        for (Entry& e : *list)
        {
            if (e.token == token)
            {
                if (depth > 0)
                {
                    // The running callback may be this one: blank it, compact once the list is done.
                    e.token = 0;
                    removedWhileRunning = true;
                }
                else
                {
                    list->erase(std::find_if(list->begin(), list->end(),
                                             [token](const Entry& x) { return x.token == token; }));
                }
                // Leaving at once is required after the erase, which invalidates the iterators of
                // the surrounding loop.
                return;
            }
        }
    }
}

void InputActionEvent::Clear()
{
    // Invoke is indexing into entries at this point, so they are blanked and left for it to
    // compact. The added list can be emptied directly, as no callback is run from it.
    if (depth > 0)
    {
        for (Entry& e : entries)
        {
            e.token = 0;
        }
        added.clear();
        removedWhileRunning = true;
        return;
    }
    entries.clear();
    added.clear();
}

bool InputActionEvent::IsEmpty() const
{
    // Blanked entries do not count, so the answer is already right inside a callback that has just
    // removed itself.
    auto live = [](const Entry& e) { return e.token != 0; };
    return std::none_of(entries.begin(), entries.end(), live) &&
           std::none_of(added.begin(), added.end(), live);
}

void InputActionEvent::Invoke(const InputActionContext& context)
{
    // Counts nested calls: a callback may set off the same event again. Only the outermost call,
    // which brings the depth back to 0, may compact and merge the lists, because the outer loops
    // still hold indices into them.
    ++depth;
    // Indices, not iterators: entries never grows while depth > 0, so the element stays put.
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].token != 0)
        {
            entries[i].callback(context);
        }
    }
    if (--depth == 0)
    {
        if (removedWhileRunning)
        {
            std::erase_if(entries, [](const Entry& e) { return e.token == 0; });
            std::erase_if(added, [](const Entry& e) { return e.token == 0; });
            removedWhileRunning = false;
        }
        // Merging after the loop is what makes new callbacks wait for the next notification, and
        // appending them keeps the calling order equal to the order of adding.
        for (Entry& e : added)
        {
            entries.push_back(std::move(e));
        }
        added.clear();
    }
}

// The action keeps a plain pointer to its map, so the map must outlive it and stay at the same
// address. It starts without bindings; AddBindingIndex supplies them.
InputAction::InputAction(InputActionMap& ownerMap, std::string actionName, std::string actionId,
                         InputActionType actionType, std::string expected, bool initialCheck,
                         std::string processors, std::vector<InputProcessor> processors2,
                         std::string interactions)
    : map(&ownerMap), name(std::move(actionName)), id(std::move(actionId)), type(actionType),
      expectedControlType(std::move(expected)), initialStateCheck(initialCheck),
      processorsText(std::move(processors)), processorList(std::move(processors2)),
      interactionsText(std::move(interactions))
{
}

std::string InputAction::GetFullName() const
{
    return map->GetName() + "/" + name;
}

void InputAction::Enable()
{
    // A repeated call must not restart the state, or a press in progress would be handled as a
    // first evaluation.
    if (enabled)
    {
        return;
    }
    enabled = true;
    firstEvaluation = true;
    phase = InputActionPhase::Waiting;
}

void InputAction::Disable()
{
    if (!enabled)
    {
        return;
    }
    // Read before the reset below. A button that is held rests in Performed, so it is still owed
    // its canceled callback.
    bool inProgress = phase == InputActionPhase::Started || phase == InputActionPhase::Performed;
    // The state is cleared before the callback runs, so the callback sees a disabled action with a
    // zero value, and calling Disable from it returns at the top.
    enabled = false;
    value = {};
    held = false;
    pressedThisFrame = false;
    releasedThisFrame = false;
    if (inProgress)
    {
        InputActionContext context{this, InputActionPhase::Canceled, {}, is2D};
        canceled.Invoke(context);
    }
    phase = InputActionPhase::Disabled;
}

const InputBinding& InputAction::GetBinding(int bindingIndex) const
{
    return map->GetBindings()[static_cast<std::size_t>(GetMapBindingIndex(bindingIndex))];
}

// Translates an index of this action into one of the map's list: with bindingIndices {4, 5, 6},
// index 1 gives map binding 5.
int InputAction::GetMapBindingIndex(int bindingIndex) const
{
    ENGINE_ASSERT(bindingIndex >= 0 && bindingIndex < GetBindingCount(), "binding index out of range");
    return bindingIndices[static_cast<std::size_t>(bindingIndex)];
}

int InputAction::FindBindingIndex(std::string_view bindingId) const
{
    // If two bindings share an id, the first one is found.
    for (int i = 0; i < GetBindingCount(); ++i)
    {
        if (GetBinding(i).id == bindingId)
        {
            return i;
        }
    }
    return -1;
}

Status InputAction::ApplyBindingOverride(int bindingIndex, std::string_view path)
{
    BindingOverride replacement;
    replacement.path = std::string(path);
    return ApplyBindingOverride(bindingIndex, replacement);
}

Status InputAction::ApplyBindingOverride(std::string_view bindingId, std::string_view path)
{
    int index = FindBindingIndex(bindingId);
    if (index < 0)
    {
        return Error{"", GetFullName(), "no binding with id '" + std::string(bindingId) + "'"};
    }
    return ApplyBindingOverride(index, path);
}

Status InputAction::ApplyBindingOverride(int bindingIndex, const BindingOverride& replacement)
{
    // The other overloads end up here. The range is checked first because GetMapBindingIndex
    // asserts on a bad index, while callers of this method get an error back.
    if (bindingIndex < 0 || bindingIndex >= GetBindingCount())
    {
        return Error{"", GetFullName(), "no binding " + std::to_string(bindingIndex)};
    }
    return map->SetOverride(GetMapBindingIndex(bindingIndex), replacement);
}

void InputAction::RemoveBindingOverride(int bindingIndex)
{
    if (bindingIndex >= 0 && bindingIndex < GetBindingCount())
    {
        map->ClearOverride(GetMapBindingIndex(bindingIndex));
    }
}

void InputAction::RemoveAllBindingOverrides()
{
    for (int i = 0; i < GetBindingCount(); ++i)
    {
        RemoveBindingOverride(i);
    }
}

void InputAction::RemoveBindingOverrides(std::string_view controlGroup)
{
    for (int i = 0; i < GetBindingCount(); ++i)
    {
        if (GetBinding(i).InGroup(controlGroup))
        {
            RemoveBindingOverride(i);
        }
    }
}

InputAction::Sample InputAction::ReadControl(const InputSystem& system, const InputBinding& binding) const
{
    Sample best;
    // An unbound control reads as a one-dimensional zero with no press.
    if (binding.control < 0)
    {
        return best;
    }
    const ControlInfo& info =
        InputDevice::LayoutOf(binding.deviceKind).controls[static_cast<std::size_t>(binding.control)];
    best.is2D = info.kind == ControlKind::Vector2;
    // Starting below any magnitude lets the first device win even at rest. The comparison is
    // strict, so the earlier device wins a tie; with one-dimensional readings of 0.3 and -0.8 the
    // result is -0.8, sign kept.
    float bestMagnitude = -1.0f;
    for (const InputDevice* device : system.GetDevices(binding.deviceKind))
    {
        Vec2 v = device->GetValue(binding.control);
        float m = Magnitude(v, best.is2D);
        if (m > bestMagnitude)
        {
            bestMagnitude = m;
            best.value = v;
        }
        // Collected from every device, not just the winner, because a control tapped between
        // frames may already read zero.
        best.pressedInFrame = best.pressedInFrame || device->GetPressedInFrame(binding.control);
    }
    return best;
}

InputAction::Sample InputAction::ReadComposite(const InputSystem& system, int headIndex,
                                               const std::string* bindingMask) const
{
    const std::vector<InputBinding>& bindings = map->GetBindings();
    const InputBinding& head = bindings[static_cast<std::size_t>(headIndex)];
    float parts[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Sample out;
    // Parts must directly follow their head in the map's list; the first binding that is not a
    // part ends the composite.
    for (std::size_t j = static_cast<std::size_t>(headIndex) + 1;
         j < bindings.size() && bindings[j].isPartOfComposite; ++j)
    {
        const InputBinding& part = bindings[j];
        // The mask is tested on each part, not on the head, so one composite can mix control
        // groups.
        if (part.part < 0 || (bindingMask != nullptr && !part.InGroup(*bindingMask)))
        {
            continue;
        }
        Sample s = ReadControl(system, part);
        s.value = ApplyProcessors(part.processorList, s.value, s.is2D);
        float amount = Magnitude(s.value, s.is2D);
        if (s.pressedInFrame && !s.is2D && amount < InputDevice::kPressPoint)
        {
            // A key pressed and let go between two frames is a whole push for this one frame, or a quick
            // tap of an arrow would leave the direction at rest and the step would be lost.
            amount = std::max(amount, 1.0f);
        }
        // Two bindings for the same part do not add up; the stronger one counts.
        parts[part.part] = std::max(parts[part.part], amount);
        out.pressedInFrame = out.pressedInFrame || s.pressedInFrame;
    }
    if (head.composite == CompositeKind::Axis)
    {
        // Slot 0 pulls down and slot 1 pulls up: 0.2 and 1.0 give 0.8, and equal pushes cancel
        // out.
        out.value = {parts[1] - parts[0], 0.0f};
        return out;
    }
    out.is2D = true;
    if (head.compositeMode != CompositeMode::Analog)
    {
        for (float& p : parts)
        {
            p = p >= InputDevice::kPressPoint ? 1.0f : 0.0f;
        }
    }
    // Slots 0 and 1 push y up and down, slots 2 and 3 push x left and right.
    out.value = {parts[3] - parts[2], parts[0] - parts[1]};
    if (head.compositeMode == CompositeMode::DigitalNormalized)
    {
        // Up and right together give (1, 1), about 1.41 long; normalising makes it about (0.71,
        // 0.71), so a diagonal is no stronger than a straight push.
        out.value = out.value.Normalized();
    }
    return out;
}

void InputAction::Fire(InputActionEvent& event, InputActionPhase newPhase)
{
    // Set before the callbacks run, so GetPhase agrees with the context they receive.
    phase = newPhase;
    InputActionContext context{this, newPhase, value, is2D};
    event.Invoke(context);
}

void InputAction::Evaluate(const InputSystem& system, const std::string* bindingMask, bool quiet)
{
    if (!enabled)
    {
        return;
    }
    const std::vector<InputBinding>& bindings = map->GetBindings();
    Sample best;
    float bestMagnitude = -1.0f;
    bool tapped = false;
    for (int mapIndex : bindingIndices)
    {
        const InputBinding& b = bindings[static_cast<std::size_t>(mapIndex)];
        // Parts are read through their head; on their own they would compete as separate
        // one-dimensional values.
        if (b.isPartOfComposite)
        {
            continue;
        }
        Sample s;
        if (b.isComposite)
        {
            s = ReadComposite(system, mapIndex, bindingMask);
        }
        else
        {
            if (b.control < 0 || (bindingMask != nullptr && !b.InGroup(*bindingMask)))
            {
                continue;
            }
            s = ReadControl(system, b);
        }
        // The binding's processors run before the comparison, so they can change which binding
        // wins. The action's own processors run later, on the winner alone.
        s.value = ApplyProcessors(b.processorList, s.value, s.is2D);
        float m = Magnitude(s.value, s.is2D);
        if (m > bestMagnitude)
        {
            bestMagnitude = m;
            best = s;
        }
        tapped = tapped || s.pressedInFrame;
    }

    Vec2 previousValue = value;
    bool wasHeld = held;
    // Must be measured before is2D is overwritten: a previous (0, 1) taken as one-dimensional
    // would have magnitude 0 and look like rest.
    bool wasActuated = Magnitude(previousValue, is2D) > 0.0f;
    value = ApplyProcessors(processorList, best.value, best.is2D);
    is2D = best.is2D;
    float magnitude = Magnitude(value, is2D);
    held = magnitude >= InputDevice::kPressPoint;
    pressedThisFrame = false;
    releasedThisFrame = false;

    // A button already held when the action was enabled is not a press, unless it went down since the
    // last frame (after the enable, as far as anyone can tell).
    bool baseline = firstEvaluation && type == InputActionType::Button && !initialStateCheck && !tapped;
    if (firstEvaluation)
    {
        firstEvaluation = false;
        if (!baseline)
        {
            // Start from rest, so a control already away from rest is reported now.
            wasHeld = false;
            wasActuated = false;
            previousValue = {};
        }
    }
    bool actuated = magnitude > 0.0f;
    // The value and held are already stored, so a control still down when quiet ends is not a new
    // press, yet its release is reported.
    if (quiet || baseline)
    {
        phase = actuated && type != InputActionType::PassThrough ? InputActionPhase::Performed
                                                                 : InputActionPhase::Waiting;
        return;
    }

    pressedThisFrame = (!wasHeld && held) || (!wasHeld && !held && tapped);
    releasedThisFrame = (wasHeld && !held) || (!wasHeld && !held && tapped);

    switch (type)
    {
    case InputActionType::Button:
        if (pressedThisFrame)
        {
            Fire(started, InputActionPhase::Started);
            // The started callback may have disabled the action. Disable has then already sent
            // canceled, so performed must not follow.
            if (enabled)
            {
                Fire(performed, InputActionPhase::Performed);
            }
        }
        if (releasedThisFrame && enabled)
        {
            Fire(canceled, InputActionPhase::Canceled);
            // Fire left the phase at Canceled. If a callback disabled the action, the phase has to
            // stay Disabled.
            phase = enabled ? InputActionPhase::Waiting : InputActionPhase::Disabled;
        }
        break;
    case InputActionType::Value:
        // Any value above zero counts here, not just one past the press point. Readings of 0, 0.3,
        // 0.6, 0.6 and 0 give nothing, started and performed, performed, nothing, and canceled.
        if (!wasActuated && actuated)
        {
            Fire(started, InputActionPhase::Started);
            if (enabled)
            {
                Fire(performed, InputActionPhase::Performed);
            }
        }
        else if (wasActuated && actuated && !(value == previousValue))
        {
            Fire(performed, InputActionPhase::Performed);
        }
        else if (wasActuated && !actuated)
        {
            Fire(canceled, InputActionPhase::Canceled);
            phase = enabled ? InputActionPhase::Waiting : InputActionPhase::Disabled;
        }
        break;
    case InputActionType::PassThrough:
        // On the first evaluation the previous value is zero, so a control at rest sends nothing.
        if (!(value == previousValue))
        {
            Fire(performed, InputActionPhase::Performed);
        }
        break;
    }
}

} // namespace engine
