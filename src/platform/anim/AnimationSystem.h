// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Result.h"
#include "platform/render/Sprite.h"
#include "platform/scene/EngineSystem.h"

namespace engine
{

class Animator;
class Engine;

/// Frame phase 6: advances every enabled animator on an active object, normal ones by game time and
/// unscaled ones by real time, in the order they were created, and fires their events. Owns the
/// controllers, loaded once by name from data/anim/<name>.json and shared by every animator that names them.
class AnimationSystem final : public EngineSystem
{
public:
    using SpriteLookup = std::function<const Sprite*(const std::string& name)>;

    explicit AnimationSystem(Engine& owner);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;
    ~AnimationSystem() override;

    /// Adds the system to the engine (once) and returns it.
    static AnimationSystem& Install(Engine& engine);

    void Animate(double gameDt, double realDt) override;

    /// The controller data/anim/<name>.json, loaded at the first request and kept. A failed load is kept
    /// too, so the same error comes back without reading the file again. A name that would leave the data
    /// folder is refused.
    [[nodiscard]] Result<std::shared_ptr<const AnimatorController>> GetController(const std::string& name);

    /// How sprite names in controllers become sprites. Without one, the engine's SpriteLibrary is used
    /// (a missing name draws the library's placeholder). Controllers resolve again after this call.
    void SetSpriteLookup(SpriteLookup lookup);
    /// Resolves the sprite keys of a cached controller once a sprite source exists (animators call this
    /// when they start). Returns the names no sprite answered, each logged once per controller.
    const std::vector<std::string>& PrepareSprites(const AnimatorController& controller);

    // Animators enter and leave the list themselves.
    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    struct Entry
    {
        std::shared_ptr<AnimatorController> controller;
        std::optional<Error> error;
        bool spritesResolved = false;
        std::vector<std::string> missingSprites;
    };

    void Resolve(Entry& entry);

    Engine& engine;
    std::map<std::string, Entry, std::less<>> controllers;
    SpriteLookup spriteLookup;
    std::vector<Animator*> animators;
    bool hasHoles = false;
};

} // namespace engine
