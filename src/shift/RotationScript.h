// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "shift/PartCodes.h"

namespace engine
{
class Animator;
class Preferences;
class GameObject;
class SpriteRenderer;
class TextLabel;
class Transform;
} // namespace engine

namespace game
{

class BigStrigaScript;
class CameraScript;
class ElectroWipeScript;
class EngineScript;
class GhostAiScript;
class PlayerScript;
class UpscaleAnimatorScript;

/// The level director: runs the shift. It breaks working generators on a fixed rhythm, chooses the parts
/// each defect asks for and the time it gives, counts repairs towards the goal, brings out the haunting
/// enemies, runs the player's drone and the dash tutorial, and ends the level with victory or game over.
///
/// Game over and victory freeze the game (time scale 0) and hand the level to the cinematic overlay. While
/// the drone-hit overlay plays, a haunting intro, a generator expiry or the goal-reaching repair is held
/// back and replayed by AntiDronebug() once the overlay releases the game.
class RotationScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void Start() override;

    /// Starts one more rotation routine (bound in the scene; the player starts one at its first move).
    void GameStarter();
    /// The player made a dash while the tutorial runs.
    void DashCounter();
    /// Breaks one working generator.
    void DefectCreator();
    /// A repaired generator reports back, 2 s after its last part went in.
    void RepairFinished(EngineScript& customer);
    /// Brings out the first haunting enemy (with its intro on the first attempt of a level that has one).
    void GhostIntro();
    /// A generator received its last wanted part; xFlip is its facing (-1 or 1).
    void ScoreUpdate(engine::Transform& gen, engine::Animator* genAnim, int xFlip);
    /// dead false: the generator at location ran out of time. dead true: the player was hit.
    void Gameover(engine::Transform& location, bool dead, int xFlip);
    /// Replays the event held back during the drone-hit overlay (the overlay clears droneHit first).
    void AntiDronebug();

    /// The rotation: the first haunting enemy (unless calm), then a defect attempt every 3 s.
    engine::Routine Rotation();
    /// The drone's destruction and return after a hit it took for the player.
    engine::Routine DroneRoutine();

    /// Number of generators broken now.
    int BrokenCount() const;

    // --- Fields, in content order -----------------------------------------------------------------------
    engine::Ref<engine::SpriteRenderer> blackout;
    std::vector<engine::Ref<EngineScript>> goodEngines;
    std::vector<int> junkPool;
    std::vector<int> junkPoolOverride;
    engine::Ref<engine::TextLabel> scoreText;
    engine::Ref<engine::TextLabel> capText;
    std::vector<engine::Ref<GhostAiScript>> boss;
    engine::Ref<PlayerScript> playerScript;
    engine::Ref<UpscaleAnimatorScript> upscaleAniScript;
    engine::Ref<CameraScript> camScript;
    engine::Ref<engine::GameObject> waveSprite;
    int droneState = 0;
    engine::Ref<engine::Animator> droneAnimator;
    std::vector<engine::AudioClipRef> dmgAudio;
    engine::AudioClipRef droneRepairAudio;
    engine::AudioClipRef victoryClip;
    engine::AudioClipRef electroWipeClip;
    engine::AudioClipRef droneDeathClip;
    engine::Ref<BigStrigaScript> bigStriga;
    engine::Ref<engine::GameObject> dashTutorial;
    engine::Ref<engine::TextLabel> dashText;
    int dashCount = 5;
    engine::Ref<ElectroWipeScript> electroWipe;
    int repairGoal = 8;
    int doubleAfter = 0;
    int twoGenAfter = 0;
    int threeGenAfter = 0;
    float baseTime = 40.0f;
    bool hasIntro = false;
    bool calmLevel = true;
    int defectCap = 1;
    bool soloHaunt = false;
    int repairCount = 0;
    int defectCount = 0;
    std::array<int, 2> randomDefect{kNoPart, kNoPart};
    bool gameEnded = false;
    int totalEngines = 0;
    float difficulty = 0.0f;
    int delayState = 0;
    engine::Ref<engine::GameObject> locationDelay;
    bool deadDelay = false;
    engine::Ref<engine::GameObject> mcontrols;
    int xFlipDelay = 1;
    engine::Ref<engine::Animator> aniDelay;

private:
    /// What the headless runner reports (nothing happens without a RunEvents system).
    void Report(const char* event, std::string detail = {}) const;
    void Decide(const char* outcome) const;
    int RandomizedWant();
    void DuplicateRemover();
    void UpdateDashText();
    float RepairTime() const;
    bool OverlayHoldsDroneHit() const;
    void Freeze();

    /// Set once the first haunting enemy has been brought out.
    bool hauntBegun = false;
    /// The preferences store: the manager's, or the engine's when the level runs without a manager.
    engine::Preferences* Store() const;
};

} // namespace game
