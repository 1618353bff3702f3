// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/VirtualInput.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateStore.h"
#include "player/InputScript.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/TransitionScript.h"
#include "support/TestWorld.h"

namespace game::test
{

/// A run over a data folder of its own: the game's door, cutscene, text box and credits controllers and
/// its action set, a title scene (scene 0, holding an object "Title") and one chapter, a menu text table
/// whose line i reads "line i", and the manager with a sound template and a long pool. The door is built
/// in code, already past its opening, as a chapter's door is when its closing cutscene runs.
class StoryFixture : public ::testing::Test
{
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override
    {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("rs-story-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        for (const char* d : {"data/anim", "data/scenes", "data/local", "data/input"})
        {
            std::filesystem::create_directories(root / d);
        }
        const std::filesystem::path data(RS_DATA_DIR);
        for (const char* c : {"door.json", "cutscene.json", "textbox.json", "credits.json"})
        {
            std::filesystem::copy_file(data / "anim" / c, root / "data/anim" / c);
        }
        std::filesystem::copy_file(data / "input/player.json", root / "data/input/player.json");
        std::ofstream(root / "data/scenes/scenes.json")
            << R"({"format": "repairshift-scenes", "version": 1, "scenes": ["menu.json", "one.json"]})";
        std::ofstream(root / "data/scenes/menu.json")
            << R"({"format": "repairshift-scene", "version": 1, "objects": [{"name": "Title"}]})";
        std::ofstream(root / "data/scenes/one.json")
            << R"({"format": "repairshift-scene", "version": 1, "objects": [{"name": "Chapter"}]})";
        std::string m;
        for (int i = 0; i < 64; ++i)
        {
            m += "line " + std::to_string(i) + "\n";
        }
        std::ofstream(root / "data/local/m.txt") << m;
        std::ofstream(root / "data/local/ch.txt") << "Chapter One";
        std::ofstream(root / "data/local/story.txt")
            << "Jun\nVera\n\"First words.\"\n\"Second words.\"\n\"Third.\"";

        WorldOptions options;
        options.dataFolder = (root / "data").string();
        world = std::make_unique<TestWorld>(std::move(options));
        engine = &world->GetEngine();
        prefs = &world->Prefs();
        audio = &world->Audio();
        input = &world->Input();
        scripted = &world->Controls();
        for (const char* name : {"swish", "kiss0", "kiss1", "kiss2", "doorClose", "doorOpen"})
        {
            world->Clip(name);
        }
        auto sound = engine->Templates().Add(
            "sound",
            R"({"format": "repairshift-template", "version": 1, "root": {"name": "Sound", "components": [
                {"type": "AudioSource"}, {"type": "AudioSourceRemover"}]}})");
        ASSERT_TRUE(sound.Ok()) << sound.GetError().Message();
        BuildManager();
        BuildDoor();
    }

    void TearDown() override
    {
        world.reset();
        std::filesystem::remove_all(root);
    }

    engine::AudioClipRef Clip(const std::string& name) const
    {
        return {name, audio->GetLibrary().Find(name)};
    }

    void BuildManager()
    {
        engine::GameObject& o = engine->CreateObject("GameManager");
        o.SetActive(false);
        manager = &o.AddComponent<ManagerScript>();
        manager->soundPrefab.prototype = engine->Templates().Get("sound").Value();
        for (int i = 0; i < 4; ++i)
        {
            manager->audioLongArray.emplace_back(
                &engine->CreateObject("long", &o).AddComponent<engine::AudioSource>());
        }
        auto& music = engine->CreateObject("music", &o).AddComponent<engine::AudioSource>();
        music.SetOutputGroup(engine::AudioGroup::Music);
        manager->musicSource = engine::Ref<engine::AudioSource>(&music);
        o.SetActive(true);
        // A chapter in play: the menu is behind us and this is not the first door of the run.
        manager->firstTransition = false;
        manager->mainMenu = false;
        manager->nextLevel = 1;
    }

    void BuildDoor()
    {
        engine::GameObject& o = engine->CreateObject("Door");
        o.SetActive(false);
        engine->CreateObject("Left", &o);
        engine->CreateObject("Right", &o);
        auto& a = o.AddComponent<engine::Animator>();
        ASSERT_TRUE(a.SetController("door").Ok());
        doorAnim = &a;
        door = &o.AddComponent<TransitionScript>();
        door->doorCloseSound = Clip("doorClose");
        door->doorOpenSound = Clip("doorOpen");
        o.SetActive(true);
        // Past the opening: the door stands open, as it does when the chapter's story begins.
        engine->RunSeconds(1.0, kFrame);
        ASSERT_TRUE(doorAnim->IsInState("Open"));
    }

    /// The scene's input layer on the game's own action set.
    InputScript& AddInputLayer()
    {
        engine::GameObject& o = engine->CreateObject("Input");
        o.SetActive(false);
        o.AddComponent<engine::PlayerInput>().actions = "input/player";
        InputScript& layer = o.AddComponent<InputScript>();
        o.SetActive(true);
        return layer;
    }

    /// How many times the door-close sound has been started on the long pool.
    int DoorCloses() const
    {
        int n = 0;
        for (const auto& s : manager->audioLongArray)
        {
            n += s && s->GetClip().name == "doorClose" && s->IsPlaying() ? 1 : 0;
        }
        return n;
    }

    /// Names of the one-shot clips the manager has started, in order.
    std::vector<std::string> ShortClips() const
    {
        std::vector<std::string> names;
        for (const auto& s : manager->currentClips)
        {
            if (s)
            {
                names.push_back(s->GetClip().name);
            }
        }
        return names;
    }

    /// Runs real frames while the game time stands still, until the title scene has loaded.
    bool RunUntilTitle(double seconds)
    {
        for (double t = 0.0; t < seconds; t += kFrame)
        {
            engine->Frame(kFrame);
            if (engine->Find("Title") != nullptr)
            {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path root;
    std::unique_ptr<TestWorld> world;
    engine::Engine* engine = nullptr;
    engine::Preferences* prefs = nullptr;
    engine::AudioSystem* audio = nullptr;
    engine::InputSystem* input = nullptr;
    engine::VirtualInput* scripted = nullptr;
    ManagerScript* manager = nullptr;
    engine::Animator* doorAnim = nullptr;
    TransitionScript* door = nullptr;
};

} // namespace game::test
