// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/ReplayRecorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/input/InputSystem.h"

namespace app
{
namespace
{

/// Frames between flushes: about a second of play.
constexpr long kFlushEvery = 60;

/// "replay-20261224-095909-042.jsonl": UTC date, time and milliseconds, all of fixed width, so the names
/// sort in the order the runs started.
std::string StampedName()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    char name[64];
    std::snprintf(name, sizeof name, "replay-%s-%03d.jsonl", stamp, static_cast<int>(millis));
    return name;
}

/// Removes the oldest replays of the folder so that at most keep remain. Names sort by time.
void Prune(const std::filesystem::path& folder, int keep)
{
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.rfind("replay-", 0) == 0 &&
            entry.path().extension() == ".jsonl")
        {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < found.size(); ++i)
    {
        std::filesystem::remove(found[i], ec);
    }
}

} // namespace

engine::Result<std::unique_ptr<ReplayRecorder>>
ReplayRecorder::Start(const std::string& folder, const ReplayFile& header, engine::InputSystem& input)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
    {
        return engine::Error{folder, "", "cannot make the replay folder: " + ec.message()};
    }
    std::filesystem::path file = std::filesystem::path(folder) / StampedName();
    // Two runs started in the same millisecond: the second waits for the next one.
    while (std::filesystem::exists(file, ec))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        file = std::filesystem::path(folder) / StampedName();
    }
    auto recorder = StartFile(file.string(), header, input);
    if (recorder)
    {
        Prune(folder, kKept);
    }
    return recorder;
}

engine::Result<std::unique_ptr<ReplayRecorder>>
ReplayRecorder::StartFile(const std::string& path, const ReplayFile& header, engine::InputSystem& input)
{
    std::unique_ptr<ReplayRecorder> r(new ReplayRecorder(path, input));
    r->out = std::fopen(path.c_str(), "wb");
    if (r->out == nullptr)
    {
        return engine::Error{path, "", "cannot write the replay file"};
    }
    std::string line = header.HeaderJson().dump() + "\n";
    std::fwrite(line.data(), 1, line.size(), r->out);
    std::fflush(r->out);
    r->Observe(true);
    return r;
}

ReplayRecorder::~ReplayRecorder()
{
    if (out != nullptr)
    {
        // No end line: the run stopped without saying why.
        Observe(false);
        std::fclose(out);
    }
}

void ReplayRecorder::Observe(bool on)
{
    engine::InputDeviceObserver* o = on ? this : nullptr;
    input.GetKeyboard().SetObserver(o);
    input.GetMouse().SetObserver(o);
    input.GetGamepad().SetObserver(o);
    input.GetTouchscreen().SetObserver(o);
}

void ReplayRecorder::BeginFrame(double dt, bool background)
{
    if (out == nullptr)
    {
        return;
    }
    pending.dt = dt;
    if (lastBackground != background)
    {
        // The first frame says where the window stands only when it starts in the background.
        if (lastBackground.has_value() || background)
        {
            pending.background = background;
        }
        lastBackground = background;
    }
    std::string line = ReplayFile::FrameJson(pending).dump() + "\n";
    std::fwrite(line.data(), 1, line.size(), out);
    if (++frames % kFlushEvery == 0)
    {
        std::fflush(out);
    }
    pending = {};
    inFrame = true;
}

void ReplayRecorder::Finish(const std::string& why)
{
    if (out == nullptr)
    {
        return;
    }
    Observe(false);
    std::string line = engine::Json{{"end", why}}.dump() + "\n";
    std::fwrite(line.data(), 1, line.size(), out);
    std::fclose(out);
    out = nullptr;
}

void ReplayRecorder::ControlSet(const engine::InputDevice& device, int control, engine::Vec2 value)
{
    if (!inFrame && out != nullptr)
    {
        pending.changes.push_back({device.GetKind(), control, value});
    }
}

void ReplayRecorder::AllReleased(const engine::InputDevice& device)
{
    if (!inFrame && out != nullptr)
    {
        pending.changes.push_back({device.GetKind(), -1, {}});
    }
}

} // namespace app
