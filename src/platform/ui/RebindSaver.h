// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{

class PlayerInput;

/// Keeps the binding overrides of an action set in the preferences store: whenever the component is
/// activated it applies the overrides stored under `preferenceKey` (when that text is not empty), and
/// whenever it is deactivated it stores the set's current overrides there. Put it on a page of rebinding
/// widgets, so leaving the page saves what the player changed.
class RebindSaver final : public Component
{
public:
    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Applies the stored overrides now, replacing the set's current ones; an empty text changes nothing.
    void Apply();
    /// Stores the set's current overrides now.
    void Store();

    /// Owner of the action set.
    Ref<PlayerInput> input;
    std::string preferenceKey = "rebinds";
};

} // namespace engine
