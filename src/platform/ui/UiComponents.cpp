// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/ui/UiComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RebindSaver.h"
#include "platform/ui/RebindWidget.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/WidgetSelection.h"

namespace engine
{

// Ties each concrete UI component to its registered name and exposes submit, apply and store as
// named operations; Selectable is only a base here and gets no entry of its own.
void RegisterUiComponents(ComponentRegistry& registry)
{
    registry.Register<WidgetSelection>("WidgetSelection");
    registry.Register<UiButton>("UiButton").Op<&UiButton::OnSubmit>("OnSubmit");
    registry.Register<RebindWidget>("RebindWidget").Op<&RebindWidget::OnSubmit>("OnSubmit");
    registry.Register<RebindSaver>("RebindSaver")
        .Op<&RebindSaver::Apply>("Apply")
        .Op<&RebindSaver::Store>("Store");
}

} // namespace engine
