// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/prefs/Preferences.h"
#include "platform/scene/EngineSystem.h"

namespace engine
{

/// The engine's preferences store: changes made during a frame are written once, at its end.
class PreferencesSystem final : public EngineSystem
{
public:
    explicit PreferencesSystem(std::string folder) : store(std::move(folder)) {}

    Preferences& Store() { return store; }
    void EndOfFrame() override;

private:
    Preferences store;
};

} // namespace engine
