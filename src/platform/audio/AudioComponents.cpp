// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine
{

// Makes AudioSource known to the registry and binds four of its methods to operation names, so
// content can call them by those strings; renaming one breaks such content.
void RegisterAudioComponents(ComponentRegistry& registry)
{
    registry.Register<AudioSource>("AudioSource")
        .Op<&AudioSource::Play>("Play")
        .Op<&AudioSource::Pause>("Pause")
        .Op<&AudioSource::UnPause>("UnPause")
        .Op<&AudioSource::Stop>("Stop");
}

} // namespace engine
