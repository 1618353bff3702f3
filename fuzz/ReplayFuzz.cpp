// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
//
// Replay files (recorded runs, JSON lines): a file parses or is an error naming the file, and a replay
// that parses writes out as lines that parse back to the same run.
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "app/ReplayFile.h"

namespace
{
std::string Write(const app::ReplayFile& replay)
{
    std::string text = replay.HeaderJson().dump() + "\n";
    for (const app::ReplayFile::Frame& frame : replay.frames)
    {
        text += app::ReplayFile::FrameJson(frame).dump() + "\n";
    }
    if (!replay.end.empty())
    {
        text += engine::Json{{"end", replay.end}}.dump() + "\n";
    }
    return text;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzWorld::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = "fuzz.replay";
    auto replay = app::ReplayFile::Parse(fuzz::FuzzWorld::Text(data, size), file);
    if (!replay)
    {
        if (replay.GetError().file != file)
        {
            fuzz::FuzzWorld::Fail("an error that does not name the file: " + replay.GetError().Message());
        }
        return 0;
    }
    const std::string written = Write(replay.Value());
    auto again = app::ReplayFile::Parse(written, file);
    if (!again)
    {
        fuzz::FuzzWorld::Fail("a written replay did not parse: " + again.GetError().Message());
    }
    if (Write(again.Value()) != written)
    {
        fuzz::FuzzWorld::Fail("a replay changed through a write and a read");
    }
    return 0;
}
