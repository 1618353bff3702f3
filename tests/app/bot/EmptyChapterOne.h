// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "enemies/AiScript.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "support/SceneComponents.h"
#include "support/TestWorld.h"

namespace app::test
{

/// Chapter 1 in the Normal mode, loaded and one frame in, without its own enemies: the bot's tests look at
/// what they place themselves in a real room.
class EmptyChapterOne : public game::test::TestWorld
{
public:
    EmptyChapterOne() : TestWorld(game::test::WorldOptions::AsTheGame())
    {
        Prefs().SetInt("mode", 1);
        engine::Status loaded = GetEngine().LoadSceneNow(1);
        EXPECT_TRUE(loaded.Ok()) << (loaded ? "" : loaded.GetError().Message());
        for (game::AiScript* enemy : game::test::AllInScene<game::AiScript>(GetEngine()))
        {
            GetEngine().Destroy(enemy->gameObject());
        }
        Frames(1);
    }
};

} // namespace app::test
