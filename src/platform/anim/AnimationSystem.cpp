// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/resources/DataPath.h"
#include "platform/scene/Engine.h"

namespace engine
{

AnimationSystem::AnimationSystem(Engine& owner) : engine(owner) {}

AnimationSystem::~AnimationSystem() = default;

AnimationSystem& AnimationSystem::Install(Engine& target)
{
    if (AnimationSystem* existing = target.GetSystem<AnimationSystem>())
    {
        return *existing;
    }
    return target.AddSystem(std::make_unique<AnimationSystem>(target));
}

void AnimationSystem::Animate(double gameDt, double realDt)
{
    // Indexes, and a count taken up front: an event may create animators (they start next frame) or
    // destroy them (their slot becomes a hole, closed after the loop).
    const std::size_t count = animators.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Animator* a = animators[i];
        if (a != nullptr && a->EngineState().started && !a->EngineState().destroyed && a->IsActiveAndEnabled())
        {
            a->Step(gameDt, realDt);
        }
    }
    if (hasHoles)
    {
        animators.erase(std::remove(animators.begin(), animators.end(), nullptr), animators.end());
        hasHoles = false;
    }
}

Result<std::shared_ptr<const AnimatorController>> AnimationSystem::GetController(const std::string& name)
{
    if (auto it = controllers.find(name); it != controllers.end())
    {
        if (it->second.error)
        {
            return *it->second.error;
        }
        return std::shared_ptr<const AnimatorController>(it->second.controller);
    }
    Entry entry;
    Result<std::string> path = ResolveDataPath("anim/" + name, "json", engine.DataFolder());
    if (!path)
    {
        entry.error = Error{"anim/" + name + ".json", "", path.GetError().reason};
    }
    else
    {
        Result<std::shared_ptr<AnimatorController>> loaded = AnimatorController::LoadFile(*path, name);
        if (loaded)
        {
            entry.controller = *loaded;
            Resolve(*entry.controller);
        }
        else
        {
            entry.error = loaded.GetError();
        }
    }
    auto& stored = controllers[name] = std::move(entry);
    if (stored.error)
    {
        Log::Error("anim", stored.error->Message());
        return *stored.error;
    }
    return std::shared_ptr<const AnimatorController>(stored.controller);
}

void AnimationSystem::SetSpriteLookup(SpriteLookup lookup)
{
    spriteLookup = std::move(lookup);
    for (auto& [name, entry] : controllers)
    {
        if (entry.controller)
        {
            Resolve(*entry.controller);
        }
    }
}

void AnimationSystem::Resolve(AnimatorController& controller)
{
    if (!spriteLookup)
    {
        return;
    }
    std::vector<std::string> missing = controller.ResolveSprites(spriteLookup);
    if (!missing.empty())
    {
        std::sort(missing.begin(), missing.end());
        missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
        std::string list;
        for (const std::string& m : missing)
        {
            list += (list.empty() ? "" : ", ") + m;
        }
        Log::Error("anim", "anim/" + controller.Name() + ".json: unknown sprites: " + list);
    }
}

void AnimationSystem::Add(Animator& animator)
{
    if (std::find(animators.begin(), animators.end(), &animator) == animators.end())
    {
        animators.push_back(&animator);
    }
}

void AnimationSystem::Remove(Animator& animator)
{
    auto it = std::find(animators.begin(), animators.end(), &animator);
    if (it != animators.end())
    {
        *it = nullptr;
        hasHoles = true;
    }
}

} // namespace engine
