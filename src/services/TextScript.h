// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine
{
class TextLabel;
}

namespace game
{

/// Fills the text label on its object with one line of the menu text table.
class TextScript final : public engine::Component
{
public:
    void Start() override;
    void Describe(engine::Fields& f) override;

    engine::Ref<engine::TextLabel> txt;
    int txtInt = 0;
};

} // namespace game
