// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/resources/DataPath.h"

namespace engine
{

/// Text resources loaded by name from the data folder: "local/m" is `<data>/local/m.txt`. Each text is
/// read from disk once and then served from a cache keyed by name; content does not change during a run.
/// Main thread only.
class TextResources final
{
public:
    /// Serves texts from `dataFolder` (the game passes DataFolder(); tests a folder of their own).
    explicit TextResources(std::string dataFolder = DataFolder());
    TextResources(const TextResources&) = delete;
    TextResources& operator=(const TextResources&) = delete;

    /// The text split at every line feed (byte 10). Nothing is trimmed or dropped: empty lines stay as
    /// empty entries, a '\r' before a line feed stays at the end of its line, and a line feed at the very
    /// end gives a last, empty entry ("a\nb\n" is {"a", "b", ""}; an empty file is {""}).
    /// A name that would leave the data folder (see CheckResourceName) or a missing or unreadable file is
    /// an error; errors are not cached.
    [[nodiscard]] Result<std::vector<std::string>> LoadLines(std::string_view name);
    /// The whole text, byte for byte. Same names, errors and cache as LoadLines.
    [[nodiscard]] Result<std::string> LoadText(std::string_view name);
    /// Forgets every cached text, so the next load reads the file again.
    void ClearCache();
    /// The folder the texts come from.
    const std::string& GetDataFolder() const { return dataFolder; }

    /// The splitting LoadLines uses, for texts that come from elsewhere.
    static std::vector<std::string> SplitLines(std::string_view text);

private:
    struct Entry
    {
        std::string text;
        std::vector<std::string> lines;
    };

    Result<const Entry*> Find(std::string_view name);

    std::string dataFolder;
    std::map<std::string, Entry, std::less<>> cache;
};

} // namespace engine
