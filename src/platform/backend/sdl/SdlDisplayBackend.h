// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/display/DisplayBackend.h"

struct SDL_Window;

namespace engine
{

/// The display model over the game's SDL window: modes of the display the window is on, borderless
/// desktop full screen, the cursor. The window must outlive the back end.
class SdlDisplayBackend final : public DisplayBackend
{
public:
    explicit SdlDisplayBackend(SDL_Window* window);

    std::vector<DisplayMode> GetSupportedModes() const override;
    DisplayMode GetCurrentMode() const override;
    WindowSize GetWindowSize() const override;
    bool IsFullScreen() const override;
    [[nodiscard]] Status ApplyWindow(int width, int height, bool fullScreen) override;
    void SetCursorVisible(bool visible) override;

private:
    int DisplayIndex() const;

    SDL_Window* window;
};

} // namespace engine
