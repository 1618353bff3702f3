// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz
{

/// What every fuzz target shares: the game's data folder, a silent log and a scratch folder. The targets
/// feed thousands of bad files a second, so the warnings the loaders log for them go nowhere.
class FuzzWorld final
{
public:
    /// Silences the engine log; call once from each target's LLVMFuzzerInitialize.
    static void QuietLog();
    /// The game's data folder (RS_DATA_DIR, else the source tree's).
    static std::string Data();
    /// A folder of this process for files a target writes, in memory (/dev/shm) when there is one, and
    /// removed when the process exits.
    static const std::string& Scratch();
    /// The input as text.
    static std::string_view Text(const std::uint8_t* data, std::size_t size)
    {
        return {reinterpret_cast<const char*>(data), size};
    }
    /// Ends the run with a message when a property the target checks does not hold; libFuzzer saves the
    /// input that did it.
    [[noreturn]] static void Fail(const std::string& what);
};

} // namespace fuzz
