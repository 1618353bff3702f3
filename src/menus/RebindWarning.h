// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class TextLabel;
}

namespace game
{

/// Says so when one key does two jobs: watches the rebinding rows under its object and, while two of
/// them are bound to the same control, shows menu text line `line` ("{key} is also used by {action}")
/// in `label`, naming the key and the row it clashes with. The rebind itself stands: the player may
/// mean it (one key for two things on a small keyboard), and the line tells them before they play.
class RebindWarning final : public engine::Component
{
public:
    static constexpr int kDefaultLine = 109;

    void Describe(engine::Fields& f) override;
    void Update() override;

    /// What is shown now; empty when every row has a control of its own.
    const std::string& GetShown() const { return shown; }

    engine::Ref<engine::TextLabel> label;
    int line = kDefaultLine;

private:
    std::string shown;
    bool written = false;
};

} // namespace game
