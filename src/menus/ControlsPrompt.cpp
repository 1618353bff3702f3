// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/ControlsPrompt.h"

#include <cmath>

#include "menus/BindingText.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "player/InputScript.h"
#include "player/PlayerScript.h"

// Design notes
// - A use is counted on its rising edge (a direction pushed, a dash key pressed), so holding a direction
//   counts once, and a touch counts the way the player controller reads it: a drag of more than its
//   dead distance is a move, a swipe is a dash.
// - Time is counted in real seconds of free play, not game time: the prompt waits out the door's
//   opening, which runs while game time may still be frozen.

namespace game
{
namespace
{
constexpr float kMoveThreshold = 0.1f;
/// A drag shorter than this (screen units) does not move the player.
constexpr float kTouchMoveDistance = 10.0f;
} // namespace

void ControlsPrompt::Describe(engine::Fields& f)
{
    f("player", player)("prompt", prompt)("action", action)("uses", uses)("delay", delay);
    f("text", text)("line", line);
}

void ControlsPrompt::Start()
{
    if (text && line >= 0)
    {
        text->line = line;
    }
    Show(false);
}

void ControlsPrompt::Show(bool visible)
{
    if (visible == shown)
    {
        return;
    }
    shown = visible;
    if (prompt && prompt.Get() != &gameObject())
    {
        prompt->SetActive(visible);
        return;
    }
    for (engine::Transform* child : transform().GetChildren())
    {
        child->gameObject().SetActive(visible);
    }
}

void ControlsPrompt::Update()
{
    if (done)
    {
        return;
    }
    const bool free = player && !player->inputsBlocked && !player->inMenu && !player->inCutscene;
    freeFor = free ? freeFor + GetEngine().time.unscaledDeltaTime : 0.0f;
    InputScript* input = InputScript::instance.Get();
    bool inUse = false;
    if (input != nullptr && free)
    {
        if (action == "Secondary")
        {
            inUse = input->secondaryKey || input->swipeLeft || input->swipeRight || input->swipeUp ||
                    input->swipeDown;
        }
        else
        {
            const float touchDrag = std::hypot(input->touchDistanceX, input->touchDistanceY);
            inUse = std::hypot(input->moveInput.x, input->moveInput.y) > kMoveThreshold ||
                    touchDrag > kTouchMoveDistance;
        }
    }
    if (inUse && !wasUsing && freeFor > 0.0f)
    {
        ++used;
    }
    wasUsing = inUse;
    if (used >= uses)
    {
        done = true;
        Show(false);
        return;
    }
    Show(free && freeFor >= delay);
}

} // namespace game
