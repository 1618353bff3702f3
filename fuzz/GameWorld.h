// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class Engine;
}

namespace fuzz
{

/// The engine the scene and template targets load content into: every engine system and every game
/// component registered, over the game's data folder. Sound comes from a small recipe set (the sound
/// effects; music tracks are named but silent), so set-up renders no music; sprites are placeholders.
class GameWorld final
{
public:
    /// The one engine of the process, made at the first call.
    static engine::Engine& Get();
};

} // namespace fuzz
