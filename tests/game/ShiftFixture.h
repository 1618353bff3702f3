// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/GhostAiScript.h"
#include "hazards/BigStrigaScript.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Json.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/CameraScript.h"
#include "shift/EngineScript.h"
#include "shift/RotationScript.h"
#include "shift/UpscaleAnimatorScript.h"
#include "support/TestWorld.h"

namespace game::test
{

/// A haunting enemy that counts its spawns.
class CountingGhost final : public GhostAiScript
{
public:
    // Counts calls to Spawn, not ghosts alive, so a second spawn of the same ghost shows up as 2.
    int spawns = 0;
    void Spawn() override
    {
        // Counted first and then passed on, so the ghost still behaves as the real one does.
        ++spawns;
        GhostAiScript::Spawn();
    }
};

/// Every trigger the level's animators are sent, with no transition to consume them, so a test can see
/// which were set.
inline const char* kTriggers[] = {"break",  "repair",   "fixed",      "sparkA",    "sparkB",     "sparkC",
                                  "end",    "appear",   "death",      "start",     "introStart", "introEnd",
                                  "genFix", "genDeath", "droneDeath", "charaDeath"};

/// A level built in code as a scene would place it: manager with a long pool and a sound template, the
/// director with its labels and tutorial panel, generators with their bubbles, bar, countdown and sparks,
/// the player with hands and drone hologram, the drone, the overlay, the camera and the haunting enemies.
/// Fields are set before the first frame; Begin() runs it so every Start has happened.
class ShiftLevel
{
public:
    // Declared first because the three references below are bound to it. Members are destroyed in
    // reverse order, so the world also outlives them.
    TestWorld world;
    engine::Engine& engine = world.GetEngine();
    engine::PhysicsWorld& physics = world.Physics();
    engine::AnimationSystem& animation = world.Animation();
    // One parsed controller shared by the animators of the level. It must be set before the Build
    // functions run, since Animated() hands it out.
    std::shared_ptr<const engine::AnimatorController> controller;

    // These pointers refer to components and objects created in the world's engine. The fixture
    // does not delete them, and they are valid only as long as the world keeps them.
    ManagerScript* manager = nullptr;
    RotationScript* director = nullptr;
    PlayerScript* player = nullptr;
    UpscaleAnimatorScript* overlay = nullptr;
    CameraScript* camera = nullptr;
    engine::Animator* drone = nullptr;
    engine::Animator* holo = nullptr;
    engine::GameObject* controls = nullptr;
    engine::GameObject* soundTemplate = nullptr;
    // In order of creation, so gens[i] is the object "Generator i". Broken generators stay in this
    // list, unlike in the director's goodEngines.
    std::vector<EngineScript*> gens;
    // In the same order as the director's boss list, so ghosts[0] is the one that comes out alone.
    std::vector<CountingGhost*> ghosts;

    // The order of the steps matters. The controller comes first because the builders use it, and
    // the director comes after the player, overlay and camera it refers to. Ghosts and generators
    // come last, as they are entered into the director's lists. Nothing has started when the
    // constructor returns, so tests can still change fields.
    explicit ShiftLevel(int generators = 3, int ghostCount = 1)
    {
        auto parsed =
            engine::AnimatorController::Parse(engine::Json::parse(ControllerJson()), "test-level.json");
        // The parser's message is added only on failure, when there is an error to read.
        EXPECT_TRUE(parsed) << (parsed ? "" : parsed.GetError().Message());
        controller = parsed.Value();
        BuildManager();
        BuildPlayer();
        BuildOverlayAndCamera();
        BuildDirector();
        for (int i = 0; i < ghostCount; ++i)
        {
            engine::GameObject& g = engine.CreateObject("Ghost " + std::to_string(i));
            ghosts.push_back(&g.AddComponent<CountingGhost>());
            director->boss.emplace_back(ghosts.back());
            // Ghosts wait as inactive objects until the level brings them out.
            g.SetActive(false);
        }
        for (int i = 0; i < generators; ++i)
        {
            BuildGenerator(i);
        }
    }
    // Runs before the world is destroyed. Clears the global manager pointer so that it does not
    // outlive its manager, but only if it still points to this level's one: another level may have
    // taken it over in the meantime.
    ~ShiftLevel()
    {
        if (ManagerScript::instance == manager)
        {
            ManagerScript::instance = nullptr;
        }
    }
    // A copy would have pointers and references into the world of the level it was copied from.
    ShiftLevel(const ShiftLevel&) = delete;
    ShiftLevel& operator=(const ShiftLevel&) = delete;

