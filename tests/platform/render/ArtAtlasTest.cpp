// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT

// Checks the atlases the build packs from data/art/: every SVG has a sprite, every sprite sits inside its
// page at the size its SVG declares, and no two sprites share pixels.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#ifdef RS_ART_INDEX

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;

// Cross-checks the packed atlas pages, their JSON index and the SVG sources against one another.
// The fixture loads the index for each test and ends the test early if format, version or sprite
// table is off, so the bodies can look sprites up directly. One test compares names and sizes with
// the SVG folder in both directions, one groups the sprites by page and holds their rectangles
// against the real PNG size and each other, and one resolves animation frames to sprite names.
// Both size readers report {0, 0} when they find no size, which callers catch by testing w > 0.
struct Rect
{
    std::string name;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct Size
{
    int w = 0;
    int h = 0;
};

// Width and height from a PNG's IHDR chunk; {0, 0} when the file is not a PNG.
Size ReadPngSize(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Enough for the signature (8 bytes), the chunk's length (4) and type (4), then width at 16
    // and height at 20.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A missing file or one shorter than 24 bytes fails the read, so the stream is tested before
    // the header is looked at.
    if (!in || !std::equal(std::begin(kSignature), std::end(kSignature), header) ||
        std::string(reinterpret_cast<char*>(header + 12), 4) != "IHDR")
    {
        return {};
    }
    // PNG stores numbers with the high byte first: 00 00 02 00 is 2 * 256 = 512. Each byte is
    // widened to unsigned before the shift, since a high byte of 0x80 or more would not fit a
    // signed int.
    auto be32 = [&](int at)
    {
        return static_cast<int>((std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
                                (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]});
    };
    return {be32(16), be32(20)};
}

// The pixel size an SVG asks for on its root element.
Size ReadSvgSize(const fs::path& path)
{
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch root;
    if (!std::regex_search(text, root, std::regex("<svg[^>]*>")))
    {
        return {};
    }
    // Searching the root tag alone keeps the width and height of shapes inside the drawing out of
    // the result.
    const std::string tag = root.str();
    std::smatch w;
    std::smatch h;
    // The leading \s stops stroke-width from matching. Digits must fill the quotes, so "64px" or
    // "12.5" counts as no size.
    if (!std::regex_search(tag, w, std::regex(R"re(\swidth="(\d+)")re")) ||
        !std::regex_search(tag, h, std::regex(R"re(\sheight="(\d+)")re")))
    {
        return {};
    }
    return {std::stoi(w[1].str()), std::stoi(h[1].str())};
}

class ArtAtlasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::ifstream in(kIndex);
        ASSERT_TRUE(in) << "atlas index missing: " << kIndex << " (build the art target)";
        // The false turns exceptions off; a syntax error then gives a discarded value, which the
        // next line tests.
        index = json::parse(in, nullptr, false);
        ASSERT_FALSE(index.is_discarded()) << kIndex << " is not JSON";
        ASSERT_EQ(index.value("format", ""), "repairshift-atlas");
        ASSERT_EQ(index.value("version", 0), 1);
        // contains comes first because operator[] on a non-const json adds a null entry for a
        // missing key.
        ASSERT_TRUE(index.contains("sprites") && index["sprites"].is_object());
    }

    const fs::path kIndex = RS_ART_INDEX;
    const fs::path kArtSource = fs::path(RS_DATA_DIR) / "art";
    json index;
};

TEST_F(ArtAtlasTest, EverySvgIsASpriteOfItsDeclaredSize)
{
    std::set<std::string> svgNames;
    for (const auto& entry : fs::recursive_directory_iterator(kArtSource))
    {
        if (entry.path().extension() != ".svg")
        {
            continue;
        }
        // Folders do not enter the sprite's name: ui/star.svg is looked up as star.
        const std::string name = entry.path().stem().string();
        svgNames.insert(name);
        ASSERT_TRUE(index["sprites"].contains(name)) << entry.path() << " has no sprite in the index";
        const json& sprite = index["sprites"][name];
        const Size declared = ReadSvgSize(entry.path());
        ASSERT_GT(declared.w, 0) << entry.path() << ": root element needs integer width and height";
        EXPECT_EQ(sprite.at("w").get<int>(), declared.w) << name;
        EXPECT_EQ(sprite.at("h").get<int>(), declared.h) << name;
    }
    EXPECT_FALSE(svgNames.empty());
    // The other direction: finds a sprite left in the index after its SVG was removed or renamed.
    for (const auto& [name, sprite] : index["sprites"].items())
    {
        EXPECT_TRUE(svgNames.count(name)) << "index lists " << name << ", which has no SVG";
    }
}

TEST_F(ArtAtlasTest, RectsLieInsideTheirPagesWithoutOverlap)
{
    std::map<std::string, std::vector<Rect>> pages;
    for (const auto& [name, sprite] : index["sprites"].items())
    {
        Rect rect{name, sprite.at("x").get<int>(), sprite.at("y").get<int>(), sprite.at("w").get<int>(),
                  sprite.at("h").get<int>()};
        // Grouped by page, because sprites on different pages may use the same coordinates.
        pages[sprite.at("atlas").get<std::string>()].push_back(rect);
        const json& pivot = sprite.at("pivot");
        ASSERT_EQ(pivot.size(), 2u) << name;
        for (const json& component : pivot)
        {
            EXPECT_GE(component.get<double>(), 0.0) << name;
            EXPECT_LE(component.get<double>(), 1.0) << name;
        }
        EXPECT_GT(sprite.at("ppu").get<double>(), 0.0) << name;
    }
    for (const auto& [page, rects] : pages)
    {
        // filename() drops folders, so "sub/page.png" becomes "page.png" and no longer equals the
        // entry.
        EXPECT_EQ(fs::path(page).filename().string(), page) << "atlas names a file beside the index";
        const Size size = ReadPngSize(kIndex.parent_path() / page);
        ASSERT_GT(size.w, 0) << page << " is missing or not a PNG";
        for (size_t i = 0; i < rects.size(); ++i)
        {
            const Rect& a = rects[i];
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.w > 0 && a.h > 0 && a.x + a.w <= size.w &&
                        a.y + a.h <= size.h)
                << a.name << " lies outside " << page << " (" << size.w << "x" << size.h << ")";
            // Starting at i + 1 tests each pair once and no rectangle against itself.
            for (size_t j = i + 1; j < rects.size(); ++j)
            {
                const Rect& b = rects[j];
                // One separated side is enough, and touching edges are allowed: with a at x 0 and
                // width 10, b may start at 10 but not at 9.
                const bool apart =
                    a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << a.name << " overlaps " << b.name << " on " << page;
            }
        }
    }
}

TEST_F(ArtAtlasTest, AnimationFramesNameSprites)
{
    std::ifstream in(kArtSource / "sprites.json");
    const json meta = json::parse(in, nullptr, false);
    ASSERT_FALSE(meta.is_discarded());
    // Without an animations entry the loop has nothing to do and the test passes.
    const json animations = meta.value("animations", json::object());
    for (const auto& [name, animation] : animations.items())
    {
        for (const json& frame : animation.at("frames"))
        {
            EXPECT_TRUE(index["sprites"].contains(frame.get<std::string>()))
                << "animation " << name << " uses unknown frame " << frame;
        }
    }
}

} // namespace

#endif
