// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/ReplayPlayer.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Json.h"
#include "platform/display/Display.h"
#include "platform/display/HeadlessDisplayBackend.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Preferences.h"

namespace app
{

// Loads a recorded run and feeds it back one frame at a time. Load passes on the error of either
// reading or parsing. WritePrefs and SetUpDisplay restore the starting state and leave the player
// unchanged, while Apply uses up one frame per call and nothing here rewinds it.
engine::Result<ReplayPlayer> ReplayPlayer::Load(const std::string& path)
{
    engine::Result<std::string> text = engine::ReadTextFile(path);
    if (!text)
    {
        return text.GetError();
    }
    auto parsed = ReplayFile::Parse(text.Value(), path);
    if (!parsed)
    {
        return parsed.GetError();
    }
    return ReplayPlayer(std::move(parsed.Value()));
}

engine::Status ReplayPlayer::WritePrefs(const std::string& folder) const
{
    if (replay.prefs.empty())
    {
        return {};
    }
    std::error_code ec;
    // The error code is not tested here: if the folder is missing, opening the file fails and the
    // check after close() reports it.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file =
        std::filesystem::path(folder) / std::string(engine::Preferences::kFileName);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << replay.prefs;
    // Closed before the check, because buffered bytes may fail to reach the disk only at this
    // point.
    out.close();
    if (!out)
    {
        return engine::Error{file.string(), "", "cannot write the recorded preferences"};
    }
    return {};
}

void ReplayPlayer::SetUpDisplay(engine::HeadlessDisplayBackend& backend) const
{
    if (!replay.displayModes.empty())
    {
        backend.SetSupportedModes(replay.displayModes);
    }
    // Sizes of zero or less are skipped, so the backend keeps its own; the parser lets such
    // numbers through.
    if (replay.desktopMode.width > 0 && replay.desktopMode.height > 0)
    {
        backend.SetCurrentMode(replay.desktopMode);
    }
    if (replay.windowWidth > 0 && replay.windowHeight > 0)
    {
        backend.ResizeWindow(replay.windowWidth, replay.windowHeight);
    }
    if (replay.fullScreen)
    {
        (void)backend.ApplyWindow(replay.windowWidth, replay.windowHeight, true);
    }
}

double ReplayPlayer::Apply(engine::InputSystem& input, engine::Display* display)
{
    // Advances past the frame at once. There is no bounds check, so calling this after the last
    // frame reads beyond the vector.
    const ReplayFile::Frame& frame = replay.frames[next++];
    if (frame.background && display != nullptr)
    {
        display->SetInBackground(*frame.background);
    }
    for (const ReplayFile::Change& c : frame.changes)
    {
        engine::InputDevice& device = input.GetDevice(c.device);
        if (c.control < 0)
        {
            device.ReleaseAll();
        }
        else
        {
            device.SetRecorded(c.control, c.value);
        }
    }
    return frame.dt;
}

} // namespace app
