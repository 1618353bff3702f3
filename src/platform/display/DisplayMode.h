// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{

/// A mode the display can run at: size in pixels and refresh rate in whole hertz (0 when unknown).
struct DisplayMode
{
    int width = 0;
    int height = 0;
    int refreshRateHz = 0;

    constexpr bool operator==(const DisplayMode&) const = default;
};

/// A window's size in pixels.
struct WindowSize
{
    int width = 0;
    int height = 0;

    constexpr bool operator==(const WindowSize&) const = default;
};

} // namespace engine
