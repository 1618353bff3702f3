// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Json.h"

namespace engine
{

/// Rendered recipes kept on disk, one file per clip, named by a hash of everything that made the clip:
/// the recipe's own JSON, its name and kind, and the synthesis code. A changed recipe (or a changed
/// synthesiser) has a new key, so it misses and is rendered afresh; nothing is ever stale.
///
/// A hit is mapped read-only from its file rather than read, so start-up costs a few system calls per clip
/// and a clip's pages only take memory once they are played. Files are written to a temporary name and
/// renamed, so processes sharing the folder (parallel tests) never see half a file; a damaged or foreign
/// file is a miss.
class SynthCache final
{
public:
    /// An empty folder turns the cache off: every Load misses and Store keeps the clip in memory.
    explicit SynthCache(std::string cacheFolder);

    /// The folder the engine uses: $RS_SYNTH_CACHE ("off" turns it off), else the build's own cache
    /// folder when the game runs from its build tree, else the user's cache folder
    /// ($XDG_CACHE_HOME/RepairShift/sounds or ~/.cache/RepairShift/sounds).
    static std::string DefaultFolder();
    /// The key of one recipe: kind ("sound" or "music"), its name and its JSON.
    static std::string KeyOf(std::string_view kind, std::string_view name, const Json& recipe);

    /// The clip stored under key, or nothing when there is none (or the file is damaged).
    std::optional<AudioClip> Load(const std::string& key, const std::string& name) const;
    /// Writes clip under key and returns it mapped from the new file; when the folder cannot be written
    /// the clip comes back as it was, in memory.
    AudioClip Store(const std::string& key, AudioClip clip) const;
    /// The file a key is stored in (empty when the cache is off).
    std::string PathOf(const std::string& key) const;

    /// The key of what a set of recipe files made: each file's name and whole text, and the synthesis code.
    static std::string IndexKeyOf(const std::vector<std::pair<std::string, std::string>>& files);
    /// Bytes stored under an index key by StoreIndex, or nothing (none, damaged, or the cache is off).
    std::optional<std::string> LoadIndex(const std::string& key) const;
    /// Keeps bytes under an index key (written to a temporary name and renamed); false when it cannot.
    bool StoreIndex(const std::string& key, const std::string& bytes) const;
    /// The file an index key is stored in (empty when the cache is off).
    std::string IndexPathOf(const std::string& key) const;
    const std::string& GetFolder() const { return folder; }

private:
    /// The cache file named after a key's hash, with the given extension (empty when the cache is off).
    std::string FileOf(const std::string& key, const char* extension) const;

    std::string folder;
};

} // namespace engine
