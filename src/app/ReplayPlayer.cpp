// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/ReplayPlayer.h"

#include "platform/core/Json.h"
#include "platform/display/Display.h"
#include "platform/display/HeadlessDisplayBackend.h"
#include "platform/input/InputSystem.h"

namespace app
{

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

void ReplayPlayer::SetUpDisplay(engine::HeadlessDisplayBackend& backend) const
{
    if (!replay.displayModes.empty())
    {
        backend.SetSupportedModes(replay.displayModes);
    }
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
