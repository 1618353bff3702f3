// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/assembly/StandardSystems.h"

#include <cstdlib>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/display/DisplaySystem.h"
#include "platform/display/HeadlessDisplayBackend.h"
#include "platform/input/InputComponents.h"
#include "platform/input/InputSystem.h"
#include "platform/path/PathComponents.h"
#include "platform/path/PathSystem.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RunEvents.h"
#include "platform/ui/UiComponents.h"

namespace engine
{

// Puts together an engine's standard services: it registers the component types, adds the systems
// in a fixed order, and then loads the art index and the sounds. The install keeps references to
// the audio system and the sprite library as it adds them, because both are filled only after the
// last system is in place. The default art index is the environment's path if there is one, else
// the one compiled in, else empty.
std::string StandardSystemsOptions::BuiltArtIndex()
{
    // A variable that is set but empty counts as unset, so clearing it does not turn off art whose
    // index is compiled in; an empty artIndex in the options does.
    if (const char* env = std::getenv("RS_ART_INDEX"); env != nullptr && *env != '\0')
    {
        return env;
    }
#ifdef RS_ART_INDEX
    return RS_ART_INDEX;
#else
    return "";
#endif
}

void RegisterEngineComponents(ComponentRegistry& registry)
{
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterAnimComponents(registry);
    RegisterAudioComponents(registry);
    RegisterInputComponents(registry);
    RegisterPathComponents(registry);
    RegisterUiComponents(registry);
}

Status InstallStandardSystems(Engine& engine, StandardSystemsOptions options)
{
    RegisterEngineComponents(engine.Registry());
    // Systems run their phases in the order added: the run record first (it sees every scene load), input
    // before path answers, physics, animation before audio (animation events start sounds), sprites before
    // the renderer, preferences written last in the frame.
    engine.AddSystem(std::make_unique<RunEvents>(engine));
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<PathSystem>());
    engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
    AnimationSystem::Install(engine);
    auto& audio = engine.AddSystem(std::make_unique<AudioSystem>());
    audio.SetDeviceDriven(options.audioDevice);
    auto& sprites = engine.AddSystem(std::make_unique<SpriteLibrary>());
    engine.AddSystem(std::make_unique<RenderSystem>(engine, options.renderBackend));
    // DisplaySystem is thus handed a backend in every case. The options came in by value, so the
    // display can be moved out of them.
    if (!options.display)
    {
        options.display = std::make_unique<HeadlessDisplayBackend>();
    }
    engine.AddSystem(std::make_unique<DisplaySystem>(std::move(options.display)));
    engine.AddSystem(std::make_unique<PreferencesSystem>(options.prefsFolder));

    if (!options.artIndex.empty())
    {
        // A failure here returns before the sounds are loaded, so the engine then has all its
        // systems but no clips from the data folder, and only the art error is reported.
        if (Status s = sprites.LoadIndex(options.artIndex); !s)
        {
            return s;
        }
    }
    if (options.loadSounds)
    {
        return audio.LoadClips(engine.DataFolder() + "/audio");
    }
    return {};
}

} // namespace engine
