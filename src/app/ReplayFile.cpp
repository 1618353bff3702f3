// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/ReplayFile.h"

#include <cmath>
#include <sstream>

namespace app
{
namespace
{

const char* DevicePath(engine::DeviceKind kind)
{
    switch (kind)
    {
    case engine::DeviceKind::Keyboard:
        return "<Keyboard>";
    case engine::DeviceKind::Mouse:
        return "<Mouse>";
    case engine::DeviceKind::Gamepad:
        return "<Gamepad>";
    case engine::DeviceKind::Touchscreen:
        return "<Touchscreen>";
    }
    return "<Keyboard>";
}

std::optional<engine::DeviceKind> DeviceFromPath(std::string_view path)
{
    for (engine::DeviceKind kind : {engine::DeviceKind::Keyboard, engine::DeviceKind::Mouse,
                                    engine::DeviceKind::Gamepad, engine::DeviceKind::Touchscreen})
    {
        if (path == DevicePath(kind))
        {
            return kind;
        }
    }
    return std::nullopt;
}

bool IsFiniteNumber(const engine::Json& j)
{
    return j.is_number() && std::isfinite(j.get<double>());
}

std::string ParseChange(const engine::Json& item, ReplayFile::Frame& frame)
{
    if (!item.is_array() || item.empty() || !item[0].is_string())
    {
        return "a change is [path, value...]";
    }
    const std::string path = item[0].get<std::string>();
    if (path == "background")
    {
        if (item.size() != 2 || !item[1].is_number_integer())
        {
            return "a background change is [\"background\", 0 or 1]";
        }
        frame.background = item[1].get<int>() != 0;
        return {};
    }
    ReplayFile::Change change;
    if (auto device = DeviceFromPath(path))
    {
        if (item.size() != 1)
        {
            return "a device release is [\"<Device>\"] alone";
        }
        change.device = *device;
        frame.changes.push_back(change);
        return {};
    }
    auto parsed = engine::InputDevice::ParsePath(path);
    if (!parsed)
    {
        return parsed.GetError().Message();
    }
    change.device = parsed->first;
    change.control = parsed->second;
    const engine::ControlInfo& info =
        engine::InputDevice::LayoutOf(change.device).controls[static_cast<std::size_t>(change.control)];
    if (info.source != engine::ControlSource::Set)
    {
        return "'" + path + "' is worked out from other controls and is never recorded";
    }
    const std::size_t values = info.kind == engine::ControlKind::Vector2 ? 2 : 1;
    if (item.size() != values + 1 || !IsFiniteNumber(item[1]) || (values == 2 && !IsFiniteNumber(item[2])))
    {
        return "'" + path + "' takes " + std::to_string(values) + " finite number" + (values == 2 ? "s" : "");
    }
    change.value.x = item[1].get<float>();
    change.value.y = values == 2 ? item[2].get<float>() : 0.0f;
    frame.changes.push_back(change);
    return {};
}

} // namespace

engine::Json ReplayFile::HeaderJson() const
{
    engine::Json modes = engine::Json::array();
    for (const engine::DisplayMode& m : displayModes)
    {
        modes.push_back({m.width, m.height, m.refreshRateHz});
    }
    return {{"format", "repairshift-replay"},
            {"version", kVersion},
            {"build", build},
            {"seed", seed},
            {"scene", scene},
            {"prefs", prefs},
            {"displayModes", modes},
            {"desktopMode", {desktopMode.width, desktopMode.height, desktopMode.refreshRateHz}},
            {"window", {windowWidth, windowHeight}},
            {"fullScreen", fullScreen}};
}

engine::Json ReplayFile::ChangeJson(const Change& change)
{
    if (change.control < 0)
    {
        return engine::Json::array({DevicePath(change.device)});
    }
    const engine::DeviceLayout& layout = engine::InputDevice::LayoutOf(change.device);
    const engine::ControlInfo& info = layout.controls[static_cast<std::size_t>(change.control)];
    engine::Json item = engine::Json::array({"<" + layout.name + ">/" + info.name, change.value.x});
    if (info.kind == engine::ControlKind::Vector2)
    {
        item.push_back(change.value.y);
    }
    return item;
}

engine::Json ReplayFile::FrameJson(const Frame& frame)
{
    engine::Json line = engine::Json::array({frame.dt});
    if (frame.background)
    {
        line.push_back(engine::Json::array({"background", *frame.background ? 1 : 0}));
    }
    for (const Change& c : frame.changes)
    {
        line.push_back(ChangeJson(c));
    }
    return line;
}

engine::Result<ReplayFile> ReplayFile::Parse(std::string_view text, const std::string& file)
{
    ReplayFile replay;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    bool header = false;
    auto fail = [&](const std::string& why) {
        return engine::Error{file, "line " + std::to_string(lineNo), why};
    };
    while (std::getline(in, raw))
    {
        ++lineNo;
        if (raw.find_first_not_of(" \t\r") == std::string::npos)
        {
            continue;
        }
        engine::Json j = engine::Json::parse(raw, nullptr, false);
        if (j.is_discarded())
        {
            // A run that crashed mid-write leaves a cut last line; everything before it still plays.
            if (header && in.peek() == std::char_traits<char>::eof())
            {
                break;
            }
            return fail("not JSON");
        }
        if (!header)
        {
            if (!j.is_object() || j.value("format", "") != "repairshift-replay")
            {
                return fail("not a replay file (its first line names no \"repairshift-replay\" format)");
            }
            if (j.value("version", 0) != kVersion)
            {
                return fail("replay version " + j.value("version", engine::Json(0)).dump() + " is not " +
                            std::to_string(kVersion));
            }
            try
            {
                replay.build = j.at("build").get<std::string>();
                replay.seed = j.at("seed").get<std::uint64_t>();
                replay.scene = j.at("scene").get<int>();
                replay.prefs = j.at("prefs").get<std::string>();
                for (const auto& m : j.at("displayModes"))
                {
                    replay.displayModes.push_back(
                        {m.at(0).get<int>(), m.at(1).get<int>(), m.at(2).get<int>()});
                }
                const auto& d = j.at("desktopMode");
                replay.desktopMode = {d.at(0).get<int>(), d.at(1).get<int>(), d.at(2).get<int>()};
                replay.windowWidth = j.at("window").at(0).get<int>();
                replay.windowHeight = j.at("window").at(1).get<int>();
                replay.fullScreen = j.at("fullScreen").get<bool>();
            }
            catch (const engine::Json::exception& e)
            {
                return fail(std::string("header: ") + e.what());
            }
            if (replay.scene < 0)
            {
                return fail("header: a scene number is not negative");
            }
            header = true;
            continue;
        }
        if (!replay.end.empty())
        {
            return fail("nothing may follow the end line");
        }
        if (j.is_object())
        {
            if (!j.contains("end") || !j["end"].is_string() || j["end"].get<std::string>().empty())
            {
                return fail("expected a frame or {\"end\": \"why\"}");
            }
            replay.end = j["end"].get<std::string>();
            continue;
        }
        if (!j.is_array() || j.empty() || !IsFiniteNumber(j[0]) || j[0].get<double>() < 0.0)
        {
            return fail("a frame starts with its frame time in seconds");
        }
        Frame frame;
        frame.dt = j[0].get<double>();
        for (std::size_t i = 1; i < j.size(); ++i)
        {
            if (std::string why = ParseChange(j[i], frame); !why.empty())
            {
                return fail(why);
            }
        }
        replay.frames.push_back(std::move(frame));
    }
    if (!header)
    {
        return engine::Error{file, "", "empty: not a replay file"};
    }
    return replay;
}

} // namespace app
