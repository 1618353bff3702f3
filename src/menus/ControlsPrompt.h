// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class GameObject;
}

namespace game
{

class BindingText;
class PlayerScript;

/// A hint that tells a new player what to press, the first time a control matters: shown once the
/// player is free to play (after the door, outside the pause page and the overlays), and gone for good
/// once the player has used `action` (moved, or dashed) `uses` times. The text is a BindingText on the
/// prompt, so it names the controls actually bound.
class ControlsPrompt final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    /// Whether the player has done what the prompt asks.
    bool IsDone() const { return done; }

    engine::Ref<PlayerScript> player;
    /// Shown and hidden; the prompt's own object when content sets none (then only its children hide).
    engine::Ref<engine::GameObject> prompt;
    /// "Move" or "Secondary": the action that makes the prompt go.
    std::string action = "Move";
    /// How many uses of the action it takes.
    int uses = 1;
    /// Seconds of free play before the prompt shows, so it does not flash up under the opening door.
    float delay = 0.4f;
    /// The prompt's text, and the menu text line it shows (-1 keeps the text's own line), so a chapter
    /// places one prompt template and picks its line.
    engine::Ref<BindingText> text;
    int line = -1;

private:
    void Show(bool visible);

    bool done = false;
    bool wasUsing = false;
    int used = 0;
    float freeFor = 0.0f;
    bool shown = true;
};

} // namespace game
