// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/ui/RebindSaver.h"

#include "platform/core/Log.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/PlayerInput.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/scene/Engine.h"

namespace engine
{

// Loads and saves one action set's binding overrides as JSON text under a preference key. Enabling
// runs Apply and disabling runs Store, and both can also be called directly. Each looks up the
// preferences system and the action set afresh, and quietly does nothing when either is missing.
void RebindSaver::Describe(Fields& f)
{
    f("input", input)("preferenceKey", preferenceKey);
}

void RebindSaver::OnEnable()
{
    Apply();
}

void RebindSaver::OnDisable()
{
    Store();
}

void RebindSaver::Apply()
{
    auto* prefs = GetEngine().GetSystem<PreferencesSystem>();
    InputActionAsset* asset = input ? input->GetActions() : nullptr;
    if (prefs == nullptr || asset == nullptr)
    {
        return;
    }
    std::string text = prefs->Store().GetString(preferenceKey);
    if (text.empty())
    {
        return;
    }
    // A failed load is only logged, and the stored text stays as it is until the next Store writes
    // over it.
    if (Status s = asset->LoadBindingOverridesFromJson(text); !s)
    {
        Log::Warn("ui",
                  "stored bindings under '" + preferenceKey + "' not applied: " + s.GetError().Message());
    }
}

void RebindSaver::Store()
{
    auto* prefs = GetEngine().GetSystem<PreferencesSystem>();
    InputActionAsset* asset = input ? input->GetActions() : nullptr;
    if (prefs == nullptr || asset == nullptr)
    {
        return;
    }
    prefs->Store().SetString(preferenceKey, asset->SaveBindingOverridesAsJson());
}

} // namespace engine
