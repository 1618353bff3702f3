// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine
{

class AudioSystem;
class Display;
class Engine;
class InputSystem;
class SdlAudioOutput;
class SdlDisplayBackend;
class SdlInput;
class SdlRenderBackend;

/// How the game's window starts.
struct SdlAppConfig
{
    std::string title = "Repair Shift";
    /// The window's size in pixels; the game is drawn at 1280x720 and letterboxed into it.
    int windowWidth = 1280;
    int windowHeight = 720;
    /// Waits for the display's refresh when the renderer can; otherwise frames are paced to the
    /// display model's target frame rate.
    bool vsync = true;
    /// Extra game controller mappings (SDL's gamecontrollerdb format), read before SDL starts; may be empty.
    std::string controllerMappingsFile;
    /// Atlas pages to start decoding at once, before the window and its renderer are set up: that set-up
    /// can take long (a software GL driver loads and compiles for a good part of a second), and decoding
    /// needs neither. The renderer takes the pages as they come.
    std::vector<std::string> atlasPages;
    /// The window's icon, an image SDL_image reads (PNG or SVG), relative to the data folder. A missing
    /// icon is a warning; the window keeps the desktop's default one.
    std::string iconFile = "icons/repairshift.svg";
    /// The window class (X11 WM_CLASS, Wayland app id). Desktops match it to the installed desktop entry,
    /// so it must stay the entry's file name without ".desktop".
    std::string windowClass = "org.lanternstreet.RepairShift";
};

/// The game's SDL application: SDL itself, the resizable window, the renderer (accelerated, or software
/// when there is no accelerated one) and the back ends over them. Alt+Enter and F11 toggle borderless
/// full screen; the key press that does it is not handed to the game, so Alt+Enter never also confirms
/// a menu button. The display model hears when the window loses or regains the focus. Only one may exist
/// at a time; main thread only.
class SdlApp final
{
public:
    /// Starts SDL's video, events and game controllers, opens the window and the renderer.
    [[nodiscard]] static Result<std::unique_ptr<SdlApp>> Create(const SdlAppConfig& config);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    SdlRenderBackend& GetRenderBackend() { return *render; }
    /// A display back end over the window, for the display model to own; it must not outlive the app.
    std::unique_ptr<SdlDisplayBackend> CreateDisplayBackend() const;
    /// Feeds keyboard, mouse, game controllers and touch into the input service from now on. The input
    /// service must outlive the app or be detached with DetachInput().
    void AttachInput(InputSystem& input);
    void DetachInput();
    /// Opens the sound device over the audio service (stays silent and says why on failure). The audio
    /// service must outlive the app or CloseAudio() must come first.
    [[nodiscard]] Status OpenAudio(AudioSystem& audio);
    void CloseAudio();

    /// Handles every waiting event. Returns false once the window was closed. Full-screen toggles go
    /// through displayModel when given, so it stays in step (else straight to the window).
    bool PumpEvents(Display* displayModel);
    /// Runs frames with the measured real frame time until the window closes or the display model asks to
    /// quit. beforeFrame, if set, runs after the frame's events were handled and before the frame, with the
    /// frame time the frame will get (a recorder); afterFrame, if set, runs after each frame (screenshots,
    /// tools).
    void Run(Engine& engine, Display& displayModel, const std::function<void(int frame)>& afterFrame = {},
             const std::function<void(int frame, double dt)>& beforeFrame = {});
    /// Saves the last frame as a 1280x720 PNG.
    [[nodiscard]] Status Screenshot(const std::string& path);
    /// Whether presenting waits for the display's refresh.
    bool HasVsync() const { return vsync; }
    /// The renderer SDL picked ("opengl", "software", ...).
    std::string GetRendererName() const;

private:
    SdlApp() = default;
    void ToggleFullScreen(Display* displayModel);
    void SetIcon(const std::string& iconFile);
    /// Tells the display model whether the window is in the background now.
    void ReportBackground(Display* displayModel);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> render;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<SdlAudioOutput> audioOut;
    bool vsync = false;
    /// What the window events said last: the window has the keyboard focus, and it is minimised or hidden.
    bool focused = true;
    bool minimized = false;
};

} // namespace engine
