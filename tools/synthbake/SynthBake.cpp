// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "platform/audio/AudioLibrary.h"

// rs-synthbake AUDIO_FOLDER CACHE_FOLDER: renders every recipe of the folder that the cache does not hold
// yet, then removes the cache files no recipe uses any more, so the build's cache does not grow without end.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: rs-synthbake AUDIO_FOLDER CACHE_FOLDER\n";
        return 2;
    }
    const std::string cacheFolder = argv[2];
    engine::AudioLibrary library;
    library.SetCacheFolder(cacheFolder);
    if (engine::Status s = library.LoadFolder(argv[1]); !s)
    {
        std::cerr << "rs-synthbake: " << s.GetError().Message() << "\n";
        return 1;
    }
    const std::set<std::string> used(library.GetCacheFiles().begin(), library.GetCacheFiles().end());
    std::size_t removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(cacheFolder, ec))
    {
        const std::filesystem::path& p = entry.path();
        // Clips and indexes of recipe files that are no longer what the folder holds.
        if (entry.is_regular_file() && (p.extension() == ".pcm" || p.extension() == ".index") &&
            used.count(p.string()) == 0)
        {
            std::filesystem::remove(p, ec);
            ++removed;
        }
    }
    std::cout << "rs-synthbake: " << library.Count() << " clips, " << library.GetRenderedCount()
              << " rendered, " << removed << " stale files removed\n";
    return 0;
}
