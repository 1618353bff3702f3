// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
//
// The preferences file: whatever it holds, the store opens (setting a bad file aside), every key reads
// with its default, and what it then saves reads back exactly, a value of any bytes included.
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "FuzzWorld.h"
#include "platform/prefs/Preferences.h"

namespace
{
namespace fs = std::filesystem;

// The keys the game stores, and one no file has.
constexpr const char* kKeys[] = {"lvl",         "mode",    "hardCount",  "gallery", "beel", "sfxVolume",
                                 "musicVolume", "rebinds", "fullscreen", "1H",      "13H",  "probe"};

struct Snapshot
{
    bool has[std::size(kKeys)] = {};
    int ints[std::size(kKeys)] = {};
    std::uint32_t floats[std::size(kKeys)] = {};
    std::string strings[std::size(kKeys)];

    explicit Snapshot(const engine::Preferences& prefs)
    {
        for (std::size_t i = 0; i < std::size(kKeys); ++i)
        {
            has[i] = prefs.HasKey(kKeys[i]);
            ints[i] = prefs.GetInt(kKeys[i], -7);
            floats[i] = std::bit_cast<std::uint32_t>(prefs.GetFloat(kKeys[i], -7.5f));
            strings[i] = prefs.GetString(kKeys[i], "default");
        }
    }
    bool operator==(const Snapshot& o) const
    {
        for (std::size_t i = 0; i < std::size(kKeys); ++i)
        {
            if (has[i] != o.has[i] || ints[i] != o.ints[i] || floats[i] != o.floats[i] ||
                strings[i] != o.strings[i])
            {
                return false;
            }
        }
        return true;
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzWorld::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string folder = fuzz::FuzzWorld::Scratch() + "/prefs";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const std::string file = folder + "/" + std::string(engine::Preferences::kFileName);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    const std::string bytes(fuzz::FuzzWorld::Text(data, size));
    std::string expected;
    {
        engine::Preferences prefs(folder);
        const bool loaded = fs::exists(file, ec);
        if (!loaded && !fs::exists(file + ".bad-1", ec))
        {
            fuzz::FuzzWorld::Fail("a file that did not load was not set aside");
        }
        // The input itself as a value: any bytes must survive the file.
        prefs.SetString("probe", bytes);
        if (!prefs.Flush().Ok())
        {
            fuzz::FuzzWorld::Fail("flush failed");
        }
        Snapshot before(prefs);
        engine::Preferences again(folder);
        if (fs::exists(file + (loaded ? ".bad-1" : ".bad-2"), ec))
        {
            fuzz::FuzzWorld::Fail("a file the store wrote was set aside when read back");
        }
        if (!(Snapshot(again) == before))
        {
            fuzz::FuzzWorld::Fail("values changed through a save and a load");
        }
        expected = again.GetString("probe");
    }
    if (expected != bytes)
    {
        fuzz::FuzzWorld::Fail("a string value did not read back byte for byte");
    }
    return 0;
}
