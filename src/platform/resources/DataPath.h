// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace engine
{

/// The folder all content is loaded from: the environment variable RS_DATA_DIR when it is set and not
/// empty, else the folder the build was configured with, else "./data". Read again at every call.
std::string DataFolder();

/// Checks that a resource name stays inside the data folder: a relative path of '/'-separated parts,
/// none of them empty, "." or "..", with no backslash and no NUL. "local/m" passes; "/etc/passwd",
/// "../x", "a/../b", "a//b", "a\\b" and "" are refused with the reason.
[[nodiscard]] Status CheckResourceName(std::string_view name);

/// The file a resource name refers to: `<dataFolder>/<name>.<extension>` ("local/m" with "txt" is
/// `<data>/local/m.txt`). `extension` is written without the dot; an empty one adds nothing. A name that
/// CheckResourceName refuses gives that error and no path. The file is not required to exist.
[[nodiscard]] Result<std::string> ResolveDataPath(std::string_view name, std::string_view extension);
/// The same, under a given data folder instead of DataFolder().
[[nodiscard]] Result<std::string> ResolveDataPath(std::string_view name, std::string_view extension,
                                                  const std::string& dataFolder);

} // namespace engine
