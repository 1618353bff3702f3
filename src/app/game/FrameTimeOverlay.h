// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>

#include "platform/render/RenderBackend.h"

namespace app
{

/// The developers' frame-time overlay (F3): a small box in the top-left corner with the last second's
/// frame time (mean and worst) and what the engine's frame itself cost. It sits between the render system
/// and the window's back end and adds its items to the frame's list only while shown, so it costs nothing
/// hidden and never touches the game.
class FrameTimeOverlay final : public engine::RenderBackend
{
public:
    explicit FrameTimeOverlay(engine::RenderBackend& window) : target(window) {}

    void Toggle() { shown = !shown; }
    bool IsShown() const { return shown; }
    /// One frame's real frame time and the cost of its engine frame, in seconds.
    void AddFrame(double frameSeconds, double engineSeconds);

    void Submit(const engine::DrawList& list) override;
    void PrepareAtlasPages(const std::vector<std::string>& paths) override
    {
        target.PrepareAtlasPages(paths);
    }

private:
    /// A second of frames at 60 Hz, and a little more.
    static constexpr std::size_t kWindow = 64;

    engine::RenderBackend& target;
    engine::DrawList withOverlay;
    std::array<double, kWindow> frameTimes{};
    std::array<double, kWindow> engineTimes{};
    std::size_t written = 0;
    bool shown = false;
};

} // namespace app
