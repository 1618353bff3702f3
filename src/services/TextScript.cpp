// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "services/TextScript.h"

#include "platform/render/TextLabel.h"
#include "platform/scene/Fields.h"
#include "services/ManagerScript.h"

namespace game
{

// Exposes the line index txtInt as a field and, at Start, writes that line of the manager's
// menuTxt into the label on the same object. Without a label or a manager, nothing is written.
void TextScript::Describe(engine::Fields& f)
{
    f("txtInt", txtInt);
}

void TextScript::Start()
{
    txt = engine::Ref<engine::TextLabel>(GetComponent<engine::TextLabel>());
    if (txt && ManagerScript::instance != nullptr)
    {
        txt->SetText(ManagerScript::Line(ManagerScript::instance->menuTxt, txtInt));
    }
}

} // namespace game
