// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/ui/Selectable.h"

#include "platform/render/TextLabel.h"
#include "platform/scene/GameObject.h"

namespace engine
{

// Holds the selected flag and turns it into what the player sees. OnSelect and OnDeselect change
// the flag, then ShowState applies it to the optional label and marker.
void Selectable::Describe(Fields& f)
{
    f("selectOnUp", selectOnUp)("selectOnDown", selectOnDown)("selectOnLeft", selectOnLeft);
    f("selectOnRight", selectOnRight)("interactable", interactable)("targetText", targetText);
    f("normalColor", normalColor)("selectedColor", selectedColor)("selectedMarker", selectedMarker);
}

void Selectable::OnEnable()
{
    // Enabling does not reset the flag, so a widget that is still selected comes back highlighted.
    ShowState();
}

void Selectable::OnSelect()
{
    selected = true;
    ShowState();
}

void Selectable::OnDeselect()
{
    selected = false;
    ShowState();
}

bool Selectable::CanSelect() const
{
    return interactable && IsEnabled() && gameObject().activeInHierarchy();
}

void Selectable::ShowState()
{
    if (targetText)
    {
        // Written only on these calls, so a colour changed while enabled waits for the next one.
        targetText->color = selected ? selectedColor : normalColor;
    }
    if (selectedMarker)
    {
        selectedMarker->SetActive(selected);
    }
}

} // namespace engine
