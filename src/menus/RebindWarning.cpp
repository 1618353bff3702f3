// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/RebindWarning.h"

#include <vector>

#include "platform/input/InputAction.h"
#include "platform/input/InputSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RebindWidget.h"
#include "services/ManagerScript.h"

// Design notes
// - Rows are compared by the path each one's binding uses now, so the warning follows rebinds, resets
//   and stored bindings alike. Rows name themselves by their "Action" (or "Label") child's text, which is
//   what the player reads on the page.

namespace game
{
namespace
{
std::string RowName(const engine::RebindWidget& w)
{
    // The row's caption sits beside the widget or, when the widget is the row itself, under it.
    for (const engine::Transform* owner : {&w.transform(), w.transform().GetParent()})
    {
        for (const engine::Transform* child :
             owner != nullptr ? owner->GetChildren() : std::vector<engine::Transform*>{})
        {
            const auto* text = (child->gameObject().name == "Action" || child->gameObject().name == "Label")
                                   ? child->gameObject().GetComponent<engine::TextLabel>()
                                   : nullptr;
            if (text != nullptr && !text->text.empty())
            {
                return text->text;
            }
        }
    }
    return w.action;
}

void Replace(std::string& text, const std::string& token, const std::string& with)
{
    if (std::size_t at = text.find(token); at != std::string::npos)
    {
        text.replace(at, token.size(), with);
    }
}
} // namespace

void RebindWarning::Describe(engine::Fields& f)
{
    f("label", label)("line", line);
}

void RebindWarning::Update()
{
    std::vector<engine::RebindWidget*> rows;
    gameObject().GetComponentsInChildren(rows);
    auto* system = GetEngine().GetSystem<engine::InputSystem>();
    std::string warning;
    std::vector<std::string> paths;
    for (engine::RebindWidget* row : rows)
    {
        const engine::InputAction* a = row->FindAction();
        const int index = a != nullptr ? row->FindBindingIndex(*a) : -1;
        paths.push_back(index >= 0 ? a->GetBinding(index).GetEffectivePath() : std::string());
    }
    for (std::size_t i = 0; i < rows.size() && warning.empty(); ++i)
    {
        for (std::size_t j = i + 1; j < rows.size() && warning.empty(); ++j)
        {
            if (!paths[i].empty() && paths[i] == paths[j] && ManagerScript::instance != nullptr &&
                system != nullptr)
            {
                warning = ManagerScript::Line(ManagerScript::instance->menuTxt, line);
                Replace(warning, "{key}", system->GetDisplayName(paths[i]));
                Replace(warning, "{action}", RowName(*rows[i]));
            }
        }
    }
    if (written && warning == shown)
    {
        return;
    }
    written = true;
    shown = warning;
    if (label)
    {
        label->SetText(shown);
    }
}

} // namespace game
