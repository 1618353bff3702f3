// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/EngineSetup.h"

#include <cstdlib>

#include "app/Registration.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/display/DisplaySystem.h"
#include "platform/display/HeadlessDisplayBackend.h"
#include "platform/input/InputSystem.h"
#include "platform/path/PathSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RunEvents.h"

namespace app
{

// Assembles the game's engine: component types first, then the systems in a fixed order, then the
// art index and the audio clips. The index path comes from the RS_ART_INDEX environment variable
// if it is set and not empty, else from the macro of the same name, else from a relative default.
// Setup stops at the first load that fails and returns its error, leaving the systems already
// added in the engine.
std::string ArtIndexPath()
{
    if (const char* env = std::getenv("RS_ART_INDEX"); env != nullptr && *env != '\0')
    {
        return env;
    }
#ifdef RS_ART_INDEX
    return RS_ART_INDEX;
#else
    return "art/atlas.json";
#endif
}

// Takes the setup by value because the display is moved out of it into the display system.
engine::Status SetUpEngine(engine::Engine& engine, EngineSetup setup)
{
    RegisterAllComponents(engine);
    // Systems run their phases in the order added: input before path answers, physics, animation before
    // audio, sprites before the renderer, preferences written last in the frame.
    engine.AddSystem(std::make_unique<engine::RunEvents>(engine));
    engine.AddSystem(std::make_unique<engine::InputSystem>());
    engine.AddSystem(std::make_unique<engine::PathSystem>());
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine));
    engine::AnimationSystem::Install(engine);
    auto& audio = engine.AddSystem(std::make_unique<engine::AudioSystem>());
    audio.SetDeviceDriven(setup.audioDevice);
    auto& sprites = engine.AddSystem(std::make_unique<engine::SpriteLibrary>());
    engine.AddSystem(std::make_unique<engine::RenderSystem>(engine, setup.renderBackend));
    // The display system is thus always handed a backend, even when the caller gave none.
    if (!setup.display)
    {
        setup.display = std::make_unique<engine::HeadlessDisplayBackend>();
    }
    engine.AddSystem(std::make_unique<engine::DisplaySystem>(std::move(setup.display)));
    engine.AddSystem(std::make_unique<engine::PreferencesSystem>(setup.prefsFolder));

    // Loading waits until every system has been added. If the index fails, the audio clips are not
    // loaded.
    if (engine::Status s = sprites.LoadIndex(ArtIndexPath()); !s)
    {
        return s;
    }
    return audio.LoadClips(engine.DataFolder() + "/audio");
}

} // namespace app
