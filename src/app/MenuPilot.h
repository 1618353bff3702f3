// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "app/bot/BotControls.h"

namespace engine
{
class Engine;
class VirtualInput;
} // namespace engine

namespace app
{

/// The menu side of a whole run, for the headless runner: it answers the title menu with the confirm key
/// as a person who plays the chapters in order would. On the title page it starts the shift, on the chapter
/// page it takes the chapter the menu offers next, on the difficulty page the mode it highlights (the
/// stored one), and on the last page it rolls the end credits. The bot plays the chapters and their stories
/// in between. The run is over once the title page opens again after the end credits, or as soon as the
/// chapter page offers another chapter than the one the game moved on to (a chapter without a scene).
class MenuPilot final
{
public:
    /// device must feed the engine's input system and outlive the pilot.
    MenuPilot(engine::Engine& engine, engine::VirtualInput& device);
    MenuPilot(const MenuPilot&) = delete;
    MenuPilot& operator=(const MenuPilot&) = delete;

    /// Looks at the menu and presses the confirm key when a page the run goes through waits for it. Call
    /// once a frame, before the frame runs.
    void Step(double frameSeconds);

    /// The run has reached its end, or cannot go on.
    bool Finished() const { return !finished.empty(); }
    /// Why it is over: "title after the credits" or what stopped it; empty while it goes on.
    const std::string& Why() const { return finished; }

    /// Real seconds a page must stand still (same page, same highlight, input open) before a press.
    static constexpr double kSettleSeconds = 0.4;

private:
    engine::Engine& engine;
    BotControls controls;
    const void* menuSeen = nullptr;
    int pageSeen = -1;
    int indexSeen = -1;
    double stillFor = 0.0;
    bool pressedHere = false;
    bool creditsSeen = false;
    std::string finished;
};

} // namespace app
