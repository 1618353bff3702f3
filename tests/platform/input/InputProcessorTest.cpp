// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/InputProcessor.h"

#include <string>

#include <gtest/gtest.h>

namespace engine
{
namespace
{

// Each row goes through the same two calls: the text is parsed into a list, then the list is
// applied to one value. Both components are compared, so a one-dimensional row also shows that y
// stays 0.
TEST(InputProcessor, ProcessorsShapeValuesInOrder)
{
    struct Case
    {
        const char* processors;
        Vec2 in;
        bool is2D;
        Vec2 expected;
    };
    // The shaped results can be worked out by hand. Normalizing (3, 4) divides by its length 5 and
    // gives (0.6, 0.8). An axis dead zone of 0.2 to 0.8 turns -0.65 into -(0.65 - 0.2) / (0.8 -
    // 0.2) = -0.75, keeping the sign. The last two rows hold the same processors in opposite
    // order: 0.75 doubled is 1.5 and clamps to 1, while 0.75 clamped first stays and then doubles
    // to 1.5.
    const Case cases[] = {
        {"", {0.3f, -0.2f}, true, {0.3f, -0.2f}},
        {"invert", {0.5f, 0.0f}, false, {-0.5f, 0.0f}},
        {"invertVector2(invertX=false)", {0.5f, 0.5f}, true, {0.5f, -0.5f}},
        {"scale(factor=2)", {0.25f, 0.0f}, false, {0.5f, 0.0f}},
        {"scaleVector2(x=2, y=0.5)", {1.0f, 1.0f}, true, {2.0f, 0.5f}},
        {"normalizeVector2", {3.0f, 4.0f}, true, {0.6f, 0.8f}},
        {"clamp(min=-0.5,max=0.5)", {-0.9f, 0.0f}, false, {-0.5f, 0.0f}},
        {"stickDeadzone", {0.1f, 0.0f}, true, {0.0f, 0.0f}},
        {"stickDeadzone", {0.0f, -1.0f}, true, {0.0f, -1.0f}},
        {"stickDeadzone(min=0.2,max=0.8)", {0.0f, 0.5f}, true, {0.0f, 0.5f}},
        {"axisDeadzone(min=0.2,max=0.8)", {-0.65f, 0.0f}, false, {-0.75f, 0.0f}},
        {"scale(factor=2),clamp(min=0,max=1)", {0.75f, 0.0f}, false, {1.0f, 0.0f}},
        {"clamp(min=0,max=1),scale(factor=2)", {0.75f, 0.0f}, false, {1.5f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        auto list = ParseProcessors(c.processors);
        // A fatal check, because the next line dereferences the list, which has no value when
        // parsing failed.
        ASSERT_TRUE(list.Ok()) << c.processors << ": " << list.GetError().Message();
        Vec2 out = ApplyProcessors(*list, c.in, c.is2D);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.processors;
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.processors;
    }
}

TEST(InputProcessor, MalformedListsAreRefused)
{
    // The rows cover an unknown name, a value of the wrong type, brackets left open or in the
    // wrong order, a minimum above its maximum, a parameter without a value, and parameters
    // without a name.
    const char* bad[] = {
        "wobble",
        "scale(factor=abc)",
        "scale(factor=2",
        "scale)factor=2(",
        "stickDeadzone(min=0.9,max=0.1)",
        "invertVector2(invertX=maybe)",
        "scale(factor)",
        "(factor=2)",
    };
    for (const char* text : bad)
    {
        EXPECT_FALSE(ParseProcessors(text).Ok()) << text;
    }
    EXPECT_TRUE(CheckInteractions("Press").Ok());
    EXPECT_FALSE(CheckInteractions("Hold(duration=0.4)").Ok()) << "only presses are understood";
}

TEST(InputProcessor, GroupListsMatchWholeNamesIgnoringCase)
{
    // Spaces around a name are ignored along with case, but a name that merely begins with the
    // wanted one does not match.
    EXPECT_TRUE(GroupListHas("Keyboard;Gamepad", "gamepad"));
    EXPECT_TRUE(GroupListHas(" Keyboard ; Touch", "Touch"));
    EXPECT_FALSE(GroupListHas("KeyboardMouse", "Keyboard"));
    EXPECT_FALSE(GroupListHas("", "Keyboard"));
}

} // namespace
} // namespace engine
