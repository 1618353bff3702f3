// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/ReplayFile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace app
{
namespace
{

// Turns a replay into JSON lines and back. The writing half builds one JSON value per line: the
// header, then frames, each made of its changes. Parse does the reverse over a whole text,
// expecting the header first, then frames, then at most one end line, and hands each change to
// ParseChange. Failures inside travel as a returned message or an exception, and Parse turns both
// into an error that carries the line number.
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

// Compares the whole path with each DevicePath, so reading and writing a bare device share one
// spelling. "<Mouse>/position" matches none of them and goes on to be read as a control path.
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
    // The type test must come first: get<double>() throws on a value that is not a number, such as
    // a string.
    return j.is_number() && std::isfinite(j.get<double>());
}

// A recorded value becomes a float: one beyond a float's range has no float to become.
bool IsFloat(const engine::Json& j)
{
    // 1e39 is a finite double but exceeds the largest float, about 3.4e38, so it is refused here.
    return IsFiniteNumber(j) && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

// A header number that must be a whole number and fit an int; anything else is a header error, never a
// conversion of a value that does not fit.
int HeaderInt(const engine::Json& j)
{
    // Large unsigned values need their own comparison: 18446744073709551615 read as a signed
    // 64-bit number becomes -1 and would pass both signed limits. 3000000000 is above 2147483647
    // and fails, and so does 1280.0, because it is stored as a floating-point number.
    if (!j.is_number_integer() || j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
        (j.is_number_unsigned()
             ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
             : j.get<std::int64_t>() > std::numeric_limits<int>::max()))
    {
        // Parse calls this inside its try block, which turns the exception into a header error.
        throw std::out_of_range("expected a whole number, not " + j.dump());
    }
    return j.get<int>();
}

// Returns an empty string on success and the reason otherwise. The frame is touched only after an
// entry has passed its checks.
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
        // A later background entry in the same frame replaces an earlier one, since the frame
        // holds a single state.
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
        // The control index keeps its default of -1 here, which is what marks a release of the
        // whole device.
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
    // The array holds the path plus its values, so a 2D control needs three elements and a button
    // or axis two. The size is tested before item[1] and item[2] are read.
    const std::size_t values = info.kind == engine::ControlKind::Vector2 ? 2 : 1;
    if (item.size() != values + 1 || !IsFloat(item[1]) || (values == 2 && !IsFloat(item[2])))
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
    // Made an array explicitly so that a run without display modes writes [] and not null.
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

// The inverse of ParseChange for one entry. A control of 0 or more must be a valid index into its
// device's layout.
engine::Json ReplayFile::ChangeJson(const Change& change)
{
    // Tested before the layout lookup, because -1 cast to std::size_t would become a huge index.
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
    // Written only when the state changed, so "came back" (0) stays distinct from "no change" (no
    // entry).
    if (frame.background)
    {
        line.push_back(engine::Json::array({"background", *frame.background ? 1 : 0}));
    }
    // Order is kept: when one control is set twice between frames, the later value must also win
    // on replay.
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
    // Captures the line counter by reference, so each error names the line being read at the time
    // of the failure.
    auto fail = [&](const std::string& why) {
        return engine::Error{file, "line " + std::to_string(lineNo), why};
    };
    while (std::getline(in, raw))
    {
        // Counted before blank lines are skipped, so the numbers in errors match the file as an
        // editor shows it.
        ++lineNo;
        if (raw.find_first_not_of(" \t\r") == std::string::npos)
        {
            continue;
        }
        // The last argument turns exceptions off; bad text comes back as a discarded value
        // instead.
        engine::Json j = engine::Json::parse(raw, nullptr, false);
        if (j.is_discarded())
        {
            // A run that crashed mid-write leaves a cut last line; everything before it still plays.
            if (header && in.peek() == std::char_traits<char>::eof())
            {
                // Leaves the loop with the frames read so far and still returns a usable replay.
                break;
            }
            return fail("not JSON");
        }
        if (!header)
        {
            // Looked up, not read with value(): a field of the wrong type must fail the file, not throw.
            const auto format = j.is_object() ? j.find("format") : j.end();
            if (!j.is_object() || format == j.end() || *format != "repairshift-replay")
            {
                return fail("not a replay file (its first line names no \"repairshift-replay\" format)");
            }
            const auto version = j.find("version");
            if (version == j.end() || !version->is_number_integer() || *version != kVersion)
            {
                return fail("replay version " +
                            (version == j.end() ? std::string("missing") : version->dump()) + " is not " +
                            std::to_string(kVersion));
            }
            try
            {
                replay.build = j.at("build").get<std::string>();
                // The parser stores 7 as unsigned but -1 as signed, so this test refuses negative
                // seeds before they could wrap into huge ones.
                if (!j.at("seed").is_number_unsigned())
                {
                    throw std::out_of_range("expected a seed from 0 up, not " + j.at("seed").dump());
                }
                replay.seed = j.at("seed").get<std::uint64_t>();
                replay.scene = HeaderInt(j.at("scene"));
                replay.prefs = j.at("prefs").get<std::string>();
                // at() throws on a missing field or a short entry, so a mode with only two numbers
                // ends in the catch below.
                for (const auto& m : j.at("displayModes"))
                {
                    replay.displayModes.push_back(
                        {HeaderInt(m.at(0)), HeaderInt(m.at(1)), HeaderInt(m.at(2))});
                }
                const auto& d = j.at("desktopMode");
                replay.desktopMode = {HeaderInt(d.at(0)), HeaderInt(d.at(1)), HeaderInt(d.at(2))};
                replay.windowWidth = HeaderInt(j.at("window").at(0));
                replay.windowHeight = HeaderInt(j.at("window").at(1));
                replay.fullScreen = j.at("fullScreen").get<bool>();
            }
            catch (const std::exception& e)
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
        // Checked before the line's type is looked at, so a second end line is refused as well as
        // a late frame.
        if (!replay.end.empty())
        {
            return fail("nothing may follow the end line");
        }
        if (j.is_object())
        {
            // The reason may not be empty, because an empty end stands for a replay that stops
            // without an end line.
            if (!j.contains("end") || !j["end"].is_string() || j["end"].get<std::string>().empty())
            {
                return fail("expected a frame or {\"end\": \"why\"}");
            }
            replay.end = j["end"].get<std::string>();
            continue;
        }
        // A frame time of 0 is accepted, a negative one is not.
        if (!j.is_array() || j.empty() || !IsFiniteNumber(j[0]) || j[0].get<double>() < 0.0)
        {
            return fail("a frame starts with its frame time in seconds");
        }
        Frame frame;
        frame.dt = j[0].get<double>();
        for (std::size_t i = 1; i < j.size(); ++i)
        {
            // One bad change fails the whole file, since skipping it would make the replayed input
            // differ from the recording.
            if (std::string why = ParseChange(j[i], frame); !why.empty())
            {
                return fail(why);
            }
        }
        replay.frames.push_back(std::move(frame));
    }
    // Reached with an empty text or one of blank lines only.
    if (!header)
    {
        return engine::Error{file, "", "empty: not a replay file"};
    }
    return replay;
}

} // namespace app
