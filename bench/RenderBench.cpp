// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"

namespace
{
/// A busy level: sprites spread over the room, a few particle effects and a screen of labels.
void BuildDrawListOfABusyLevel(benchmark::State& state)
{
    engine::Engine e("/nonexistent");
    auto& sprites = e.AddSystem(std::make_unique<engine::SpriteLibrary>());
    auto& render = e.AddSystem(std::make_unique<engine::RenderSystem>(e, nullptr));
    engine::Sprite s;
    s.name = "s";
    s.width = 64;
    s.height = 64;
    // The renderers below point at the sprite that Add returns, not at the local s.
    const engine::Sprite& sprite = sprites.Add(s);
    e.CreateObject("camera").AddComponent<engine::Camera>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        engine::GameObject& o = e.CreateObject("sprite " + std::to_string(i));
        // Fills rows of 20 from the bottom up, with x from -10 to 9; i / 20 is a whole-number
        // division made before the cast. Sprite 45 lands at (-5, -3). More sprites mean more rows:
        // 100 end at y = -1, 2000 at y = 94.
        o.transform().SetPosition(
            engine::Vec2{static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f});
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.sprite = {"s", &sprite};
        // Cycles through 0, 1 and 2, so creation order and sorting order disagree.
        r.sortingOrder = i % 3;
    }
    for (int i = 0; i < 8; ++i)
    {
        auto& fx = e.CreateObject("fx").AddComponent<engine::ParticleEffect>();
        // The effect is stopped while burst changes and then played again, so that it starts over
        // with the new value.
        fx.Stop();
        fx.burst = 30;
        fx.Play();
    }
    engine::GameObject& canvas = e.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < 40; ++i)
    {
        // Passing the canvas makes each label its child.
        engine::GameObject& o = e.CreateObject("label", &canvas);
        o.AddComponent<engine::RectTransform>();
        o.AddComponent<engine::TextLabel>().text = "label number " + std::to_string(i);
    }
    // Frames run here and not in the loop, so components have started and each build sees the same
    // scene.
    e.RunFrames(2);
    // One list is handed to every build, and the counter below reports its size after the last.
    engine::DrawList list;
    for (auto _ : state)
    {
        render.BuildDrawList(list);
        benchmark::DoNotOptimize(list.Size());
    }
    state.counters["items"] = static_cast<double>(list.Size());
}
BENCHMARK(BuildDrawListOfABusyLevel)->Arg(100)->Arg(500)->Arg(2000);
} // namespace
