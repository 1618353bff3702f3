// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/display/DisplayBackend.h"

namespace engine
{
class Engine;
class RenderBackend;
} // namespace engine

namespace app
{

/// What differs between the game in a window and a headless run.
struct EngineSetup
{
    /// Folder of the preferences store.
    std::string prefsFolder;
    /// The window's display, or a headless one when null.
    std::unique_ptr<engine::DisplayBackend> display;
    /// Where frames are drawn; null records draw lists only.
    engine::RenderBackend* renderBackend = nullptr;
    /// The mixer is driven by an audio device (true) or advanced by frames (headless).
    bool audioDevice = false;
};

/// Adds every engine system in the order the frame needs them, registers the component types, and loads
/// the art index and the sound library. The error names what could not be loaded.
engine::Status SetUpEngine(engine::Engine& engine, EngineSetup setup);

/// The atlas index built with the game (RS_ART_INDEX in the environment overrides it).
std::string ArtIndexPath();

} // namespace app
