// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"

namespace engine
{
class TextLabel;
}

namespace app
{

/// What the window shows when there is no scene to load yet: the game's name and "press any key".
/// Any key, button or touch tries to load scene 0 again (it may have been added since).
class TitleCard final : public engine::Component
{
public:
    /// Builds the card's camera, canvas, labels and, if the art has it, the player's sprite.
    static TitleCard& Create(engine::Engine& engine);

    void Update() override;

private:
    bool AnyPress() const;

    engine::TextLabel* prompt = nullptr;
    engine::GameObject* figure = nullptr;
    float figureBaseY = 0.0f;
};

} // namespace app
