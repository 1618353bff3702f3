// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "GameWorld.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzWorld.h"
#include "game/GameComponents.h"
#include "platform/assembly/StandardSystems.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/core/Json.h"
#include "platform/scene/Engine.h"

namespace fuzz
{
namespace
{
// The recipe file of the sound effects: short sounds, rendered in a moment.
constexpr const char* kEffects = "sfx.json";
// Length of each silent clip in frames; with two channels that makes 4800 * 2 = 9600 samples.
constexpr int kSilentFrames = 4800;

// Needs the audio system already installed in the world. It loads the effects file in full, then
// takes only the music names from the other recipe files and adds a silent clip under each. Any
// failure ends the process through Fail.
void AddSmallSoundSet(engine::Engine& world)
{
    engine::AudioLibrary& library = world.GetSystem<engine::AudioSystem>()->GetLibrary();
    // No cache on disk: the targets must not write into the folder the game's own runs read.
    library.SetCacheFolder("");
    const std::string folder = FuzzWorld::Data() + "/audio";
    if (engine::Status s = library.LoadFile(folder + "/" + kEffects); !s)
    {
        FuzzWorld::Fail(s.GetError().Message());
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        // The effects were loaded above, and the folder may hold files that are not recipes.
        if (entry.path().extension() != ".json" || entry.path().filename() == kEffects)
        {
            continue;
        }
        auto text = engine::ReadTextFile(entry.path().string());
        // A failed read is turned into the same result type as a failed parse, so the one check
        // below reports both.
        auto recipes = text ? engine::SoundRecipe::ParseText(text.Value(), entry.path().string())
                            : engine::Result<engine::SoundRecipeFile>(text.GetError());
        if (!recipes)
        {
            FuzzWorld::Fail(recipes.GetError().Message());
        }
        for (const engine::MusicDef& music : recipes->music)
        {
            auto clip =
                engine::AudioClip::FromFloat(music.name, std::vector<float>(kSilentFrames * 2, 0.0f), 2);
            if (!clip || !library.Add(std::move(clip.Value()), "silent stand-in for fuzzing").Ok())
            {
                FuzzWorld::Fail("cannot add a silent clip for " + music.name);
            }
        }
    }
}
} // namespace

engine::Engine& GameWorld::Get()
{
    // Scratch() is first called, at the latest, inside this initialiser, so its static is complete
    // before this one. Statics are destroyed in reverse order, so at exit the engine goes before
    // the folder that holds its preferences.
    static std::unique_ptr<engine::Engine> world = []
    {
        auto made = std::make_unique<engine::Engine>(FuzzWorld::Data());
        engine::StandardSystemsOptions options;
        options.prefsFolder = FuzzWorld::Scratch() + "/game-prefs";
        options.artIndex = "";
        // The library is filled by AddSmallSoundSet instead, once the systems are installed.
        options.loadSounds = false;
        if (engine::Status s = engine::InstallStandardSystems(*made, std::move(options)); !s)
        {
            FuzzWorld::Fail(s.GetError().Message());
        }
        game::RegisterGameComponents(made->Registry());
        AddSmallSoundSet(*made);
        return made;
    }();
    return *world;
}

} // namespace fuzz
