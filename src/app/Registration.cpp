// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/Registration.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioComponents.h"
#include "platform/input/InputComponents.h"
#include "platform/path/PathComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Engine.h"
#include "services/ServicesComponents.h"

namespace app
{

void RegisterAllComponents(engine::Engine& engine)
{
    engine::ComponentRegistry& registry = engine.Registry();
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterAnimComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterInputComponents(registry);
    engine::RegisterPathComponents(registry);
    game::RegisterServicesComponents(registry);
}

} // namespace app
