// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "app/bot/Bot.h"
#include "platform/input/VirtualInput.h"
#include "platform/scene/Engine.h"
#include "support/TestWorld.h"

namespace app::test
{

/// Lets the bot play through pad, a frame at a time, until done() holds or the seconds run out, then
/// releases what the bot held. everyFrame runs before each of the bot's steps (a test that shortens the
/// shift on every retry, say). True when done() held.
template <class Done, class EveryFrame>
bool BotPlays(engine::Engine& e, engine::VirtualInput& pad, double seconds, Done&& done,
              EveryFrame&& everyFrame)
{
    constexpr double kFrame = game::test::TestWorld::kFrame;
    Bot bot(e, pad);
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
    {
        if (done())
        {
            pad.ReleaseAll();
            return true;
        }
        everyFrame();
        bot.Step(kFrame);
        e.Frame(kFrame);
    }
    pad.ReleaseAll();
    return done();
}

template <class Done> bool BotPlays(engine::Engine& e, engine::VirtualInput& pad, double seconds, Done&& done)
{
    return BotPlays(e, pad, seconds, done, [] {});
}

} // namespace app::test
