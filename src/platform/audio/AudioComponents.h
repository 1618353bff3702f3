// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{

class ComponentRegistry;

/// Registers the audio components under their class names: AudioSource (with the operations Play, Pause,
/// UnPause and Stop callable from animation events and hooks).
void RegisterAudioComponents(ComponentRegistry& registry);

} // namespace engine
