// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameComponents.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/assembly/StandardSystems.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Json.h"
#include "platform/display/DisplaySystem.h"
#include "platform/display/HeadlessDisplayBackend.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/path/PathSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RunEvents.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TemplateStore.h"
#include "player/InputScript.h"
#include "services/ManagerScript.h"
#include "support/LogCapture.h"

namespace game::test
{

/// A folder of its own for each test, removed when the test ends. Named after the running test and the
/// process, so tests that run side by side never share one.
class TempFolder
{
public:
    explicit TempFolder(std::string_view prefix = "rs-test")
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name(prefix);
        if (info != nullptr)
        {
            name += std::string("-") + info->test_suite_name() + "-" + info->name();
        }
        for (char& c : name)
        {
            // Parameterised tests have '/' in their names.
            c = c == '/' ? '_' : c;
        }
        path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::string String() const { return path.string(); }

    /// Writes a text file below the folder, creating the folders on the way.
    void Write(const std::filesystem::path& relative, std::string_view text) const
    {
        std::filesystem::create_directories((path / relative).parent_path());
        std::ofstream(path / relative, std::ios::binary) << text;
    }
    /// Copies a file of the game's data folder to the same place below `dataRelative` in this folder.
    void CopyData(const std::filesystem::path& relative,
                  const std::filesystem::path& dataRelative = "data") const
    {
        std::filesystem::create_directories((path / dataRelative / relative).parent_path());
        std::filesystem::copy_file(std::filesystem::path(RS_DATA_DIR) / relative,
                                   path / dataRelative / relative,
                                   std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path path;
};

/// How a test world differs from the game's: everything else (systems, their order, every component type)
/// is what the programs run.
struct WorldOptions
{
    /// The data folder; tests that need content of their own build one in a TempFolder.
    std::string dataFolder = RS_DATA_DIR;
    /// Load the built atlas index, for tests that look at real sprites.
    bool art = false;
    /// Render the sound library from the data folder's audio/ recipes. Off by default: most tests add the
    /// few short clips they need with TestWorld::Clip.
    bool sounds = false;
    /// The display's supported modes; none keeps the headless default.
    std::vector<engine::DisplayMode> displayModes;
    /// The display's current mode; unset is the first supported mode given, or the headless default.
    std::optional<engine::DisplayMode> displayMode;
    /// The engine's random seed.
    unsigned seed = 1;
    /// The preferences folder; empty gives the world a fresh one of its own. A test of what survives a
    /// restart names one folder for two worlds, one after the other.
    std::string prefsFolder;

    /// Everything the programs load: the real data folder, the atlas and the sound library.
    static WorldOptions AsTheGame()
    {
        WorldOptions options;
        options.art = true;
        options.sounds = true;
        return options;
    }
};

/// A world with the real engine systems and every game component type, the way the game and the headless
/// runner assemble it, over a preferences folder of its own. Tests build a tiny scene in code
/// (engine.CreateObject) or from a JSON string (Load), drive frames at a fixed frame time, press controls
/// through the virtual device, and read what was logged.
class TestWorld
{
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit TestWorld(WorldOptions options = {})
    {
        ManagerScript::instance = nullptr;
        InputScript::instance = engine::Ref<InputScript>();
        engine = std::make_unique<engine::Engine>(options.dataFolder);
        engine->random.Seed(options.seed);
        engine::StandardSystemsOptions setup;
        setup.prefsFolder = options.prefsFolder.empty() ? ownPrefs.String() : options.prefsFolder;
        if (!options.art)
        {
            setup.artIndex.clear();
        }
        setup.loadSounds = options.sounds;
        if (!options.displayModes.empty() || options.displayMode)
        {
            auto backend = std::make_unique<engine::HeadlessDisplayBackend>();
            if (!options.displayModes.empty())
            {
                backend->SetSupportedModes(options.displayModes);
            }
            backend->SetCurrentMode(options.displayMode ? *options.displayMode
                                                        : options.displayModes.front());
            setup.display = std::move(backend);
        }
        game::RegisterGameComponents(engine->Registry());
        engine::Status installed = engine::InstallStandardSystems(*engine, std::move(setup));
        EXPECT_TRUE(installed.Ok()) << (installed ? "" : installed.GetError().Message());
        controls = std::make_unique<engine::VirtualInput>(Input());
    }
    ~TestWorld() { Close(); }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::Engine& GetEngine() { return *engine; }

    // --- Systems --------------------------------------------------------------------------------------
    engine::InputSystem& Input() { return *engine->GetSystem<engine::InputSystem>(); }
    engine::PhysicsWorld& Physics() { return *engine->GetSystem<engine::PhysicsWorld>(); }
    engine::AnimationSystem& Animation() { return *engine->GetSystem<engine::AnimationSystem>(); }
    engine::AudioSystem& Audio() { return *engine->GetSystem<engine::AudioSystem>(); }
    engine::PathSystem& Paths() { return *engine->GetSystem<engine::PathSystem>(); }
    engine::RenderSystem& Render() { return *engine->GetSystem<engine::RenderSystem>(); }
    engine::SpriteLibrary& Sprites() { return *engine->GetSystem<engine::SpriteLibrary>(); }
    engine::Display& GetDisplay() { return engine->GetSystem<engine::DisplaySystem>()->GetDisplay(); }
    engine::Preferences& Prefs() { return engine->GetSystem<engine::PreferencesSystem>()->Store(); }
    engine::RunEvents& Events() { return *engine->GetSystem<engine::RunEvents>(); }
    /// The scripted device: presses and releases controls by path ("<Keyboard>/space"), moves sticks.
    engine::VirtualInput& Controls() { return *controls; }

    // --- Content --------------------------------------------------------------------------------------
    /// Adds the objects of a scene document ({"objects": [...]}, "format" and "version" may be left out)
    /// to the world, built as a scene load builds them; references resolve among them and the objects
    /// already there. The scene does not change, so the systems see no scene load (the path grid is not
    /// cleared, the run records no load); a test of what happens at a load uses Engine::LoadSceneNow over a
    /// data folder of its own. Returns false, with the loader's error as a test failure, when it does not
    /// load.
    bool Load(std::string_view sceneJson, const std::string& file = "test-scene.json")
    {
        engine::Json document = engine::Json::parse(sceneJson, nullptr, false);
        if (document.is_discarded())
        {
            ADD_FAILURE() << file << ": not valid JSON";
            return false;
        }
        if (document.is_object())
        {
            document.emplace("format", "repairshift-scene");
            document.emplace("version", 1);
        }
        engine::SceneLoader loader(*engine);
        auto tree = loader.LoadScene(document, file);
        if (!tree)
        {
            ADD_FAILURE() << tree.GetError().Message();
            return false;
        }
        engine->Adopt(std::move(tree.Value()));
        return true;
    }
    /// Adds a template by name from its JSON text ({"root": {...}}, "format" and "version" may be left out).
    bool AddTemplate(const std::string& name, std::string_view templateJson)
    {
        engine::Json document = engine::Json::parse(templateJson, nullptr, false);
        if (document.is_discarded())
        {
            ADD_FAILURE() << name << ": not valid JSON";
            return false;
        }
        document.emplace("format", "repairshift-template");
        document.emplace("version", 1);
        auto added = engine->Templates().Add(name, document.dump());
        EXPECT_TRUE(added.Ok()) << (added ? "" : added.GetError().Message());
        return added.Ok();
    }
    /// A short clip by name in the world's sound library, made (silent but for a low hum) on first use.
    engine::AudioClipRef Clip(const std::string& name, double seconds = 1.0)
    {
        engine::AudioLibrary& library = Audio().GetLibrary();
        if (library.Find(name) == nullptr)
        {
            const auto samples = static_cast<std::size_t>(seconds * 48000.0);
            auto made = engine::AudioClip::FromFloat(name, std::vector<float>(samples, 0.1f), 1);
            EXPECT_TRUE(made.Ok());
            EXPECT_TRUE(library.Add(std::move(made.Value()), "test").Ok());
        }
        return engine::AudioClipRef{name, library.Find(name)};
    }

    /// Ends the run as quitting the game does (the preferences are written). Nothing may use the world
    /// afterwards.
    void Close()
    {
        controls.reset();
        engine.reset();
        ManagerScript::instance = nullptr;
        InputScript::instance = engine::Ref<InputScript>();
    }

    // --- Frames ---------------------------------------------------------------------------------------
    /// Runs n frames of kFrame seconds of real time.
    void Frames(int n = 1) { engine->RunFrames(n, kFrame); }
    /// Runs frames of kFrame seconds until at least `seconds` of real time have passed.
    void Seconds(double seconds) { engine->RunSeconds(seconds, kFrame); }
    /// Presses a control for one frame, then releases it for one.
    void Push(std::string_view path)
    {
        EXPECT_TRUE(controls->Press(path).Ok()) << path;
        Frames();
        EXPECT_TRUE(controls->Release(path).Ok()) << path;
        Frames();
    }
    /// Runs frames until `done` holds or `seconds` of real time have passed; tells whether it held.
    template <class F> bool RunUntil(F&& done, double seconds)
    {
        for (double t = 0.0; t < seconds; t += kFrame)
        {
            if (done())
            {
                return true;
            }
            engine->Frame(kFrame);
        }
        return done();
    }

    /// Warnings and errors logged since the world was made.
    engine::test::LogCapture log;

private:
    TempFolder ownPrefs{"rs-prefs"};
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::VirtualInput> controls;
};

} // namespace game::test
