// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/ui/UiButton.h"

namespace engine
{

void UiButton::Describe(Fields& f)
{
    Selectable::Describe(f);
    f("onClick", onClick);
}

void UiButton::OnSubmit()
{
    onClick.Invoke();
}

} // namespace engine
