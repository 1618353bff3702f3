// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class TextLabel;
}

namespace game
{

class TransitionScript;

/// The end-credits scene: one card per pair of menu text lines (a role, then a name), from line 23 on,
/// skipping pairs whose name line reads "X" (credits a language leaves out). It returns to the title once,
/// after the last card or as soon as the player presses Cancel or taps the screen.
///
/// Content: the animator on this object calls CreditsRefresh once per card; it runs on real time.
class EndCreditsScript final : public engine::Component
{
public:
    /// The role line of the first card.
    static constexpr int kFirstCreditLine = 23;
    /// The role line after the last credit pair: reaching it starts the return (its pair still shows).
    static constexpr int kCreditsEndLine = 33;

    void Describe(engine::Fields& f) override;
    /// Makes the own animator run on real time.
    void Start() override;
    /// Cancel or a tap leaves the credits; the Primary action does not.
    void Update() override;

    /// Animation event, one per card: shows the next pair that is not left out.
    void CreditsRefresh();
    /// Starts the door back to the title, once.
    void BackToMenu();

    // Fields, in declaration order.
    engine::Ref<TransitionScript> tranScript;
    engine::Ref<engine::TextLabel> roleText;
    engine::Ref<engine::TextLabel> nameText;
    int textIndex = kFirstCreditLine;
    bool inputBlock = false;
};

} // namespace game
