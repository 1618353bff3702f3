// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/AudioClipRef.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace engine
{

// Resolves the names written in content to audio objects: a clip through the library of the
// engine's AudioSystem, a group through the mixer's own lookup. Both loaders return an empty
// string on success and the error text otherwise.
std::string FieldTraits<AudioClipRef>::Load(const Json& j, AudioClipRef& v, LoadContext& ctx)
{
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty()))
    {
        v = AudioClipRef{};
        return {};
    }
    if (!j.is_string())
    {
        return "expected a sound clip name";
    }
    // Needed only for a real name, so empty references load even without an engine.
    const AudioSystem* audio = ctx.engine != nullptr ? ctx.engine->GetSystem<AudioSystem>() : nullptr;
    if (audio == nullptr)
    {
        return "sound clips cannot be loaded here (no audio system)";
    }
    std::string name = j.get<std::string>();
    const AudioClip* clip = audio->GetLibrary().Find(name);
    if (clip == nullptr)
    {
        return "no sound clip named \"" + name + "\"";
    }
    // Written only after the lookup succeeds, so a failed load leaves v unchanged.
    v.name = std::move(name);
    v.clip = clip;
    return {};
}

std::string FieldTraits<AudioGroup>::Load(const Json& j, AudioGroup& v, LoadContext&)
{
    if (!j.is_string() || !AudioMixer::FindGroup(j.get<std::string>(), v))
    {
        return "expected a mixer group: \"Master\", \"SFX\" or \"Music\"";
    }
    return {};
}

} // namespace engine
