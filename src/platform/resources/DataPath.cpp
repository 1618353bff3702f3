// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/resources/DataPath.h"

#include <cstdlib>

#include "platform/core/Log.h"

namespace engine
{

// Finds the data folder and turns resource names into file paths beneath it. ResolveDataPath
// passes each name through CheckResourceName before joining it to the folder, so a refused name
// yields an error and no path. Nothing here touches the disk, and the folder is not cached between
// calls.
std::string DataFolder()
{
    const char* fromEnvironment = std::getenv("RS_DATA_DIR");
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0')
    {
        return fromEnvironment;
    }
#ifdef RS_DATA_DIR
    return RS_DATA_DIR;
#else
    return "./data";
#endif
}

Status CheckResourceName(std::string_view name)
{
    // The name quoted in errors ends at the first NUL; without one, find gives npos and substr
    // keeps the whole name.
    const std::string shown(name.substr(0, name.find('\0')));
    auto refuse = [&](const char* reason) {
        return Error{shown, "", std::string("resource name ") + reason};
    };
    if (name.empty())
    {
        return refuse("is empty");
    }
    if (name.find('\0') != std::string_view::npos)
    {
        return refuse("contains a NUL character");
    }
    if (name.find('\\') != std::string_view::npos)
    {
        return refuse("contains a backslash");
    }
    if (name.front() == '/')
    {
        return refuse("is absolute; names are relative to the data folder");
    }
    std::size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "a/" start becomes 2, equal to the
    // size, and one more pass finds an empty part. For "a" start also becomes 2, past the size of
    // 1, and the loop ends.
    while (start <= name.size())
    {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos)
        {
            end = name.size();
        }
        std::string_view part = name.substr(start, end - start);
        if (part.empty())
        {
            return refuse("has an empty part");
        }
        if (part == "..")
        {
            return refuse("leaves the data folder (\"..\")");
        }
        // "." never leaves the folder, but it would give one file two names and two cache entries.
        if (part == ".")
        {
            return refuse("has a \".\" part");
        }
        start = end + 1;
    }
    return {};
}

Result<std::string> ResolveDataPath(std::string_view name, std::string_view extension)
{
    return ResolveDataPath(name, extension, DataFolder());
}

Result<std::string> ResolveDataPath(std::string_view name, std::string_view extension,
                                    const std::string& dataFolder)
{
    // The explicit length 4 keeps the NUL inside the set of characters; a plain literal would end
    // there and lose the dot.
    ENGINE_ASSERT(extension.find_first_of(std::string_view("/\\\0.", 4)) == std::string_view::npos,
                  "extension is a plain suffix without the dot");
    Status check = CheckResourceName(name);
    if (!check)
    {
        return check.GetError();
    }
    // An empty folder becomes "." so that back() has a character to read and the result stays
    // relative: "m" gives "./m", not "/m".
    std::string path = dataFolder.empty() ? std::string(".") : dataFolder;
    if (path.back() != '/')
    {
        path += '/';
    }
    path += name;
    if (!extension.empty())
    {
        path += '.';
        path += extension;
    }
    return path;
}

} // namespace engine
