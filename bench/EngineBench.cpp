// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/TemplateStore.h"

namespace
{
class Spinner final : public engine::Component
{
public:
    float angle = 0.0f;
    engine::Ref<engine::GameObject> link;
    void Update() override { angle += GetEngine().time.deltaTime; }
    void Describe(engine::Fields& f) override { f("angle", angle)("link", link); }
};

class Waiter final : public engine::Component
{
public:
    engine::Routine Loop()
    {
        for (;;)
        {
            co_await engine::Wait{0.5};
            ++ticks;
        }
    }
    int ticks = 0;
};

// One frame of 10,000 objects with a trivial Update and 2,000 routines waiting.
void BM_Frame10kObjects2kRoutines(benchmark::State& state)
{
    engine::Engine e("/nonexistent");
    for (int i = 0; i < 10000; ++i)
    {
        e.CreateObject("o").AddComponent<Spinner>();
    }
    for (int i = 0; i < 2000; ++i)
    {
        Waiter& w = e.CreateObject("w").AddComponent<Waiter>();
        w.StartRoutine(w.Loop());
    }
    e.RunFrames(2);
    for (auto _ : state)
    {
        e.Frame(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame10kObjects2kRoutines)->Unit(benchmark::kMicrosecond);

// Instantiating a template of 20 objects (a root with 19 children, each with a component holding a
// reference into the tree), then destroying it at the end of the frame.
void BM_Instantiate20ObjectTemplate(benchmark::State& state)
{
    engine::Engine e("/nonexistent");
    e.Registry().Register<Spinner>("Spinner");
    std::string children;
    for (int i = 0; i < 19; ++i)
    {
        children += std::string(i ? "," : "") + R"({"name": "c)" + std::to_string(i) +
                    R"(", "components": [{"type": "Spinner", "link": "@."}]})";
    }
    std::string text =
        R"({"format": "repairshift-template", "version": 1, "root": {"name": "t", "components": [{"type": "Spinner"}], "children": [)" +
        children + "]}}";
    auto proto = e.Templates().Add("bench", text);
    if (!proto)
    {
        state.SkipWithError(proto.GetError().Message().c_str());
        return;
    }
    for (auto _ : state)
    {
        engine::GameObject& copy = e.Instantiate(*proto.Value(), {1, 2, 0});
        benchmark::DoNotOptimize(&copy);
        e.Destroy(copy);
        e.Frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_Instantiate20ObjectTemplate)->Unit(benchmark::kMicrosecond);

} // namespace
