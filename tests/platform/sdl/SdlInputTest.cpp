// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"

namespace engine::test
{

// Checks the translation from SDL scancodes to the input system's key indices, and the key names
// menus show while an SdlInput exists. Each test builds an SdlInput over a fresh InputSystem.
TEST(SdlInput, ScancodesNameThePhysicalKeys)
{
    InputSystem input;
    SdlInput feed(input);
    Keyboard& kb = input.GetKeyboard();
    // SDL scancodes are USB usage numbers, the same on every keyboard layout.
    struct Case
    {
        int scancode;
        const char* key;
    };
    // The digit row runs from 1 to 9 and then 0, so "9" is 30 + 8 = 38 and "0" follows at 39.
    const Case cases[] = {{4, "a"},           {26, "w"},        {29, "z"},       {30, "1"},
                          {38, "9"},          {39, "0"},        {40, "enter"},   {41, "escape"},
                          {44, "space"},      {58, "f1"},       {69, "f12"},     {79, "rightArrow"},
                          {82, "upArrow"},    {89, "numpad1"},  {98, "numpad0"}, {224, "leftCtrl"},
                          {225, "leftShift"}, {230, "rightAlt"}};
    for (const Case& c : cases)
    {
        // Without this check a misspelt name could pass, if both lookups gave the same negative
        // result.
        ASSERT_GE(kb.FindKey(c.key), 0) << c.key;
        EXPECT_EQ(feed.GetKeyForScancode(c.scancode), kb.FindKey(c.key)) << c.key;
    }
    EXPECT_EQ(feed.GetKeyForScancode(-1), -1);
    EXPECT_EQ(feed.GetKeyForScancode(100000), -1);
}

TEST(SdlInput, MenusShowTheLocalKeyNameWhileAttached)
{
    InputSystem input;
    {
        // The inner scope destroys feed, so the last check runs with no SdlInput alive.
        SdlInput feed(input);
        EXPECT_EQ(input.GetDisplayName("<Keyboard>/a"), "A");
        EXPECT_EQ(input.GetDisplayName("<Keyboard>/space"), "Space");
    }
    EXPECT_FALSE(input.GetDisplayName("<Keyboard>/a").empty()) << "falls back to the built-in name";
}

} // namespace engine::test
