// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/display/HeadlessDisplayBackend.h"

#include <utility>

namespace engine
{

// Keeps a pretend window in plain member variables: the setters change what the getters report,
// and ApplyWindow stores a request at once. The windowed size and the full-screen flag are held
// apart, so a resize made in full screen shows only after leaving it. A failure armed through
// FailNextApply is used up by the next ApplyWindow, which then returns before touching any state.
HeadlessDisplayBackend::HeadlessDisplayBackend()
    : modes{{1920, 1080, 60}}, currentMode{1920, 1080, 60}, windowedSize{1280, 720}
{
}

void HeadlessDisplayBackend::SetSupportedModes(std::vector<DisplayMode> newModes)
{
    modes = std::move(newModes);
}

void HeadlessDisplayBackend::SetCurrentMode(DisplayMode mode)
{
    currentMode = mode;
}

void HeadlessDisplayBackend::ResizeWindow(int width, int height)
{
    windowedSize = {width, height};
}

void HeadlessDisplayBackend::FailNextApply(std::string reason)
{
    nextFailure = std::move(reason);
}

std::vector<DisplayMode> HeadlessDisplayBackend::GetSupportedModes() const
{
    return modes;
}

DisplayMode HeadlessDisplayBackend::GetCurrentMode() const
{
    return currentMode;
}

WindowSize HeadlessDisplayBackend::GetWindowSize() const
{
    return fullScreen ? WindowSize{currentMode.width, currentMode.height} : windowedSize;
}

bool HeadlessDisplayBackend::IsFullScreen() const
{
    return fullScreen;
}

Status HeadlessDisplayBackend::ApplyWindow(int width, int height, bool newFullScreen)
{
    if (!nextFailure.empty())
    {
        Error error{"", "", std::move(nextFailure)};
        // A moved-from string has an unspecified value, so it is emptied explicitly; otherwise the
        // following call could fail too.
        nextFailure.clear();
        return error;
    }
    windowedSize = {width, height};
    fullScreen = newFullScreen;
    ++applyCount;
    return {};
}

void HeadlessDisplayBackend::SetCursorVisible(bool visible)
{
    cursorShown = visible;
}

} // namespace engine
