// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "InputTestSets.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "support/CountingAllocator.h"

namespace engine
{
namespace
{

// Checks that running frames with two enabled sets and live callbacks makes no heap allocation.
// Loading, adding callbacks, looking up keys and one first update all come before the counter is
// read, so only the 240 frames are measured.
TEST(InputAllocation, SteadyStateFramesDoNotAllocate)
{
    InputSystem system;
    auto player = testsets::Load(system, testsets::kPlayerSet);
    auto touch = testsets::Load(system, testsets::kTouchSet);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(touch, nullptr);
    player->Enable();
    touch->Enable();
    int calls = 0;
    for (const char* name : {"Primary", "Move"})
    {
        InputAction& a = testsets::Action(*player, name);
        a.started.Add([&calls](const InputActionContext&) { ++calls; });
        // Reads the value inside the callback, so that path is measured too.
        a.performed.Add([&calls](const InputActionContext& c) { calls += c.ReadFloat() > 2.0f ? 1 : 0; });
        a.canceled.Add([&calls](const InputActionContext&) { ++calls; });
    }
    Keyboard& keyboard = system.GetKeyboard();
    int space = keyboard.FindKey("space");
    int w = keyboard.FindKey("w");
    system.Update();

    long before = test_support::AllocationCount();
    for (int frame = 0; frame < 240; ++frame)
    {
        // Presses, releases, stick and touch movement: every kind of change and callback.
        keyboard.SetKey(space, frame % 3 == 0);
        // Space repeats every 3 frames and w every 5, so their combinations vary over 15 frames.
        keyboard.SetKey(w, frame % 5 < 2);
        system.GetGamepad().SetLeftStick({0.01f * static_cast<float>(frame % 50), 0.0f});
        if (frame % 7 == 0)
        {
            system.GetTouchscreen().BeginTouch({static_cast<float>(frame), 10.0f});
        }
        system.GetTouchscreen().MoveTouch({static_cast<float>(frame), 20.0f});
        // The finger goes down on frame 0 of each 7 and up on frame 3.
        if (frame % 7 == 3)
        {
            system.GetTouchscreen().EndTouch();
        }
        system.Update();
    }
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    // Shows that callbacks did run, so the zero above does not come from idle frames.
    EXPECT_GT(calls, 0);
}

} // namespace
} // namespace engine
