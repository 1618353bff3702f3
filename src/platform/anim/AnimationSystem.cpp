// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/resources/DataPath.h"
#include "platform/scene/Engine.h"

namespace engine
{

// Steps the registered animators and keeps the cache of controllers they share. GetController
// loads a controller at the first request and remembers success and failure alike. Its sprite
// names are resolved then if a sprite source exists, or later through PrepareSprites. Animators
// join through Add and leave through Remove, which only blanks the slot so that Animate can go on
// indexing the list.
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
        // Tested at the animator's own turn and not up front, since an earlier animator's event
        // may have destroyed or disabled this one.
        if (a != nullptr && a->EngineState().started && !a->EngineState().destroyed &&
            a->IsActiveAndEnabled())
        {
            a->Step(gameDt, realDt);
        }
    }
    if (hasHoles)
    {
        // std::remove keeps the order of the remaining animators, so they still step in the order
        // they were added.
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
            Resolve(entry);
        }
        else
        {
            entry.error = loaded.GetError();
        }
    }
    auto& stored = controllers[name] = std::move(entry);
    // The log line is written only here, at the first request; later requests for a failed name
    // return the kept error above.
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
        // Resolve returns early for an entry marked as resolved, so the mark has to go first.
        entry.spritesResolved = false;
        Resolve(entry);
    }
}

const std::vector<std::string>& AnimationSystem::PrepareSprites(const AnimatorController& controller)
{
    static const std::vector<std::string> kNone;
    auto it = controllers.find(controller.Name());
    // A controller built elsewhere can share a cached one's name, so the pointer is compared too
    // and only the cached object is resolved.
    if (it == controllers.end() || it->second.controller.get() != &controller)
    {
        return kNone;
    }
    Resolve(it->second);
    return it->second.missingSprites;
}

void AnimationSystem::Resolve(Entry& entry)
{
    if (!entry.controller || entry.spritesResolved)
    {
        return;
    }
    const SpriteLibrary* library = engine.GetSystem<SpriteLibrary>();
    if (!spriteLookup && library == nullptr)
    {
        return; // no sprites to be had yet; the first animator to start after they exist resolves them
    }
    std::vector<std::string> missing;
    entry.controller->ResolveSprites(
        [&](const std::string& spriteName) -> const Sprite*
        {
            // A custom lookup wins over the library, but the library, if there is one, still
            // supplies the placeholder for a name the lookup misses.
            const Sprite* found = spriteLookup ? spriteLookup(spriteName) : library->Find(spriteName);
            if (found == nullptr)
            {
                missing.push_back(spriteName);
                return library != nullptr ? &library->Placeholder() : nullptr;
            }
            return found;
        });
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    if (!missing.empty())
    {
        std::string list;
        for (const std::string& m : missing)
        {
            list += (list.empty() ? "" : ", ") + m;
        }
        Log::Error("anim", "anim/" + entry.controller->Name() + ".json: no sprites named " + list);
    }
    entry.missingSprites = std::move(missing);
    entry.spritesResolved = true;
}

void AnimationSystem::Add(Animator& animator)
{
    // Adding the same animator again changes nothing; a second entry would step it twice a frame.
    if (std::find(animators.begin(), animators.end(), &animator) == animators.end())
    {
        animators.push_back(&animator);
    }
}

void AnimationSystem::Remove(Animator& animator)
{
    // The slot is nulled and not erased because Remove can run from an event inside Animate's
    // loop, where erasing would shift later animators down and make the loop skip one.
    auto it = std::find(animators.begin(), animators.end(), &animator);
    if (it != animators.end())
    {
        *it = nullptr;
        hasHoles = true;
    }
}

} // namespace engine
