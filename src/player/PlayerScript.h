// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"
#include "shift/PartCodes.h"

namespace engine
{
class Animator;
class AudioSource;
class CircleCollider2D;
class Collider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
} // namespace engine

namespace game
{

class IHighlightable;
class RotationScript;
class ShockwaveScript;
class TouchInput;

/// The player: turns the input layer's direction and the touch joystick into movement, runs the dash and
/// the super dash, keeps the companion drone at its side, looks for an operable target within reach every
/// 0.05 s and forwards the confirm to it, shows the two carried parts in its hands, runs the hidden eating
/// action with its speed boost, flashes white, plays footsteps and reports lethal contacts to the level
/// director.
///
/// Movement phases (movementMode): 0 free, 1 wind-up, 2 burst, -2 glide, -1 recovery; any other value set
/// in a scene moves like free but never dashes. Super-dash states (superDash): 0 none, 1 armed, 2 striking
/// (the burst), 3 glide after a first super dash (Secondary chains a second), 4 glide after the chained
/// one. Eating (babeczkiState): 0 disabled for the scene, 1 ready, 2 eating.
///
/// Content: the object holds a Rigidbody2D (its linear damping alone stops the player), a CircleCollider2D
/// and an Animator with trigger "isEating", trigger "isDashin" and bool "runnin"; the running clip calls
/// FootstepsAudio and the eating clip's end calls PostEat. The dust effect's animator has trigger "dust".
/// The drone's body and transform must be wired in every level scene.
class PlayerScript final : public engine::Component
{
public:
    /// The target query's period and first delay, seconds of game time.
    static constexpr double kTargetPeriod = 0.05;
    /// Radius of the target query around the body, metres.
    static constexpr float kReach = 1.0f;
    /// Input components inside (-kDeadZone, kDeadZone) count as zero.
    static constexpr float kDeadZone = 0.08f;
    /// A touch drag shorter than this (screen units) gives no movement; a drag of kJoystickRange reaches
    /// full deflection.
    static constexpr float kJoystickDeadRadius = 10.0f;
    static constexpr float kJoystickRange = 100.0f;

    PlayerScript();
    ~PlayerScript() override;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnDestroy() override;

    /// Confirm outside menus, cutscenes and intros: interacts with the current target.
    void InputConfirm();
    /// Puts part code food into the next hand slot (slots fill alternately).
    void JunkPickup(int food);
    /// Empties hand slot 0 or 1; the next pick-up refills it.
    void JunkDeposit(int slot);
    /// The player was hit: the director decides whether it counts.
    void Gameover();
    /// Flashes the body white for 0.1 s (does nothing new while a flash runs). The caller starts it.
    engine::Routine MaterialSwapper();
    /// Finds the operable collider within reach and moves the highlight to it (every 0.05 s).
    void TargetUpdate();
    /// Exchanges which hand renderer draws which slot.
    void ArraySwapper();
    /// Faces the sprite to scale (+1 or -1), so each part stays in the same hand of the character.
    void Turnaround(float scale);
    /// Cuts the eating sound if it still plays.
    void EatEnder();
    /// Animation event at the end of the eating clip: starts the speed boost.
    void PostEat();
    /// Animation event of the running clip: one random footstep.
    void FootstepsAudio();

    /// The highlightable of the current target, or null.
    IHighlightable* TargetHighlightable() const;

