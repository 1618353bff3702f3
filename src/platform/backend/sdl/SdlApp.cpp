// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/SdlApp.h"

#include <filesystem>
#include <future>
#include <unordered_map>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/backend/sdl/SdlAudioOutput.h"
#include "platform/backend/sdl/SdlDisplayBackend.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlRenderBackend.h"
#include "platform/core/Log.h"
#include "platform/display/Display.h"
#include "platform/render/DrawList.h"
#include "platform/resources/DataPath.h"
#include "platform/scene/Engine.h"

namespace engine
{

namespace
{
/// Below this the letterboxed game is too small to read.
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 180;
} // namespace

namespace
{
/// Pages decoding before the renderer exists; whatever the renderer does not take is freed here.
struct EarlyPages
{
    std::unordered_map<std::string, std::future<SdlRenderBackend::DecodedPage>> pages;
    EarlyPages() = default;
    EarlyPages(const EarlyPages&) = delete;
    EarlyPages& operator=(const EarlyPages&) = delete;
    ~EarlyPages()
    {
        for (auto& [path, pending] : pages)
        {
            SDL_FreeSurface(pending.get().pixels);
        }
    }
};
} // namespace

Result<std::unique_ptr<SdlApp>> SdlApp::Create(const SdlAppConfig& config)
{
    // SDL_image first: the early pages decode with it, on their own threads, while SDL and the window start.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    {
        return Error{"", "", std::string("SDL_image has no PNG support: ") + IMG_GetError()};
    }
    EarlyPages early;
    for (const std::string& path : config.atlasPages)
    {
        if (early.pages.count(path) == 0)
        {
            early.pages.emplace(path, SdlRenderBackend::StartDecoding(path));
        }
    }
    // These have to be set before SDL starts its game controller part.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (!config.controllerMappingsFile.empty() && std::filesystem::exists(config.controllerMappingsFile))
    {
        SDL_SetHint(SDL_HINT_GAMECONTROLLERCONFIG_FILE, config.controllerMappingsFile.c_str());
    }
    // Desktops tie the window to the installed desktop entry (name, icon in the task bar) by its class.
    if (!config.windowClass.empty())
    {
        SDL_SetHint("SDL_VIDEO_X11_WMCLASS", config.windowClass.c_str());
        SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", config.windowClass.c_str());
    }
    // The frame texture is scaled into the window; smooth scaling suits the drawn art.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
    {
        IMG_Quit();
        return Error{"", "", std::string("SDL did not start: ") + SDL_GetError()};
    }
    std::unique_ptr<SdlApp> app(new SdlApp());
    app->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.windowWidth, config.windowHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (app->window == nullptr)
    {
        return Error{"", "", std::string("cannot open the window: ") + SDL_GetError()};
    }
    SDL_SetWindowMinimumSize(app->window, kMinWindowWidth, kMinWindowHeight);
    app->SetIcon(config.iconFile);
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                   (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    app->renderer = SDL_CreateRenderer(app->window, -1, flags);
    if (app->renderer == nullptr)
    {
        Log::Warn("sdl",
                  std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        app->renderer =
            SDL_CreateRenderer(app->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (app->renderer == nullptr)
    {
        return Error{"", "", std::string("cannot make a renderer: ") + SDL_GetError()};
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(app->renderer, &info) == 0)
    {
        app->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    // Letterboxing: the game keeps 1280x720 whatever the window, with black bars. SDL then also reports
    // mouse and finger positions in these logical pixels.
    if (SDL_RenderSetLogicalSize(app->renderer, DrawList::kLogicalWidth, DrawList::kLogicalHeight) != 0)
    {
        return Error{"", "", std::string("cannot set the logical size: ") + SDL_GetError()};
    }
    app->render = std::make_unique<SdlRenderBackend>(app->renderer);
    app->render->AdoptDecoding(std::move(early.pages));
    early.pages.clear();
    Log::Info("sdl", "renderer " + app->GetRendererName() + (app->vsync ? " with vsync" : " without vsync"));
    return app;
}

SdlApp::~SdlApp()
{
    CloseAudio();
    input.reset();
    render.reset();
    if (renderer != nullptr)
    {
        SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr)
    {
        SDL_DestroyWindow(window);
    }
    IMG_Quit();
    SDL_Quit();
}

std::string SdlApp::GetRendererName() const
{
    SDL_RendererInfo info{};
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr)
    {
        return "unknown";
    }
    return info.name;
}

std::unique_ptr<SdlDisplayBackend> SdlApp::CreateDisplayBackend() const
{
    return std::make_unique<SdlDisplayBackend>(window);
}

void SdlApp::AttachInput(InputSystem& inputSystem)
{
    input = std::make_unique<SdlInput>(inputSystem);
    input->OpenControllers();
}

void SdlApp::DetachInput()
{
    input.reset();
}

Status SdlApp::OpenAudio(AudioSystem& audio)
{
    CloseAudio();
    audioOut = std::make_unique<SdlAudioOutput>(audio);
    return audioOut->Open();
}

void SdlApp::CloseAudio()
{
    if (audioOut != nullptr)
    {
        audioOut->Close();
        audioOut.reset();
    }
}

void SdlApp::SetIcon(const std::string& iconFile)
{
    if (iconFile.empty())
    {
        return;
    }
    Result<std::string> path = ResolveDataPath(iconFile, "");
    if (!path)
    {
        Log::Warn("sdl", "window icon: " + path.GetError().Message());
        return;
    }
    SDL_Surface* icon = IMG_Load(path.Value().c_str());
    if (icon == nullptr)
    {
        Log::Warn("sdl", "no window icon (" + path.Value() + "): " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void SdlApp::ReportBackground(Display* displayModel)
{
    if (displayModel != nullptr)
    {
        displayModel->SetInBackground(!focused || minimized);
    }
}

void SdlApp::ToggleFullScreen(Display* displayModel)
{
    if (displayModel != nullptr)
    {
        Status st = displayModel->SetFullScreen(!displayModel->IsFullScreen());
        if (!st)
        {
            Log::Warn("sdl", st.GetError().Message());
        }
        return;
    }
    SdlDisplayBackend direct(window);
    bool full = direct.IsFullScreen();
    WindowSize size = direct.GetWindowSize();
    Status st = direct.ApplyWindow(size.width, size.height, !full);
    if (!st)
    {
        Log::Warn("sdl", st.GetError().Message());
    }
}

bool SdlApp::PumpEvents(Display* displayModel)
{
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
    {
        bool forGame = true;
        switch (e.type)
        {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0))
            {
                if (e.key.repeat == 0)
                {
                    ToggleFullScreen(displayModel);
                }
                // The toggle is the window's business: the Enter of Alt+Enter must not also confirm the
                // highlighted menu button (on Quit it quit the game). Its release still goes through, so
                // an Enter that was down before Alt came cannot stick.
                forGame = false;
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                minimized = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimized = false;
                break;
            default:
                break;
            }
            ReportBackground(displayModel);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The renderer dropped its textures; they are loaded again on their next use.
            render->ReleaseTextures();
            break;
        default:
            break;
        }
        if (input != nullptr && forGame)
        {
            input->HandleEvent(e);
        }
        if (audioOut != nullptr)
        {
            audioOut->HandleEvent(e);
        }
    }
    return open;
}

void SdlApp::Run(Engine& engine, Display& displayModel, const std::function<void(int frame)>& afterFrame,
                 const std::function<void(int frame, double dt)>& beforeFrame)
{
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int frame = 0;
    while (PumpEvents(&displayModel) && !displayModel.IsQuitRequested())
    {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / frequency;
        last = now;
        if (beforeFrame)
        {
            beforeFrame(frame, dt);
        }
        engine.Frame(dt);
        if (afterFrame)
        {
            afterFrame(frame);
        }
        ++frame;
        int fps = displayModel.GetTargetFrameRate();
        // A minimized window presents at once even with vsync; pace it so it does not spin a core.
        bool hidden = (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
        if (hidden && fps <= 0)
        {
            fps = Display::kDefaultTargetFrameRate;
        }
        if ((!vsync || hidden) && fps > 0)
        {
            // No vsync: sleep off what is left of the frame's share of a second.
            double budget = 1.0 / fps;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < budget)
            {
                SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
            }
        }
    }
}

Status SdlApp::Screenshot(const std::string& path)
{
    return render->Screenshot(path);
}

} // namespace engine
