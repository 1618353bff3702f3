// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/display/DisplayBackend.h"

namespace engine
{

class ComponentRegistry;
class Engine;
class RenderBackend;

/// What differs between the game in a window, a headless run and a test world. Everything else about the
/// engine (which systems, in which order, which component types) is the same for all of them.
struct StandardSystemsOptions
{
    /// Folder of the preferences store. Tests give each run a folder of its own.
    std::string prefsFolder;
    /// The window's display, or a headless one when null.
    std::unique_ptr<DisplayBackend> display;
    /// Where frames are drawn; null records draw lists only. Borrowed: it must outlive the engine.
    RenderBackend* renderBackend = nullptr;
    /// The mixer is driven by an audio device (true) or advanced by frames (headless).
    bool audioDevice = false;
    /// The atlas index to load; empty loads none, and every sprite then draws the placeholder.
    std::string artIndex = BuiltArtIndex();
    /// Renders the sound library from the data folder's audio/ recipes. A test world over a data folder
    /// of its own, with no audio/ folder, turns this off and adds the clips it needs.
    bool loadSounds = true;

    /// The atlas index built with the program (RS_ART_INDEX in the environment overrides it).
    static std::string BuiltArtIndex();
};

/// Adds every engine system in the order the frame needs them and registers the engine's own component
/// types, then loads the art index and the sound library. Call once, on a fresh engine, before any object
/// is created. The error names the file that could not be loaded; the systems are installed either way.
[[nodiscard]] Status InstallStandardSystems(Engine& engine, StandardSystemsOptions options);

/// Registers the component types of every engine service (physics, rendering, animation, audio, input,
/// path finding, widgets) under the names content uses.
void RegisterEngineComponents(ComponentRegistry& registry);

} // namespace engine
