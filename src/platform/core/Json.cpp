// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/core/Json.h"

#include <fstream>
#include <sstream>

namespace engine
{

Result<Json> ParseJson(const std::string& text, const std::string& file)
{
    try
    {
        return Json::parse(text);
    }
    // Not only parse_error: a number too large for a double ("1e309") is an out_of_range error, and
    // any exception let through here would end the game instead of failing one file.
    catch (const Json::exception& e)
    {
        return Error{file, "", std::string("bad JSON: ") + e.what()};
    }
}

Result<std::string> ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return Error{path, "", "cannot open file"};
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
    {
        return Error{path, "", "read failed"};
    }
    return ss.str();
}

} // namespace engine
