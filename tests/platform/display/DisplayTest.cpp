// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/display/Display.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/HeadlessDisplayBackend.h"

namespace engine
{
namespace
{

using Modes = std::vector<DisplayMode>;

TEST(Display, ListsModesSortedOnceEach)
{
    HeadlessDisplayBackend backend;
    // Of these nine entries five remain: two are repeats and two have a size that is not positive.
    // The rest are ordered by width, then height, then refresh rate.
    backend.SetSupportedModes({{1920, 1080, 60},
                               {1920, 1080, 144},
                               {800, 600, 60},
                               {1280, 720, 60},
                               {1920, 1080, 60},
                               {0, 0, 60},
                               {1280, 1024, 75},
                               {1280, 720, 60},
                               {-5, 720, 60}});
    backend.SetCurrentMode({1920, 1080, 144});
    Display display(backend);
    EXPECT_EQ(
        display.GetSupportedModes(),
        (Modes{{800, 600, 60}, {1280, 720, 60}, {1280, 1024, 75}, {1920, 1080, 60}, {1920, 1080, 144}}));
    EXPECT_EQ(display.GetCurrentMode(), (DisplayMode{1920, 1080, 144}));

    // The list follows the backend when it changes, even though the Display already exists.
    backend.SetSupportedModes({});
    EXPECT_TRUE(display.GetSupportedModes().empty());
}

TEST(Display, ResolutionAndFullScreenKeepEachOther)
{
    HeadlessDisplayBackend backend;
    // This is the size a full-screen window will cover, kept different from every resolution set
    // below.
    backend.SetCurrentMode({2560, 1440, 60});
    Display display(backend);
    EXPECT_FALSE(display.IsFullScreen());
    EXPECT_EQ(display.GetResolution(), (WindowSize{1280, 720}));

    ASSERT_TRUE(display.SetResolution(1600, 900, true).Ok());
    EXPECT_TRUE(display.IsFullScreen());
    EXPECT_EQ(display.GetWindowSize(), (WindowSize{2560, 1440})) << "full screen covers the display";
    // In full screen the resolution and the window size differ: the first is the remembered
    // windowed size, the second what is really on screen.
    EXPECT_EQ(display.GetResolution(), (WindowSize{1600, 900}));

    // Leaving full screen returns to the resolution chosen while in it.
    ASSERT_TRUE(display.SetFullScreen(false).Ok());
    EXPECT_FALSE(display.IsFullScreen());
    EXPECT_EQ(display.GetWindowSize(), (WindowSize{1600, 900}));

    // A window the player resized keeps that size through a full-screen round trip.
    backend.ResizeWindow(1000, 700);
    // The backend changed the size without going through the Display, so GetResolution has to take
    // it from the window.
    EXPECT_EQ(display.GetResolution(), (WindowSize{1000, 700}));
    ASSERT_TRUE(display.SetFullScreen(true).Ok());
    EXPECT_EQ(display.GetResolution(), (WindowSize{1000, 700}));
    ASSERT_TRUE(display.SetFullScreen(false).Ok());
    EXPECT_EQ(display.GetWindowSize(), (WindowSize{1000, 700}));

    // Changing the resolution while in full screen stays in full screen when asked to.
    ASSERT_TRUE(display.SetFullScreen(true).Ok());
    ASSERT_TRUE(display.SetResolution(1280, 720, display.IsFullScreen()).Ok());
    EXPECT_TRUE(display.IsFullScreen());
    EXPECT_EQ(display.GetResolution(), (WindowSize{1280, 720}));
}

TEST(Display, RefusedOrFailedChangesLeaveTheWindowAlone)
{
    HeadlessDisplayBackend backend;
    Display display(backend);
    ASSERT_TRUE(display.SetResolution(1600, 900, false).Ok());
    // The baseline for showing that refused sizes never reach the backend.
    const int applied = backend.GetApplyCount();

    // Covers a bad width, a bad height and both; one bad side is enough to be refused.
    for (auto [w, h] : {std::pair{0, 900}, std::pair{1600, 0}, std::pair{-1, -1}})
    {
        EXPECT_FALSE(display.SetResolution(w, h, true).Ok());
    }
    EXPECT_EQ(backend.GetApplyCount(), applied);

    // The size is valid this time, so the request gets as far as the backend and fails there. The
    // backend's reason must be passed on, with mode and resolution unchanged.
    backend.FailNextApply("no such mode");
    Status failed = display.SetResolution(800, 600, true);
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.GetError().reason, "no such mode");
    EXPECT_FALSE(display.IsFullScreen());
    EXPECT_EQ(display.GetResolution(), (WindowSize{1600, 900}));

    // After a failed full-screen attempt the remembered size is still the applied one.
    backend.FailNextApply("busy");
    EXPECT_FALSE(display.SetResolution(640, 480, false).Ok());
    ASSERT_TRUE(display.SetFullScreen(true).Ok());
    // Had the failed 640 by 480 been stored before it was applied, it would show up here.
    EXPECT_EQ(display.GetResolution(), (WindowSize{1600, 900}));

    // A minimised window reporting no size does not make full screen impossible.
    ASSERT_TRUE(display.SetFullScreen(false).Ok());
    backend.ResizeWindow(0, 0);
    // A size of 0 by 0 is not taken over; the last real size, 1600 by 900, stays the resolution to
    // return to.
    EXPECT_EQ(display.GetResolution(), (WindowSize{1600, 900}));
    EXPECT_TRUE(display.SetFullScreen(true).Ok());
}

TEST(Display, CursorFrameRateAndQuit)
{
    HeadlessDisplayBackend backend;
    // Hidden before the Display exists, so the checks below pass only if its constructor shows the
    // cursor.
    backend.SetCursorVisible(false);
    Display display(backend);
    EXPECT_TRUE(display.IsCursorVisible());
    EXPECT_TRUE(backend.IsCursorShown()) << "the Display's starting state reaches the window";
    display.SetCursorVisible(false);
    EXPECT_FALSE(display.IsCursorVisible());
    EXPECT_FALSE(backend.IsCursorShown());

    EXPECT_EQ(display.GetTargetFrameRate(), Display::kDefaultTargetFrameRate);
    display.SetTargetFrameRate(30);
    EXPECT_EQ(display.GetTargetFrameRate(), 30);
    display.SetTargetFrameRate(-1);
    // A negative rate is stored as 0.
    EXPECT_EQ(display.GetTargetFrameRate(), 0);

    EXPECT_FALSE(display.IsQuitRequested());
    display.Quit();
    // Asking twice is allowed, and the request stays set.
    display.Quit();
    EXPECT_TRUE(display.IsQuitRequested());
}

} // namespace
} // namespace engine
