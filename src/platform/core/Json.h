// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace engine
{

using Json = nlohmann::json;

/// Parses JSON text. Never throws: a syntax error, or a number too large for a double, comes back as an
/// error naming the file and the byte offset.
Result<Json> ParseJson(const std::string& text, const std::string& file);
/// Reads a whole file into a string.
Result<std::string> ReadTextFile(const std::string& path);

} // namespace engine