    // Values that the level reads when it starts, such as "mode", have to be stored before
    // Begin().
    engine::Preferences& Prefs() { return world.Prefs(); }

    /// Runs the first frame, so every component has started.
    void Begin() { engine.RunFrames(1); }
    /// Runs frames covering seconds of real time at 60 frames per second.
    void Run(double seconds) { engine.RunSeconds(seconds); }

    /// A short clip in the world's sound library.
    engine::AudioClipRef Clip(const std::string& name) { return world.Clip(name, 0.01); }

    /// Names of the clips the long pool holds, oldest first.
    std::vector<std::string> LongSounds() const
    {
        std::vector<std::string> out;
        for (const auto& source : manager->audioLongArray)
        {
            // Sources that have not played anything have no clip and are left out, so an empty
            // result means that no long sound was played.
            if (source && source->GetClip())
            {
                out.push_back(source->GetClip().name);
            }
        }
        return out;
    }
    bool LongPlayed(const std::string& name) const
    {
        // LongSounds() returns a new vector each time. It is kept in a local because begin and end
        // must come from the same one.
        auto all = LongSounds();
        return std::find(all.begin(), all.end(), name) != all.end();
    }
    /// Number of one-shot copies now alive playing the named clip.
    int ShortCopies(const std::string& name) const
    {
        int n = 0;
        for (engine::GameObject* root : engine.Roots())
        {
            // The template is itself a root object named "Sound", so it is told apart by its
            // address. Objects already marked as destroyed can still be among the roots and are
            // not counted.
            if (root == soundTemplate || root->name != "Sound" || root->IsDestroyed())
            {
                continue;
            }
            if (auto* s = root->GetComponent<engine::AudioSource>();
                s != nullptr && s->GetClip().name == name)
            {
                ++n;
            }
        }
        return n;
    }

    // A null animator reads as not triggered. An EXPECT_FALSE on it therefore passes even if the
    // animator is missing.
    static bool Triggered(engine::Animator* a, const char* trigger)
    {
        return a != nullptr && a->IsTriggerSet(trigger);
    }
    // Resets the whole list of triggers, so a test can tell a new trigger from one left by an
    // earlier step. Unlike Triggered(), it needs a valid animator.
    static void ClearTriggers(engine::Animator* a)
    {
        for (const char* t : kTriggers)
        {
            a->ResetTrigger(t);
        }
    }

    /// The end of the drone-hit scene: the overlay's animation calls UnlockTime, which lets game time run,
    /// clears droneHit, releases the player and has the director replay the event it held back.
    void ReleaseDroneHit() { overlay->UnlockTime(); }

    // A generator counts as broken when it is missing from the director's goodEngines. With
    // generators 0, 1, 2 and a working list of 0 and 2, the result is 1. If several are broken,
    // the one with the lowest index is returned; if none is, the result is null, so tests check it
    // before use.
    EngineScript* BrokenGenerator() const
    {
        for (EngineScript* g : gens)
        {
            bool working = false;
            for (const auto& w : director->goodEngines)
            {
                working = working || w.Get() == g;
            }
            if (!working)
            {
                return g;
            }
        }
        return nullptr;
    }

private:
    // Builds the controller text from kTriggers, so a trigger added there is declared for the
    // animators too. The one state, Idle, has no transitions; that is why a trigger stays set
    // until a test clears it.
    static std::string ControllerJson()
    {
        std::string params;
        for (const char* t : kTriggers)
        {
            // The separator goes in front of each entry but the first, which leaves no trailing
            // comma for the JSON parser to reject.
            params +=
                std::string(params.empty() ? "" : ", ") + R"({"name": ")" + t + R"(", "type": "trigger"})";
        }
        return R"({"format": "repairshift-anim", "version": 1, "parameters": [)" + params +
               R"(], "clips": {"idle": {"length": 1.0}}, "states": [{"name": "Idle", "clip": "idle"}]})";
    }

    // Adds an animator with the shared controller and returns it, so callers can keep it or wrap
    // it in a reference.
    engine::Animator& Animated(engine::GameObject& o)
    {
        auto& a = o.AddComponent<engine::Animator>();
        a.SetController(controller);
        return a;
    }

    // Only the name is filled in; it is what tells the sprites of a test level apart.
    engine::SpriteRef Sprite(const std::string& name) { return engine::SpriteRef{name, nullptr}; }

