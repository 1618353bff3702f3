// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "services/DesktopScript.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/display/DisplaySystem.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

// Design notes
// - The full-screen state is read from the display every frame rather than told by whoever switched it:
//   the window's own shortcut lives in the SDL back end, which knows nothing of preferences, and the
//   Settings toggle already writes the key itself. Writing on every change keeps one rule for both.
// - Muting turns the master group down, not the sound and music volumes: those are the player's
//   settings and are saved; the master group is not, so a crash while muted loses nothing.

namespace game
{
namespace
{
/// The mixer's floor: silence.
constexpr float kSilentDb = -80.0f;
} // namespace

void DesktopScript::Describe(engine::Fields& f)
{
    f("fullScreenKey", fullScreenKey)("backgroundMuteKey", backgroundMuteKey)("masterParameter",
                                                                              masterParameter);
}

void DesktopScript::Start()
{
    auto* displays = GetEngine().GetSystem<engine::DisplaySystem>();
    auto* prefs = GetEngine().GetSystem<engine::PreferencesSystem>();
    if (displays == nullptr)
    {
        return;
    }
    engine::Display& display = displays->GetDisplay();
    if (prefs != nullptr && prefs->Store().GetInt(fullScreenKey, 0) == 1 && !display.IsFullScreen())
    {
        if (engine::Status s = display.SetFullScreen(true); !s)
        {
            engine::Log::Warn("display", "full screen not restored: " + s.GetError().Message());
        }
        display.SetCursorVisible(!display.IsFullScreen());
    }
    lastFullScreen = display.IsFullScreen();
}

void DesktopScript::Update()
{
    auto* displays = GetEngine().GetSystem<engine::DisplaySystem>();
    if (displays == nullptr)
    {
        return;
    }
    engine::Display& display = displays->GetDisplay();
    engine::Preferences* prefs = nullptr;
    if (auto* system = GetEngine().GetSystem<engine::PreferencesSystem>())
    {
        prefs = &system->Store();
    }
    const bool full = display.IsFullScreen();
    if (full != lastFullScreen)
    {
        lastFullScreen = full;
        display.SetCursorVisible(!full);
        if (prefs != nullptr)
        {
            prefs->SetInt(fullScreenKey, full ? 1 : 0);
        }
    }
    if (auto* render = GetEngine().GetSystem<engine::RenderSystem>(); render != nullptr && prefs != nullptr)
    {
        render->SetTextScale(prefs->GetInt(largeTextKey, 0) == 1 ? largeTextScale : 1.0f);
        render->SetReducedFlashing(prefs->GetInt(reducedFlashingKey, 0) == 1);
    }
    const bool wantMuted =
        display.IsInBackground() && prefs != nullptr && prefs->GetInt(backgroundMuteKey, 0) == 1;
    if (wantMuted != muted)
    {
        muted = wantMuted;
        if (auto* audio = GetEngine().GetSystem<engine::AudioSystem>())
        {
            audio->GetMixer().SetFloat(masterParameter, muted ? kSilentDb : 0.0f);
        }
    }
}

} // namespace game
