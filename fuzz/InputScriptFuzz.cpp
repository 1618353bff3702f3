// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
//
// Input scripts (the runner's --input files, the replays of recorded runs): a script parses or is an
// error naming its line, and a script that parses plays through the game's input layer, touches and all,
// without undefined behaviour however far or fast its fingers go.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzWorld.h"
#include "app/ScriptedInput.h"
#include "platform/input/InputComponents.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/VirtualInput.h"
#include "platform/scene/Engine.h"
#include "player/InputScript.h"
#include "player/PlayerComponents.h"

namespace
{
// Enough frames to play a long script, few enough to keep a run short.
constexpr std::size_t kMaxEvents = 400;
constexpr double kFrameSeconds = 1.0 / 60.0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzWorld::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto script = app::ScriptedInput::Parse(fuzz::FuzzWorld::Text(data, size), "fuzz.input");
    if (!script)
    {
        if (script.GetError().file != "fuzz.input")
        {
            fuzz::FuzzWorld::Fail("an error that does not name the script: " + script.GetError().Message());
        }
        return 0;
    }

    engine::Engine world(fuzz::FuzzWorld::Data());
    engine::RegisterInputComponents(world.Registry());
    game::RegisterPlayerComponents(world.Registry());
    auto& input = world.AddSystem(std::make_unique<engine::InputSystem>());
    engine::VirtualInput device(input);
    engine::GameObject& layer = world.CreateObject("Input");
    layer.SetActive(false);
    layer.AddComponent<engine::PlayerInput>().actions = "input/player";
    layer.AddComponent<game::InputScript>();
    layer.SetActive(true);
    world.RunFrames(1, kFrameSeconds);

    // One frame per event, at the event's time: a script that waits an hour costs one frame, not 216000.
    const auto& events = script->Events();
    double runTime = 0.0;
    for (std::size_t i = 0; i < events.size() && i < kMaxEvents && !script->Finished(); ++i)
    {
        runTime = std::max(runTime, events[i].time);
        (void)script->Apply(world, device, runTime);
        world.RunFrames(1, kFrameSeconds);
    }
    (void)script->Apply(world, device, runTime + kFrameSeconds);
    world.RunFrames(2, kFrameSeconds);
    return 0;
}
