// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/scene/Fields.h"

namespace engine
{

class AudioClip;

/// A sound clip named in content, resolved through the engine's AudioSystem when loaded. Null plays nothing.
/// Two references are equal when they name the same clip.
struct AudioClipRef
{
    std::string name;
    const AudioClip* clip = nullptr;

    explicit operator bool() const { return clip != nullptr; }
    bool operator==(const AudioClipRef& o) const { return clip == o.clip; }
};

/// A clip field loads from the clip's name (null or "" is no clip). A name the library lacks is an error.
template <> struct FieldTraits<AudioClipRef> : PlainCopy<AudioClipRef>
{
    static std::string Load(const Json& j, AudioClipRef& v, LoadContext& ctx);
};

/// A mixer group field loads from the group's name: "Master", "SFX" or "Music".
template <> struct FieldTraits<AudioGroup> : PlainCopy<AudioGroup>
{
    static std::string Load(const Json& j, AudioGroup& v, LoadContext& ctx);
};

} // namespace engine
