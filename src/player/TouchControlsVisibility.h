// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace game
{

/// Shows the on-screen touch controls (stick, use, dash, pause) only to a player who touches the
/// screen: hidden from the start, shown after the first touch, hidden again once a key or a gamepad is
/// used. It shows and hides the children of its object, so whoever hides the whole object (the pause
/// page, the haunting intro, a cutscene) still hides them all.
///
/// Content: on the touch controls' root object.
class TouchControlsVisibility final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    /// Whether the controls are shown now.
    bool IsShown() const { return shown; }

private:
    void Show(bool visible);

    bool shown = true;
};

} // namespace game
