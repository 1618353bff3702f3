// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/SdlApp.h"

#include <cstdlib>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlDisplayBackend.h"
#include "platform/display/Display.h"
#include "platform/input/InputSystem.h"

namespace engine::test
{
namespace
{

// Drives a real SdlApp on SDL's dummy video and audio drivers, so no screen is needed, and checks
// how SDL events reach the display and the input system. The tests push synthetic key or window
// events onto SDL's queue, then call Frame, which pumps them through the app and updates the input
// once, and then read the display and key state. State carries over from one Frame to the next
// within a test, so the order of the pushes matters.
class SdlAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both variables must be set before SdlApp::Create, because SDL picks its drivers when a
        // subsystem is initialised; the last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto created = SdlApp::Create(SdlAppConfig{});
        ASSERT_TRUE(created) << created.GetError().Message();
        app = std::move(created.Value());
        backend = app->CreateDisplayBackend();
        display = std::make_unique<Display>(*backend);
        app->AttachInput(input);
        enter = input.GetKeyboard().FindKey("enter");
    }
    void TearDown() override
    {
        // gtest runs TearDown even when an ASSERT in SetUp has failed, so app can still be null
        // here.
        if (app != nullptr)
        {
            app->DetachInput();
        }
        // The display was built on a reference to the back end, so it goes first; the app that
        // created the back end goes last.
        display.reset();
        backend.reset();
        app.reset();
    }

    static void PushKey(Uint32 type, SDL_Scancode code, Uint16 mod)
    {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void PushWindow(SDL_WindowEventID id)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    /// Handles the pushed events and latches them as a frame would.
    void Frame()
    {
        ASSERT_TRUE(app->PumpEvents(display.get()));
        input.Update();
    }

    InputSystem input;
    std::unique_ptr<SdlApp> app;
    std::unique_ptr<SdlDisplayBackend> backend;
    std::unique_ptr<Display> display;
    int enter = -1;
};

// From issue 20: Alt+Enter toggled full screen and also confirmed the highlighted menu button.
TEST_F(SdlAppTest, AltEnterTogglesFullScreenWithoutPressingEnter)
{
    const bool before = display->IsFullScreen();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
    Frame();
    EXPECT_NE(display->IsFullScreen(), before);
    EXPECT_FALSE(input.GetKeyboard().GetPressedInFrame(enter)) << "the toggle is not a press of Enter";

    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_NONE);
    Frame();
    EXPECT_EQ(display->IsFullScreen(), before) << "F11 toggles back";

    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_NONE);
    Frame();
    EXPECT_TRUE(input.GetKeyboard().IsDown(enter)) << "Enter alone is the game's";
    EXPECT_EQ(display->IsFullScreen(), before);
}

TEST_F(SdlAppTest, TheDisplayHearsWhenTheWindowGoesToTheBackground)
{
    struct Step
    {
        SDL_WindowEventID event;
        bool background;
    };
    // The steps build on each other: focus regained while still minimized leaves the window in the
    // background, and the restore after it is what brings it forward.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_MINIMIZED, true},  {SDL_WINDOWEVENT_FOCUS_GAINED, true},
        {SDL_WINDOWEVENT_RESTORED, false},  {SDL_WINDOWEVENT_HIDDEN, true},
        {SDL_WINDOWEVENT_SHOWN, false},
    };
    EXPECT_FALSE(display->IsInBackground());
    for (const Step& s : steps)
    {
        PushWindow(s.event);
        Frame();
        EXPECT_EQ(display->IsInBackground(), s.background) << "after window event " << s.event;
    }
}

} // namespace
} // namespace engine::test
