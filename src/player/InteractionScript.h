// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace game
{

class CutsceneScript;
class MenuScript;
class PlayerScript;
class UpscaleAnimatorScript;

/// Routes the confirm action: to the open menu, else to the running cutscene, else to the waiting ghost
/// intro (which it ends), else to the player, who interacts with its target. One per scene that takes
/// confirm input; the scene must also hold an input layer.
class InteractionScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void Update() override;

    engine::Ref<PlayerScript> player;
    engine::Ref<MenuScript> menu;
    engine::Ref<CutsceneScript> cutscene;
    engine::Ref<UpscaleAnimatorScript> upscaleAniScript;
};

} // namespace game