    void BuildManager()
    {
        engine::GameObject& m = engine.CreateObject("Manager");
        manager = &m.AddComponent<ManagerScript>();
        // The long sources are children of the manager, so they do not appear among the root
        // objects that ShortCopies() goes through.
        for (int i = 0; i < 4; ++i)
        {
            engine::GameObject& s = engine.CreateObject("Long " + std::to_string(i), &m);
            manager->audioLongArray.emplace_back(s.AddComponent<engine::AudioSource>());
        }
        engine::GameObject& t = engine.CreateObject("Sound");
        t.AddComponent<engine::AudioSource>();
        soundTemplate = &t;
        // The manager is given an object of the scene as its sound prefab, and soundTemplate
        // remembers it so that it is not counted as a copy.
        manager->soundPrefab.sceneObject = engine::Ref<engine::GameObject>(t);
    }

    void BuildPlayer()
    {
        engine::GameObject& p = engine.CreateObject("Player");
        p.tag = "Player";
        player = &p.AddComponent<PlayerScript>();
        // The arrays are indexed by part code, so codes 0 to 5 each need an entry. The bag uses 1,
        // 2, 4 and 5; the code 10 for no part has no sprite here.
        for (int code = 0; code <= 5; ++code)
        {
            player->junkSpriteArray.push_back(Sprite("part" + std::to_string(code)));
            player->fronthandSpriteArray.push_back(Sprite("front" + std::to_string(code)));
            player->backhandSpriteArray.push_back(Sprite("back" + std::to_string(code)));
        }
        engine::GameObject& body = engine.CreateObject("Body", &p);
        player->bodyparts.emplace_back(body.AddComponent<engine::SpriteRenderer>());
        engine::GameObject& front = engine.CreateObject("Front", &p);
        // Index 0 is the front hand and index 1 the back hand.
        player->handSprite[0] =
            engine::Ref<engine::SpriteRenderer>(front.AddComponent<engine::SpriteRenderer>());
        engine::GameObject& back = engine.CreateObject("Back", &p);
        player->handSprite[1] =
            engine::Ref<engine::SpriteRenderer>(back.AddComponent<engine::SpriteRenderer>());
        engine::GameObject& sprite = engine.CreateObject("Sprite", &p);
        player->spriteTransform = engine::Ref<engine::GameObject>(sprite);
        holo = &Animated(engine.CreateObject("Holo", &p));
        player->droneHolo = engine::Ref<engine::Animator>(holo);
        // The drone is a root object of its own, while its hologram is a child of the player.
        // Hiding the drone therefore leaves the hologram alone.
        drone = &Animated(engine.CreateObject("Drone"));
    }

    void BuildOverlayAndCamera()
    {
        engine::GameObject& o = engine.CreateObject("Overlay");
        overlay = &o.AddComponent<UpscaleAnimatorScript>();
        Animated(o);
        engine::GameObject& c = engine.CreateObject("Camera");
        camera = &c.AddComponent<CameraScript>();
        // The camera script moves the object it sits on.
        camera->camTransform = engine::Ref<engine::GameObject>(c);
        controls = &engine.CreateObject("Controls");
    }

    void BuildDirector()
    {
        engine::GameObject& d = engine.CreateObject("Director");
        director = &d.AddComponent<RotationScript>();
        // This renderer on the director's own object is the blackout. It starts switched off, so a
        // test that finds it enabled knows that the end of the level showed it.
        d.AddComponent<engine::SpriteRenderer>().SetEnabled(false);
        director->scoreText = engine::Ref<engine::TextLabel>(
            engine.CreateObject("Score", &d).AddComponent<engine::TextLabel>());
        director->capText =
            engine::Ref<engine::TextLabel>(engine.CreateObject("Cap", &d).AddComponent<engine::TextLabel>());
        engine::GameObject& tutorial = engine.CreateObject("DashTutorial", &d);
        director->dashText = engine::Ref<engine::TextLabel>(
            engine.CreateObject("DashText", &tutorial).AddComponent<engine::TextLabel>());
        // Hidden until the director opens it, so finding it active means that the tutorial was
        // started.
        tutorial.SetActive(false);
        director->dashTutorial = engine::Ref<engine::GameObject>(tutorial);
        director->waveSprite = engine::Ref<engine::GameObject>(engine.CreateObject("Wave", &d));
        director->playerScript = engine::Ref<PlayerScript>(player);
        director->upscaleAniScript = engine::Ref<UpscaleAnimatorScript>(overlay);
        overlay->playerScript = engine::Ref<PlayerScript>(player);
        director->camScript = engine::Ref<CameraScript>(camera);
        director->droneAnimator = engine::Ref<engine::Animator>(drone);
        director->mcontrols = engine::Ref<engine::GameObject>(controls);
        // Two hit sounds, so tests on a hit have to accept either name.
        director->dmgAudio = {Clip("hit0"), Clip("hit1")};
        director->droneRepairAudio = Clip("droneRepair");
        director->victoryClip = Clip("victory");
        director->electroWipeClip = Clip("electroWipe");
        director->droneDeathClip = Clip("droneDeath");
        // Three each of the codes 1, 2, 4 and 5. Tests that depend on particular draws replace
        // this bag before Begin().
        director->junkPool = {1, 1, 2, 2, 4, 4, 5, 5, 1, 2, 4, 5};
        // The player and the director refer to each other, so this link can only be set once both
        // exist.
        player->rotationScript = engine::Ref<RotationScript>(director);
    }

