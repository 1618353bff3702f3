// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
class Collider2D;
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace game
{

class IHighlightable;
class RotationScript;

/// The player: two hand slots with their hand sprites, the flags other components gate on (inputs
/// blocked, dashing, striking, menu and cutscene), the confirm that reaches the current target, the white
/// flash, and the report of lethal contacts to the level director.
class PlayerScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Confirm outside menus, cutscenes and intros: interacts with the current target.
    void InputConfirm();
    /// Puts part code food into the next hand slot (slots fill alternately).
    void JunkPickup(int food);
    /// Empties hand slot 0 or 1; the next pick-up refills it.
    void JunkDeposit(int slot);
    /// The player was hit: the director decides whether it counts.
    void Gameover();
    /// Flashes the body white for 0.1 s (does nothing new while a flash runs).
    engine::Routine MaterialSwapper();
    /// Exchanges which hand renderer draws which slot.
    void ArraySwapper();
    /// Faces the sprite to scale (+1 or -1), so each part stays in the same hand of the character.
    void Turnaround(float scale);

    /// The highlightable of the current target, or null.
    IHighlightable* TargetHighlightable() const;

    // --- Fields, in content order -----------------------------------------------------------------------
    engine::Ref<engine::GameObject> spriteTransform;
    std::vector<engine::SpriteRef> junkSpriteArray;
    std::vector<engine::SpriteRef> backhandSpriteArray;
    std::vector<engine::SpriteRef> fronthandSpriteArray;
    std::array<std::vector<engine::SpriteRef>, 2> handspriteArray;
    std::array<int, 2> hand{0, 0};
    std::array<engine::Ref<engine::SpriteRenderer>, 2> handSprite;
    bool inputsBlocked = true;
    engine::Ref<RotationScript> rotationScript;
    std::vector<engine::Ref<engine::SpriteRenderer>> bodyparts;
    engine::MaterialKind whiteMaterial = engine::MaterialKind::WhiteFlash;
    bool dashing = false;
    int superDash = 0;
    engine::MaterialKind spriteMaterial = engine::MaterialKind::Default;
    engine::Vec2 dashDir{-1.0f, 0.0f};
    engine::Ref<engine::Animator> droneHolo;
    bool inMenu = false;
    bool inCutscene = false;
    engine::Ref<engine::Collider2D> target;
    engine::Ref<engine::Collider2D> oldTarget;
    /// The IHighlightable component of the last non-empty target.
    engine::Ref<engine::Component> targetScript;
    int oldSlot = 0;
    std::array<int, 2> array{0, 1};

private:
    void ShowSlot(int slot);
};

} // namespace game
