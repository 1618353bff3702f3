// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace game
{

/// What a desktop game does with its window beside the game itself: it remembers full screen however
/// it was switched (the Settings toggle, F11 or Alt+Enter) and starts the next run that way, and it can
/// go silent while the window is in the background. It also applies the display side of the
/// accessibility settings (text size, reduced flashing) to the renderer.
///
/// Content: put it on the game manager's object, so it lives for the whole run.
class DesktopScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    /// Restores full screen when the last run ended in it.
    void Start() override;
    /// Stores a full-screen change and mutes or unmutes for the window's focus.
    void Update() override;

    /// Preference key holding 1 while the game is full screen (the Settings toggle uses the same key).
    std::string fullScreenKey = "fullscreen";
    /// Preference key: 1 mutes every sound while the window is in the background.
    std::string backgroundMuteKey = "backgroundMute";
    /// Mixer parameter turned down while muted, in decibels.
    std::string masterParameter = "masterVolume";
    /// Accessibility keys: 1 draws every text larger, 1 draws the hit flash without its white frame.
    std::string largeTextKey = "largeText";
    std::string reducedFlashingKey = "reducedFlashing";
    /// How much larger "large" text is.
    float largeTextScale = 1.2f;

private:
    bool lastFullScreen = false;
    bool muted = false;
};

} // namespace game
