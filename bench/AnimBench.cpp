// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"

namespace
{

/// Counts the footstep events of a running loop.
class Steps final : public engine::Component
{
public:
    void Step() { ++count; }
    int count = 0;
};

// Nothing leads back from Run to Idle, so once "runnin" is true an animator keeps looping the
// clip. The parameter name has to be spelled the same in the declaration, in the condition and in
// the SetBool call below. The scale track ends on its first value, so the loop wraps without a
// jump.
constexpr const char* kRun = R"({"format": "repairshift-anim", "version": 1,
    "parameters": [{"name": "runnin", "type": "bool"}],
    "clips": {"run": {"length": 0.4, "tracks": [
        {"property": "SpriteRenderer.sprite", "keys": [{"t": 0, "value": "a"}, {"t": 0.2, "value": "b"}]},
        {"property": "Transform.localScale", "keys": [{"t": 0, "value": [1, 1, 1]}, {"t": 0.2, "value": [1.1, 0.9, 1]},
                                                     {"t": 0.4, "value": [1, 1, 1]}]}],
        "events": [{"t": 0.1, "operation": "Step"}, {"t": 0.3, "operation": "Step"}]}},
    "states": [{"name": "Idle"}, {"name": "Run", "clip": "run", "loop": true}],
    "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "runnin", "value": true}]}]})";

/// A frame of animation for many looping animators with a sprite track, a scale track and two events.
void AnimateManyAnimators(benchmark::State& state)
{
    engine::Engine e("/nonexistent");
    engine::AnimationSystem& system = engine::AnimationSystem::Install(e);
    engine::RegisterAnimComponents(e.Registry());
    // The clip's events name their operation as text, so the string given here must equal the
    // "Step" in kRun.
    e.Registry().Register<Steps>("Steps").Op<&Steps::Step>("Step");
    auto controller = engine::AnimatorController::Parse(engine::Json::parse(kRun), "run.json");
    if (!controller)
    {
        // SkipWithError does not leave the function, so the return is what keeps the failed result
        // from being dereferenced below.
        state.SkipWithError(controller.GetError().Message().c_str());
        return;
    }
    // One parsed controller serves every animator, as a pointer to const.
    std::shared_ptr<const engine::AnimatorController> shared = *controller;
    for (int i = 0; i < state.range(0); ++i)
    {
        engine::GameObject& o = e.CreateObject("runner");
        o.AddComponent<engine::SpriteRenderer>();
        o.AddComponent<Steps>();
        auto& a = o.AddComponent<engine::Animator>();
        a.SetController(shared);
        a.SetBool("runnin", true);
    }
    e.RunFrames(2); // starts them
    for (auto _ : state)
    {
        // Calls the system directly, not a whole engine frame, to keep other work out of the
        // timing. At 1/60 s a step the 0.4 s clip wraps every 24 calls, so each runner passes two
        // events in that span.
        system.Animate(1.0 / 60.0, 1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimateManyAnimators)->Arg(100)->Arg(1000);

} // namespace