    // --- Fields, in content order -----------------------------------------------------------------------
    /// The sprite object; its local scale x (+1 or -1) is the facing flip.
    engine::Ref<engine::GameObject> spriteTransform;
    /// One sprite per part code, for the generators' request bubbles.
    std::vector<engine::SpriteRef> junkSpriteArray;
    /// The back and front hand holding each part code; entry 0 is the empty hand.
    std::vector<engine::SpriteRef> backhandSpriteArray;
    std::vector<engine::SpriteRef> fronthandSpriteArray;
    /// Built at start: {front, back}.
    std::array<std::vector<engine::SpriteRef>, 2> handspriteArray;
    /// Part code in each hand slot; kEmptyHand is empty.
    std::array<int, 2> hand{kEmptyHand, kEmptyHand};
    /// Front (0) and back (1) hand renderers.
    std::array<engine::Ref<engine::SpriteRenderer>, 2> handSprite;
    bool inputsBlocked = true;
    /// Layers searched for targets; must leave out the player's own layer.
    engine::LayerMask mask;
    engine::Ref<RotationScript> rotationScript;
    /// Renderers that flash white; entry 0's material is the normal one.
    std::vector<engine::Ref<engine::SpriteRenderer>> bodyparts;
    engine::MaterialKind whiteMaterial = engine::MaterialKind::WhiteFlash;
    /// From the start of a dash until its recovery begins.
    bool dashing = false;
    int superDash = 0;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::Animator> animator;
    engine::MaterialKind spriteMaterial = engine::MaterialKind::Default;
    engine::Ref<engine::Animator> dustAnimator;
    engine::Ref<engine::GameObject> dustObject;
    /// Entry 0 is emitted by a first super dash, entry 1 by a chained one.
    std::vector<engine::Ref<ShockwaveScript>> shock;
    engine::Vec2 dashDir{-1.0f, 0.0f};
    engine::Ref<engine::Rigidbody2D> droneRb;
    /// The drone; its local scale x is its facing.
    engine::Ref<engine::GameObject> droneTransform;
    engine::Ref<engine::Animator> droneHolo;
    std::vector<engine::AudioClipRef> footstep;
    std::vector<engine::AudioClipRef> superdashClips;
    /// Indexed by the director's dash count (1 to 4 are used).
    std::vector<engine::AudioClipRef> tutorialClips;
    engine::AudioClipRef eatClip;
    std::vector<engine::AudioClipRef> dashClips;
    engine::Ref<engine::AudioSource> eatSource;
    /// Metres per second.
    float moveSpeed = 8.0f;
    /// Smoothing time constant: the applied direction moves 10 / chargeEase per second.
    float chargeEase = 0.5f;
    bool moveDrag = false;
    bool inMenu = false;
    bool inCutscene = false;
    int movementMode = 0;
    /// Applied direction (after smoothing) and this frame's input direction (unit length or zero).
    engine::Vec2 moveDir;
    engine::Vec2 moveDirNew;
    engine::Ref<engine::Collider2D> target;
    engine::Ref<engine::Collider2D> oldTarget;
    /// The IHighlightable component of the last non-empty target.
    engine::Ref<engine::Component> targetScript;
    /// The hand slot the next pick-up fills.
    int oldSlot = 0;
    /// For each hand slot, the renderer (0 front, 1 back) that shows it.
    std::array<int, 2> array{0, 1};
    /// This player has started the director's rotation.
    bool gameBegan = false;
    /// The last non-zero input direction.
    engine::Vec2 secondaryDashDir{-1.0f, 0.0f};
    engine::RoutineHandle currentDash;
    engine::Ref<engine::CircleCollider2D> playerHitbox;
    int babeczkiState = 0;
    engine::RoutineHandle babeczkiRoutine;
    /// This player's own touch map; null when the engine has no input system.
    std::unique_ptr<TouchInput> touchActions;
    /// Where the current touch began, screen units.
    engine::Vec2 joystickStartPos;
    bool isJoystickActive = false;

private:
    void ShowSlot(int slot);
    engine::Vec2 RawDirection();
    void SetHitboxRadius(float radius);
    void PlayRandom(const std::vector<engine::AudioClipRef>& clips);
    engine::AudioSource* Play(const engine::AudioClipRef& clip);
    engine::Vec2 BodyPosition() const;
    engine::Routine Dash(int dashType);
    engine::Routine EatCooldown();
    engine::Routine EnergyBoost();
};

} // namespace game