    // Builds one generator with its parts, links it to the director and the player and enters it
    // as working. BuildPlayer() and BuildDirector() must have run before.
    void BuildGenerator(int index)
    {
        engine::GameObject& g = engine.CreateObject("Generator " + std::to_string(index));
        // Three units apart in a row: generators 0, 1 and 2 stand at x = 0, 3 and 6.
        g.transform().SetPosition(engine::Vec2{static_cast<float>(index) * 3.0f, 2.0f});
        auto& gen = g.AddComponent<EngineScript>();
        Animated(g);
        auto& box = g.AddComponent<engine::BoxCollider2D>();
        box.SetTrigger(true);
        // A generator starts out working, so its repair area and its outline are switched off, and
        // its UI is hidden further down.
        box.SetEnabled(false);
        gen.boxCollider = engine::Ref<engine::BoxCollider2D>(box);

        engine::GameObject& highlight = engine.CreateObject("Highlight", &g);
        auto& outline = highlight.AddComponent<engine::SpriteRenderer>();
        outline.SetEnabled(false);
        gen.highlight = engine::Ref<engine::SpriteRenderer>(outline);

        engine::GameObject& ui = engine.CreateObject("UI", &g);
        for (int b = 0; b < 2; ++b)
        {
            engine::GameObject& bubble = engine.CreateObject("Bubble " + std::to_string(b), &ui);
            gen.junk[static_cast<std::size_t>(b)] =
                engine::Ref<engine::SpriteRenderer>(bubble.AddComponent<engine::SpriteRenderer>());
            gen.junkAnimator[static_cast<std::size_t>(b)] = engine::Ref<engine::Animator>(Animated(bubble));
            // The second bubble is also linked as an object, because a defect that wants a single
            // part has no use for it.
            if (b == 1)
            {
                gen.secondBubble = engine::Ref<engine::GameObject>(bubble);
            }
        }
        engine::GameObject& bar = engine.CreateObject("Bar", &ui);
        bar.transform().SetLocalPosition({0.3f, 0.0f, 0.0f});
        bar.transform().SetLocalScale({0.5f, 1.8f, 1.0f});
        gen.barfillTransform = engine::Ref<engine::GameObject>(bar);
        gen.timerText = engine::Ref<engine::TextLabel>(
            engine.CreateObject("Timer", &ui).AddComponent<engine::TextLabel>());
        // Hidden only after its bubbles, bar and timer have been created below it; they are hidden
        // along with it.
        ui.SetActive(false);
        gen.uiObject = engine::Ref<engine::GameObject>(ui);

        engine::GameObject& sparks = engine.CreateObject("Sparks", &g);
        gen.sparkAnimator = engine::Ref<engine::Animator>(Animated(sparks));
        gen.sparks.emplace_back(sparks.AddComponent<engine::ParticleEffect>());

        gen.rotationScript = engine::Ref<RotationScript>(director);
        gen.playerScript = engine::Ref<PlayerScript>(player);
        gen.checkerSprite = Sprite("check");
        // Even indexes face -1 and odd ones 1, so a level with two or more generators has both
        // sides.
        gen.xFlip = index % 2 == 0 ? -1 : 1;
        for (std::size_t side = 0; side < 2; ++side)
        {
            std::string s = std::to_string(side);
            // The side number is part of each clip name, so a test can tell from the name alone
            // which side was played.
            gen.dmgClip[side] = Clip("dmg" + s);
            gen.exploClip[side] = Clip("explo" + s);
            gen.viewClip[side] = Clip("view" + s);
            gen.repairClip[side] = Clip("repaired" + s);
            gen.lateClip[side] = Clip("late" + s);
        }
        for (std::size_t i = 0; i < 10; ++i)
        {
            gen.insertClip[i] = Clip("insert" + std::to_string(i));
        }
        // Entered in both lists: gens keeps it for good, while goodEngines loses it when it
        // breaks. Both must be filled before Begin(), because the director takes its total from
        // the list at the start.
        gens.push_back(&gen);
        director->goodEngines.emplace_back(gen);
    }
};

} // namespace game::test
