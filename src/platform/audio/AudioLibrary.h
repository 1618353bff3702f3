// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthCache.h"
#include "platform/core/Result.h"

namespace engine
{

/// Every clip of the game by name: the recipes of a folder, plus clips added from WAV files or code. A
/// recipe is rendered once and kept in the synthesis cache (SynthCache), so later loads map it from disk
/// instead of rendering it again. Clips stay at the same address for the library's life, so the mixer can
/// play them; keep the library alive longer than any mixer that plays its clips.
class AudioLibrary final
{
public:
    AudioLibrary() = default;
    AudioLibrary(const AudioLibrary&) = delete;
    AudioLibrary& operator=(const AudioLibrary&) = delete;

    /// Loads every *.wav file of folder (not its subfolders) as a clip named after the file, and every *.json
    /// recipe file, in file-name order, rendering every sound and music track in it (in parallel; the result
    /// does not depend on the thread count). A bad file is logged and skipped and the others still load; the
    /// result is the first error, or success.
    [[nodiscard]] Status LoadFolder(const std::string& folder);
    /// Loads and renders one recipe file.
    [[nodiscard]] Status LoadFile(const std::string& path);
    /// Renders recipe text; file labels errors and the clips' origin.
    [[nodiscard]] Status LoadText(const std::string& text, const std::string& file);
    /// Where rendered recipes are kept (SynthCache::DefaultFolder() unless set); empty renders every time.
    void SetCacheFolder(std::string folder) { cacheFolder = std::move(folder); }
    const std::string& GetCacheFolder() const { return cacheFolder; }
    /// Adds a clip made elsewhere (a WAV file, a test). A name already taken is an error.
    [[nodiscard]] Status Add(AudioClip clip, const std::string& origin);

    /// The clip of that name, or null.
    const AudioClip* Find(std::string_view name) const;
    /// Every name, sorted.
    std::vector<std::string> GetNames() const;
    std::size_t Count() const { return clips.size(); }
    /// Seconds spent parsing and rendering recipes so far (wall clock).
    double GetRenderSeconds() const { return renderSeconds; }
    /// Recipes rendered so far (the rest came from the cache).
    std::size_t GetRenderedCount() const { return rendered; }
    /// The cache files of every recipe loaded so far.
    const std::vector<std::string>& GetCacheFiles() const { return cacheFiles; }

private:
    struct Entry
    {
        std::unique_ptr<AudioClip> clip;
        std::string origin;
    };

    [[nodiscard]] Status LoadTexts(const std::vector<std::pair<std::string, std::string>>& files);
    /// Adds the clips an earlier error-free load of the same files made, as its index in the cache names
    /// them, and gives the first error adding them; nothing, with nothing added, when the index or one of
    /// its clips is not there.
    std::optional<Status> LoadIndexed(const SynthCache& cache, const std::string& indexKey);

    std::map<std::string, Entry, std::less<>> clips;
    std::string cacheFolder = SynthCache::DefaultFolder();
    std::vector<std::string> cacheFiles;
    double renderSeconds = 0.0;
    std::size_t rendered = 0;
};

} // namespace engine
