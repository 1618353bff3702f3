// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string_view>

namespace engine
{

enum class LogLevel
{
    Info,
    Warn,
    Error
};

/// The engine's log. Messages go to standard error unless a sink is installed (tests count warnings).
class Log final
{
public:
    using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

    static void Info(std::string_view tag, std::string_view message);
    static void Warn(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    /// Replaces the output; an empty sink restores standard error. Returns the previous sink.
    static Sink SetSink(Sink sink);
    /// Messages below this level are dropped (the headless runner keeps its stdout clean of Info).
    static void SetMinimumLevel(LogLevel level);

private:
    static void Write(LogLevel level, std::string_view tag, std::string_view message);
};

} // namespace engine

/// Programmer errors: checked in every build; a failed check logs and aborts.
#define ENGINE_ASSERT(condition, message)                                                                    \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__);                         \
        }                                                                                                    \
    } while (false)

namespace engine::detail
{
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}
