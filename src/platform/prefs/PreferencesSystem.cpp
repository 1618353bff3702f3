// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/prefs/PreferencesSystem.h"

namespace engine
{

void PreferencesSystem::EndOfFrame()
{
    // A failed write stays pending and is tried again next frame; the store logs the failure.
    (void)store.Flush();
}

} // namespace engine
