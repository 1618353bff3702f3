// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Fields.h"
#include "platform/ui/Selectable.h"

namespace engine
{

/// A plain selectable button: a submit calls the operations bound to onClick in content.
class UiButton final : public Selectable
{
public:
    void Describe(Fields& f) override;
    void OnSubmit() override;

    EventHook onClick;
};

} // namespace engine
