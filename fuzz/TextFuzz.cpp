// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
//
// Text resources and resource names. The input's first line is a resource name, the rest a text file's
// bytes. A name the check passes resolves inside the data folder; the text splits into lines that join
// back to the file byte for byte.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "FuzzWorld.h"
#include "platform/resources/DataPath.h"
#include "platform/resources/TextResources.h"

namespace
{
namespace fs = std::filesystem;

std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        out += (i == 0 ? "" : "\n") + lines[i];
    }
    return out;
}

bool Inside(const fs::path& folder, const fs::path& path)
{
    const fs::path rel = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzWorld::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = fuzz::FuzzWorld::Text(data, size);
    const std::size_t cut = input.find('\n');
    const std::string_view name = input.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1);

    const std::string folder = fuzz::FuzzWorld::Scratch() + "/text";
    std::error_code ec;
    fs::create_directories(folder + "/local", ec);

    auto path = engine::ResolveDataPath(name, "txt", folder);
    if (engine::CheckResourceName(name).Ok() != path.Ok())
    {
        fuzz::FuzzWorld::Fail("the name check and the path disagree");
    }
    if (path && !Inside(folder, path.Value()))
    {
        fuzz::FuzzWorld::Fail("a name that passed resolves outside the data folder: " + path.Value());
    }

    {
        std::ofstream out(folder + "/local/fuzz.txt", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    engine::TextResources texts(folder);
    auto lines = texts.LoadLines("local/fuzz");
    if (!lines)
    {
        fuzz::FuzzWorld::Fail("a text file did not load: " + lines.GetError().Message());
    }
    if (Join(lines.Value()) != text || engine::TextResources::SplitLines(text) != lines.Value())
    {
        fuzz::FuzzWorld::Fail("lines do not join back to the text");
    }
    // The fuzzed name itself: a missing file or a refused name is an error, never anything else.
    (void)texts.LoadText(name);
    return 0;
}
