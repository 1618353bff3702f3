// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/SdlDisplayBackend.h"

#include <string>

#include <SDL.h>

namespace engine
{

// Answers questions about the display and changes the window by asking SDL on each call. Only the
// window pointer is kept, so a window moved to another display is seen by the next query. The mode
// queries go through DisplayIndex, and ApplyWindow reports a failed full-screen switch as an
// Error.
SdlDisplayBackend::SdlDisplayBackend(SDL_Window* sdlWindow) : window(sdlWindow) {}

int SdlDisplayBackend::DisplayIndex() const
{
    int index = SDL_GetWindowDisplayIndex(window);
    // SDL gives a negative index on failure; display 0 stands in so the mode queries still have an
    // index to pass.
    return index < 0 ? 0 : index;
}

std::vector<DisplayMode> SdlDisplayBackend::GetSupportedModes() const
{
    std::vector<DisplayMode> modes;
    int display = DisplayIndex();
    // A negative count on failure skips the loop, so the caller gets an empty list.
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) == 0)
        {
            // SDL lists a size once per refresh rate, so the same width and height can appear more
            // than once.
            modes.push_back({m.w, m.h, m.refresh_rate});
        }
    }
    return modes;
}

DisplayMode SdlDisplayBackend::GetCurrentMode() const
{
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(DisplayIndex(), &m) != 0)
    {
        return {};
    }
    return {m.w, m.h, m.refresh_rate};
}

WindowSize SdlDisplayBackend::GetWindowSize() const
{
    WindowSize s;
    SDL_GetWindowSize(window, &s.width, &s.height);
    return s;
}

bool SdlDisplayBackend::IsFullScreen() const
{
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test covers
    // borderless full screen too.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

Status SdlDisplayBackend::ApplyWindow(int width, int height, bool fullScreen)
{
    if (fullScreen)
    {
        // The windowed size is set first so the window comes back at it when it leaves full screen.
        if (!IsFullScreen())
        {
            SDL_SetWindowSize(window, width, height);
        }
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        {
            return Error{"", "", std::string("cannot enter full screen: ") + SDL_GetError()};
        }
        return {};
    }
    if (IsFullScreen() && SDL_SetWindowFullscreen(window, 0) != 0)
    {
        return Error{"", "", std::string("cannot leave full screen: ") + SDL_GetError()};
    }
    SDL_SetWindowSize(window, width, height);
    // Centring follows the resize because the centred position depends on the new size.
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayIndex()),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayIndex()));
    return {};
}

void SdlDisplayBackend::SetCursorVisible(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace engine
