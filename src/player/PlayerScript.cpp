// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/PlayerScript.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "hazards/ShockwaveScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "platform/scene/Transform.h"
#include "player/IHighlightable.h"
#include "player/InputScript.h"
#include "player/TouchInput.h"
#include "services/ManagerScript.h"
#include "shift/RotationScript.h"

// Design notes
//
// Movement is full speed or nothing: the input direction is cut by a per-component dead zone and then
// normalised, so a diagonal runs at moveSpeed and a slightly off-axis stick runs straight. Nothing brakes
// the player in code: with no direction held the physics step leaves the velocity alone and the body's
// linear damping stops it, which is why the template's damping is high.
//
// The dash is one routine whose phases are movementMode values read by the physics step. A chained super
// dash stops the first routine during its glide and starts its own, so the first routine's recovery never
// runs and there is exactly one owner of movementMode at any time.
//
// The touch joystick reads this player's own touch map rather than the input layer's positions, so it
// works in scenes without an input layer and its start point is the one the touch map reports for the
// touch it is reading.

namespace game
{
namespace
{
// Turns input into velocity in two stages and runs the player's other actions on the same state.
// Update reads the touch map or the input layer and leaves a direction in moveDir; FixedUpdate
// combines it with movementMode and dashDir to set the body's velocity. The Dash routine steps
// movementMode through its phases on timed waits, while a repeating TargetUpdate picks what
// InputConfirm will act on. Start must run first, since it finds the sibling components, builds
// the hand sprite tables and creates the touch map.
constexpr std::string_view kLogTag = "player";
/// Below this squared length a direction counts as zero.
constexpr float kZeroSqr = 1e-10f;
/// Normalising needs at least this length.
constexpr float kMinLength = 0.00001f;
/// The drone stops when it is this close (metres) and only turns for clear horizontal motion.
constexpr float kDroneGap = 0.3f;
constexpr float kTurnThreshold = 0.01f;

float DeadZone(float v)
{
    return v > -PlayerScript::kDeadZone && v < PlayerScript::kDeadZone ? 0.0f : v;
}
} // namespace

PlayerScript::PlayerScript() = default;

PlayerScript::~PlayerScript() = default;

void PlayerScript::Describe(engine::Fields& f)
{
    f("spriteTransform", spriteTransform)("junkSpriteArray", junkSpriteArray);
    f("backhandSpriteArray", backhandSpriteArray)("fronthandSpriteArray", fronthandSpriteArray);
    f("hand", hand)("handSprite", handSprite)("inputsBlocked", inputsBlocked)("mask", mask);
    f("rotationScript", rotationScript)("bodyparts", bodyparts)("whiteMaterial", whiteMaterial);
    f("dashing", dashing)("superDash", superDash)("dustAnimator", dustAnimator)("dustObject", dustObject);
    f("shock", shock)("dashDir", dashDir)("droneRb", droneRb)("droneTransform", droneTransform);
    f("droneHolo", droneHolo)("footstep", footstep)("superdashClips", superdashClips);
    f("tutorialClips", tutorialClips)("eatClip", eatClip)("dashClips", dashClips)("moveSpeed", moveSpeed);
    f("chargeEase", chargeEase)("moveDrag", moveDrag)("inMenu", inMenu)("inCutscene", inCutscene);
    f("movementMode", movementMode)("oldSlot", oldSlot)("array", array);
}

void PlayerScript::Awake()
{
    // The touch map is built in Start; its description is parsed while the scene loads instead.
    TouchInput::Preload();
}

void PlayerScript::Start()
{
    // Eating is hidden in the scenes that keep the standard speed.
    babeczkiState = moveSpeed == 8.0f ? 1 : 0;
    // Must be read while the part is not white: MaterialSwapper later puts this one material back
    // on every body part.
    if (!bodyparts.empty() && bodyparts[0])
    {
        spriteMaterial = bodyparts[0]->material;
    }
    hand = {0, 0};
    array = {0, 1};
    // Front is entry 0 and back entry 1, the same numbering as handSprite and the values in array.
    handspriteArray = {fronthandSpriteArray, backhandSpriteArray};

    if (auto* body = GetComponent<engine::Rigidbody2D>())
    {
        rb = body;
    }
    if (auto* anim = GetComponent<engine::Animator>())
    {
        animator = anim;
    }
    if (auto* circle = GetComponent<engine::CircleCollider2D>())
    {
        playerHitbox = circle;
    }

    InvokeRepeating(&PlayerScript::TargetUpdate, kTargetPeriod, kTargetPeriod);

    if (engine::InputSystem* system = GetEngine().GetSystem<engine::InputSystem>())
    {
        auto made = TouchInput::Create(*system);
        if (made)
        {
            touchActions = std::move(made.Value());
            touchActions->Player().Enable();
        }
        else
        {
            engine::Log::Error(kLogTag, "PlayerScript on '" + gameObject().Path() +
                                            "': the touch map cannot be built: " + made.GetError().Message());
        }
    }
}

void PlayerScript::OnDestroy()
{
    if (touchActions != nullptr)
    {
        if (!touchActions->IsDisposed())
        {
            touchActions->Player().Disable();
        }
        touchActions->Dispose();
        touchActions.reset();
    }
}

// --- Frame: input to direction ---------------------------------------------------------------------------

engine::Vec2 PlayerScript::RawDirection()
{
    if (touchActions != nullptr && !touchActions->IsDisposed())
    {
        TouchInput::PlayerActions touch = touchActions->Player();
        if (touch.PrimaryTouch().ReadFloat() > 0.5f)
        {
            // The start point is latched once per touch. The flag falls only when a call finds no
            // touch, so the next touch gets its own origin.
            if (!isJoystickActive)
            {
                isJoystickActive = true;
                joystickStartPos = touch.TouchStart().ReadVector();
            }
            engine::Vec2 drag = touch.TouchPos().ReadVector() - joystickStartPos;
            // Screen positions grow downwards, the world upwards: a drag up the screen runs up the room.
            drag.y = -drag.y;
            if (drag.Length() <= kJoystickDeadRadius)
            {
                return {};
            }
            // A 50-unit drag gives length 0.5, and anything past 100 is cut to 1. Update
            // normalises the result, so only the dead zone sees the length: a drag of (50, 3)
            // gives (0.5, 0.03), and the small y is dropped.
            engine::Vec2 stick = drag / kJoystickRange;
            return stick.Length() > 1.0f ? stick.Normalized() : stick;
        }
    }
    isJoystickActive = false;
    InputScript* layer = InputScript::instance.Get();
    return layer != nullptr ? layer->moveInput : engine::Vec2{};
}

void PlayerScript::Update()
{
    if (inMenu || inCutscene)
    {
        return;
    }
    if (inputsBlocked)
    {
        moveDirNew = {};
    }
    else
    {
        engine::Vec2 raw = RawDirection();
        raw = {DeadZone(raw.x), DeadZone(raw.y)};
        float length = raw.Length();
        moveDirNew = length > kMinLength ? raw / length : engine::Vec2{};

        if (moveDirNew.SqrLength() >= kZeroSqr)
        {
            // True in free movement, wind-up and recovery, so a dash can still be aimed during its
            // wind-up. Burst (2) and glide (-2) keep dashDir fixed, while secondaryDashDir goes on
            // following the input so that a chained super dash can leave in a new direction.
            if (movementMode <= 1 && movementMode != -2)
            {
                dashDir = moveDirNew;
            }
            secondaryDashDir = moveDirNew;
        }

        InputScript* layer = InputScript::instance.Get();
        if (layer != nullptr && layer->secondaryKey)
        {
            // Dash sets superDash to 3 for the glide of a first super dash and to 4 for a chained
            // one, so a press in the second glide does not chain again.
            if (movementMode == -2 && superDash == 3)
            {
                StopRoutine(currentDash);
                currentDash = StartRoutine(Dash(4));
            }
            else if (movementMode == 0)
            {
                currentDash = StartRoutine(Dash(3));
            }
            else if (babeczkiState == 1 && moveDirNew.SqrLength() < kZeroSqr)
            {
                // Reached only when movementMode is not 0, because the branch above takes every
                // free press. State 2 then refuses a new start until EatCooldown sets 1 again.
                StopRoutine(babeczkiRoutine);
                babeczkiState = 2;
                // Taking the zero direction at once skips the smoothing. Outside burst and glide,
                // FixedUpdate then takes its standing path, which returns before the EatEnder call
                // that would cut the new sound.
                moveDir = moveDirNew;
                if (animator)
                {
                    animator->SetTrigger("isEating");
                }
                EatEnder();
                eatSource = Play(eatClip);
                babeczkiRoutine = StartRoutine(EatCooldown());
            }
        }
    }

    engine::Vec2 gap = moveDirNew - moveDir;
    if (moveDrag && gap.SqrLength() >= kZeroSqr)
    {
        // With chargeEase 0.5 the step is 20 per second: at 60 frames per second each axis moves
        // about 0.33, so going from 0 to 1 takes about three frames.
        float step = (10.0f / chargeEase) * static_cast<float>(GetEngine().time.deltaTime);
        moveDir = {engine::MoveTowards(moveDir.x, moveDirNew.x, step),
                   engine::MoveTowards(moveDir.y, moveDirNew.y, step)};
    }
    else
    {
        moveDir = moveDirNew;
    }
}

// --- Physics step ----------------------------------------------------------------------------------------

engine::Vec2 PlayerScript::BodyPosition() const
{
    if (rb)
    {
        return rb->GetPosition();
    }
    engine::Vec3 p = transform().GetPosition();
    return {p.x, p.y};
}

void PlayerScript::FixedUpdate()
{
    if (droneRb)
    {
        engine::Vec2 gap = BodyPosition() - droneRb->GetPosition();
        float distance = gap.Length();
        bool droneDown = rotationScript && rotationScript->droneState == 1;
        if (distance > kDroneGap && !droneDown)
        {
            // The farther behind, the faster it catches up.
            droneRb->SetVelocity(gap * moveSpeed);
            if (droneTransform)
            {
                engine::Transform& t = droneTransform->transform();
                float facing = t.GetLocalScale().x;
                // The distance is above 0.3 here, so the division cannot be by zero. Scale 1 faces
                // left and -1 faces right; a scale that is neither is never flipped.
                float ux = gap.x / distance;
                if (ux >= kTurnThreshold && facing == 1.0f)
                {
                    t.SetLocalScale({-1.0f, 1.0f, 1.0f});
                }
                else if (ux <= -kTurnThreshold && facing == -1.0f)
                {
                    t.SetLocalScale({1.0f, 1.0f, 1.0f});
                }
            }
        }
        else
        {
            droneRb->SetVelocity({});
        }
    }

    if (movementMode == -2)
    {
        if (rb)
        {
            rb->SetVelocity(dashDir * 2.0f);
        }
    }
    else if (movementMode == 2)
    {
        // Steering bends the burst: dashDir (1, 0) with moveDir (0, 1) runs at 45 degrees. The sum
        // is normalised, so the speed stays at three times moveSpeed, 24 for 8. Holding straight
        // back cancels the sum and stops the body.
        engine::Vec2 sum = dashDir + moveDir;
        float length = sum.Length();
        if (rb)
        {
            rb->SetVelocity(length > kMinLength ? sum / length * (moveSpeed * 3.0f) : engine::Vec2{});
        }
    }
    else
    {
        if (moveDir.SqrLength() < kZeroSqr)
        {
            // Standing: the body's damping brings it to rest.
            if (animator)
            {
                animator->SetBool("runnin", false);
            }
            // Returns before the lines at the end, so standing neither starts the rotation nor
            // cuts the eating sound.
            return;
        }
        if (rb)
        {
            rb->SetVelocity(moveDir * moveSpeed);
        }
        // array[0] doubles as the facing: 0 while the sprite faces left, 1 while it faces right.
        // Turnaround swaps it, so each branch fires once per change of direction.
        if (moveDir.x >= kTurnThreshold && array[0] == 0)
        {
            Turnaround(-1.0f);
        }
        else if (moveDir.x <= -kTurnThreshold && array[0] == 1)
        {
            Turnaround(1.0f);
        }
    }

    // Happens on the first moving or dashing step that finds dashCount at 5; gameBegan keeps it to
    // one start. The routine is started on the director, not on the player.
    if (!gameBegan && rotationScript && rotationScript->dashCount == 5)
    {
        gameBegan = true;
        rotationScript->StartRoutine(rotationScript->Rotation());
    }
    if (animator)
    {
        animator->SetBool("runnin", true);
    }
    EatEnder();
}

// --- Dash --------------------------------------------------------------------------------------------------

void PlayerScript::SetHitboxRadius(float radius)
{
    if (playerHitbox)
    {
        playerHitbox->SetRadius(radius);
    }
}

// Type 3 starts from free movement, type 4 is the chained dash. A plain dash takes about 0.05 +
// 0.1 + 0.1 + 0.25 + 0.1 = 0.6 s until movement is free; a super dash leaves out the last 0.1, and
// a chained one the wind-up too.
engine::Routine PlayerScript::Dash(int dashType)
{
    dashing = true;
    EatEnder();
    if (dashType == 3)
    {
        RotationScript* director = rotationScript.Get();
        // While the director's count is below 5 and the game has not begun, each dash reports
        // itself through DashCounter. The clip is chosen by the count before that call; a count
        // with no clip is silent but still reported.
        if (!gameBegan && director != nullptr && director->dashCount < 5)
        {
            int count = director->dashCount;
            if (count >= 0 && static_cast<std::size_t>(count) < tutorialClips.size())
            {
                Play(tutorialClips[static_cast<std::size_t>(count)]);
            }
            director->DashCounter();
        }
        else if (superDash == 0)
        {
            PlayRandom(dashClips);
        }
        movementMode = 1;
        co_await engine::Wait{0.05};
    }

    // Burst.
    if (superDash != 0)
    {
        PlayRandom(superdashClips);
        superDash = 2;
        StartRoutine(MaterialSwapper());
        moveSpeed = 14.0f;
        SetHitboxRadius(1.0f);
        // The last input direction replaces the one held through the glide, which lets a chained
        // dash turn.
        dashDir = secondaryDashDir;
        // Type 3 picks shock[0] and type 4 picks shock[1]; a missing entry only drops the wave.
        std::size_t wave = static_cast<std::size_t>(dashType - 3);
        if (wave < shock.size() && shock[wave])
        {
            shock[wave]->Emit(transform().GetPosition(), true, dashDir);
        }
        if (dustObject && spriteTransform)
        {
            dustObject->transform().SetLocalScale(spriteTransform->transform().GetLocalScale());
        }
    }
    if (dustObject)
    {
        engine::Vec3 at = transform().GetPosition();
        dustObject->transform().SetPosition(at);
        dustObject->SetActive(true);
    }
    if (dustAnimator)
    {
        dustAnimator->SetTrigger("dust");
    }
    movementMode = 2;
    if (animator)
    {
        animator->SetTrigger("isDashin");
    }
    // A fresh fixture makes colliders that already touch the player report a new contact.
    if (playerHitbox)
    {
        playerHitbox->SetEnabled(false);
        playerHitbox->SetEnabled(true);
    }
    co_await engine::Wait{0.1};

    // Glide.
    if (superDash != 0)
    {
        superDash = dashType;
        StartRoutine(MaterialSwapper());
        moveSpeed = 12.0f;
        SetHitboxRadius(0.1f);
    }
    movementMode = -2;
    co_await engine::Wait{0.1};

    // Recovery.
    movementMode = -1;
    dashing = false;
    co_await engine::Wait{0.25};
    // Goes back to armed, so the next dash is a super dash again, and control returns 0.1 s sooner
    // than after a plain dash.
    if (superDash != 0)
    {
        superDash = 1;
        movementMode = 0;
        co_return;
    }
    co_await engine::Wait{0.1};
    movementMode = 0;
}

// --- Target and confirm ------------------------------------------------------------------------------------

void PlayerScript::TargetUpdate()
{
    auto* physics = GetEngine().GetSystem<engine::PhysicsWorld>();
    target = physics != nullptr ? physics->OverlapCircle(BodyPosition(), kReach, mask) : nullptr;
    if (target == oldTarget)
    {
        return;
    }
    // Must come before targetScript changes, because TargetHighlightable still answers for the old
    // target here.
    if (oldTarget)
    {
        if (IHighlightable* old = TargetHighlightable())
        {
            old->Highlight(false);
        }
    }
    if (target)
    {
        // Reset first, so a collider with no highlightable component leaves nothing to confirm.
        // With no target at all the script is kept, which is why InputConfirm tests target as
        // well.
        targetScript.Reset();
        for (const auto& c : target->gameObject().Components())
        {
            if (dynamic_cast<IHighlightable*>(c.get()) != nullptr && !c->EngineState().destroyed)
            {
                targetScript = c.get();
                break;
            }
        }
        if (IHighlightable* now = TargetHighlightable())
        {
            now->Highlight(true);
        }
    }
    oldTarget = target;
}

IHighlightable* PlayerScript::TargetHighlightable() const
{
    return dynamic_cast<IHighlightable*>(targetScript.Get());
}

void PlayerScript::InputConfirm()
{
    if (!target || inputsBlocked)
    {
        return;
    }
    if (IHighlightable* h = TargetHighlightable())
    {
        h->Interaction();
    }
}

// --- Hands -------------------------------------------------------------------------------------------------

void PlayerScript::ShowSlot(int slot)
{
    // Goes from slot to renderer to sprite: facing right, array is {1, 0}, so slot 0 is drawn by
    // the back-hand renderer with back-hand sprites. A code outside the list leaves the old sprite
    // showing.
    int renderer = array[static_cast<std::size_t>(slot)];
    const auto& sprites = handspriteArray[static_cast<std::size_t>(renderer)];
    const auto& shown = handSprite[static_cast<std::size_t>(renderer)];
    int code = hand[static_cast<std::size_t>(slot)];
    if (shown && code >= 0 && static_cast<std::size_t>(code) < sprites.size())
    {
        shown->sprite = sprites[static_cast<std::size_t>(code)];
    }
}

void PlayerScript::JunkPickup(int food)
{
    // oldSlot is a content field too; a value outside the two slots must not write past them.
    if (oldSlot < 0 || oldSlot > 1)
    {
        oldSlot = 0;
    }
    hand[static_cast<std::size_t>(oldSlot)] = food;
    ShowSlot(oldSlot);
    // The slots go 0, 1, 0, so with no deposit in between a third pick-up replaces the first part.
    oldSlot = oldSlot + 1 > 1 ? 0 : oldSlot + 1;
    StartRoutine(MaterialSwapper());
}

void PlayerScript::JunkDeposit(int slot)
{
    if (slot < 0 || slot > 1)
    {
        return;
    }
    hand[static_cast<std::size_t>(slot)] = kEmptyHand;
    ShowSlot(slot);
    // The emptied slot is next in line, so the next pick-up does not overwrite the part in the
    // other hand.
    oldSlot = slot;
}

void PlayerScript::ArraySwapper()
{
    std::swap(array[0], array[1]);
}

void PlayerScript::Turnaround(float scale)
{
    if (spriteTransform)
    {
        spriteTransform->transform().SetLocalScale({scale, 1.0f, 1.0f});
    }
    // Swapped before the two draws, because ShowSlot looks up the renderer through array. Both
    // slots are redrawn since each part changes renderer.
    ArraySwapper();
    ShowSlot(0);
    ShowSlot(1);
}

// --- Eating, sounds, flash, hits ---------------------------------------------------------------------------

engine::Routine PlayerScript::EatCooldown()
{
    co_await engine::Wait{0.7};
    babeczkiState = 1;
}

void PlayerScript::PostEat()
{
    StartRoutine(EnergyBoost());
}

engine::Routine PlayerScript::EnergyBoost()
{
    // Added and taken off rather than saved and restored, so overlapping boosts cancel out: 8, 9,
    // 10, 9, 8. They can overlap, as eating is ready again after 0.7 s while a boost lasts 2 s.
    moveSpeed += 1.0f;
    co_await engine::Wait{2.0};
    moveSpeed -= 1.0f;
}

void PlayerScript::EatEnder()
{
    if (engine::AudioSource* source = eatSource.Get())
    {
        // Destroys the whole object carrying the source, so eatSource must refer only to a source
        // whose object exists for that one sound.
        GetEngine().Destroy(source->gameObject());
    }
    eatSource.Reset();
}

engine::AudioSource* PlayerScript::Play(const engine::AudioClipRef& clip)
{
    ManagerScript* manager = ManagerScript::instance;
    if (manager == nullptr || !clip)
    {
        return nullptr;
    }
    return manager->PlayShortSound(clip, false);
}

void PlayerScript::PlayRandom(const std::vector<engine::AudioClipRef>& clips)
{
    if (clips.empty())
    {
        return;
    }
    int pick = GetEngine().random.Range(0, static_cast<int>(clips.size()));
    Play(clips[static_cast<std::size_t>(pick)]);
}

void PlayerScript::FootstepsAudio()
{
    PlayRandom(footstep);
}

void PlayerScript::OnTriggerEnter2D(engine::Collider2D& other)
{
    if (other.gameObject().CompareTag("Deadly"))
    {
        // The name is recorded before Gameover, so it is already there when the director handles
        // the hit.
        engine::RunEvents::SetHitReporter(GetEngine(), other.gameObject().name);
        Gameover();
    }
}

void PlayerScript::Gameover()
{
    if (rotationScript)
    {
        rotationScript->Gameover(transform(), true, 1);
    }
}

engine::Routine PlayerScript::MaterialSwapper()
{
    // Entry 0 stands for the whole body. A call during a flash only waits and leaves the restore
    // to the call that started it, so the flash is not prolonged.
    bool alreadyWhite = !bodyparts.empty() && bodyparts[0] && bodyparts[0]->material == whiteMaterial;
    if (alreadyWhite)
    {
        co_await engine::Wait{0.1};
        co_return;
    }
    for (const auto& part : bodyparts)
    {
        if (part)
        {
            part->material = whiteMaterial;
        }
    }
    co_await engine::Wait{0.1};
    for (const auto& part : bodyparts)
    {
        if (part)
        {
            part->material = spriteMaterial;
        }
    }
}

} // namespace game
