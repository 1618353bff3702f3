// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace engine::test
{

/// Every warning and error logged while it lives, so a test can fail on content faults that only log.
/// Captures nest: what one sees is passed on to the sink that was there before it (an outer capture, a
/// test's own sink).
class LogCapture
{
public:
    LogCapture()
    {
        previous = Log::SetSink(
            [this](LogLevel level, std::string_view tag, std::string_view text)
            {
                if (level != LogLevel::Info)
                {
                    lines.push_back(std::string(tag) + ": " + std::string(text));
                }
                if (previous)
                {
                    previous(level, tag, text);
                }
            });
    }
    ~LogCapture() { Log::SetSink(std::move(previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The lines, one per line, for a failure message.
    std::string All() const
    {
        std::string out;
        for (const auto& l : lines)
        {
            out += l + "\n";
        }
        return out;
    }

    std::vector<std::string> lines;

private:
    Log::Sink previous;
};

} // namespace engine::test
