// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/resources/TextResources.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/Json.h"

namespace engine
{
namespace
{
// Loads text files by name and keeps both the whole text and its lines in a cache. LoadLines and
// LoadText both go through Find, which checks the name, reads and splits the file on the first
// request and answers from the cache afterwards. A failure returns before anything is stored, so a
// later call tries the disk again.
constexpr std::string_view kTextExtension = "txt";
}

TextResources::TextResources(std::string folder) : dataFolder(std::move(folder)) {}

std::vector<std::string> TextResources::SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true)
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
        {
            // The rest after the last line feed is added even when empty, so the result has one
            // entry more than the text has line feeds.
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

Result<const TextResources::Entry*> TextResources::Find(std::string_view name)
{
    if (auto it = cache.find(name); it != cache.end())
    {
        // Map entries do not move when others are added, so this pointer holds until ClearCache.
        return &it->second;
    }
    Result<std::string> path = ResolveDataPath(name, kTextExtension, dataFolder);
    if (!path)
    {
        return path.GetError();
    }
    std::error_code ec;
    // With ec the check reports failure as false instead of throwing; a folder of that name is
    // refused too.
    if (!std::filesystem::is_regular_file(*path, ec))
    {
        return Error{*path, "", "no such text resource"};
    }
    Result<std::string> text = ReadTextFile(*path);
    if (!text)
    {
        return text.GetError();
    }
    Entry entry;
    // Splitting comes before the move, which takes the characters out of text.
    entry.lines = SplitLines(*text);
    entry.text = std::move(*text);
    auto [it, inserted] = cache.emplace(std::string(name), std::move(entry));
    (void)inserted;
    return &it->second;
}

Result<std::vector<std::string>> TextResources::LoadLines(std::string_view name)
{
    Result<const Entry*> entry = Find(name);
    if (!entry)
    {
        return entry.GetError();
    }
    return (*entry)->lines;
}

Result<std::string> TextResources::LoadText(std::string_view name)
{
    Result<const Entry*> entry = Find(name);
    if (!entry)
    {
        return entry.GetError();
    }
    return (*entry)->text;
}

void TextResources::ClearCache()
{
    cache.clear();
}

} // namespace engine
