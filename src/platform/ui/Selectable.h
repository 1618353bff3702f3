// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{

class GameObject;
class TextLabel;

/// A widget the widget selection can select: it knows its neighbours for up/down/left/right moves, shows
/// whether it is selected (label colour, an optional marker object) and answers a submit.
///
/// Neighbours are explicit objects set in content; a neighbour that is missing, inactive or not
/// interactable stops the move. Subclasses call Selectable::Describe first, then add their own fields.
class Selectable : public Component
{
public:
    void Describe(Fields& f) override;
    void OnEnable() override;

    /// Called by the widget selection when this widget becomes (or stops being) the selected one.
    virtual void OnSelect();
    virtual void OnDeselect();
    /// Called by the widget selection on a submit press while this widget is selected.
    virtual void OnSubmit() {}

    bool IsSelected() const { return selected; }
    /// Selectable when interactable and its object is active in the hierarchy.
    bool CanSelect() const;

    Ref<GameObject> selectOnUp;
    Ref<GameObject> selectOnDown;
    Ref<GameObject> selectOnLeft;
    Ref<GameObject> selectOnRight;
    bool interactable = true;
    /// Optional label recoloured by the selection state.
    Ref<TextLabel> targetText;
    Color normalColor{0.0f, 1.0f, 0.0f, 1.0f};
    Color selectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Optional object shown only while selected (a pointer next to the widget).
    Ref<GameObject> selectedMarker;

protected:
    void ShowState();

private:
    bool selected = false;
};

} // namespace engine
