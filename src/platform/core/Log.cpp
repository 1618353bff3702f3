// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace engine
{
namespace
{
// The log is process-wide by nature: it must work before any engine object exists.
Log::Sink& CurrentSink()
{
    // Built on the first call, so code that logs during static initialization still finds a
    // constructed sink. It starts empty, which Write takes to mean standard error.
    static Log::Sink sink;
    return sink;
}

LogLevel& MinimumLevel()
{
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warn:
        return "warn";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
} // namespace

void Log::Info(std::string_view tag, std::string_view message)
{
    Write(LogLevel::Info, tag, message);
}
void Log::Warn(std::string_view tag, std::string_view message)
{
    Write(LogLevel::Warn, tag, message);
}
void Log::Error(std::string_view tag, std::string_view message)
{
    Write(LogLevel::Error, tag, message);
}

Log::Sink Log::SetSink(Sink sink)
{
    // Moves the old sink out before the slot is overwritten, so the caller can hand it back later
    // to restore it.
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Log::SetMinimumLevel(LogLevel level)
{
    MinimumLevel() = level;
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view message)
{
    // The order of the enumerators is the severity: with Warn (1) as minimum, Info (0) is dropped
    // while Warn and Error pass. This comes before the sink check, so an installed sink doesn't
    // get dropped messages either.
    if (static_cast<int>(level) < static_cast<int>(MinimumLevel()))
    {
        return;
    }
    if (CurrentSink())
    {
        CurrentSink()(level, tag, message);
        return;
    }
    // A string_view need not end in a null character, so the length goes along as the precision,
    // which printf takes as an int.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

namespace detail
{
void AssertFailed(const char* condition, const char* message, const char* file, int line)
{
    // Bypasses Write, so neither a sink nor the minimum level can hide the failure.
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, message);
    std::abort();
}
} // namespace detail

} // namespace engine
