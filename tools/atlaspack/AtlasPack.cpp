// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT

// rs-atlaspack: packs the PNGs rendered from data/art/ into atlas pages and writes the atlas index.
//
//   rs-atlaspack --list <sprites.list> --meta <sprites.json> --out <dir>
//
// The list has one sprite per line: name, atlas group, rendered PNG, source SVG (tab separated).
// Per-sprite pivots and pixels per unit come from sprites.json; everything else has its defaults.
// The index is written last and atomically, so a failed run never leaves an index that points at
// atlas pages from another run.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "ShelfPacker.h"

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;

// An entry is filled in stages: ReadList sets the four strings, ApplyMeta sets pivot and ppu, and
// main loads the image once the metadata has passed its checks.
struct SpriteEntry
{
    std::string name;
    std::string group;
    std::string png;
    std::string svg;
    // Owned through a plain pointer with no destructor behind it, so copies share the surface.
    // ReadList copies entries only while this is still null, and main frees each surface once at
    // the end.
    SDL_Surface* image = nullptr;
    // Pivots are fractions of the sprite's size, not pixels; ReadPivot keeps them within 0 to 1.
    double pivotX = 0.5;
    double pivotY = 0.5;
    double ppu = 80.0;
};

// The initial values double as the defaults for an atlas that leaves out a key in sprites.json.
struct GroupDef
{
    int maxSize = 2048;
    // Pixels added on each side, so a sprite grows by twice this in width and in height.
    int padding = 2;
};

// Being noreturn lets callers go on as if the checked condition held, and lets ReadJson end in a
// catch block without returning a value. std::exit does not unwind the stack, so locals of the
// callers are not destroyed.
[[noreturn]] void Fail(const std::string& message)
{
    std::cerr << "rs-atlaspack: error: " << message << "\n";
    std::exit(1);
}

// Rejecting unknown keys turns a misspelt setting into an error; otherwise the default would apply
// unnoticed.
void CheckKeys(const json& object, const std::set<std::string>& allowed, const std::string& where)
{
    if (!object.is_object())
    {
        Fail(where + ": expected an object");
    }
    for (const auto& [key, value] : object.items())
    {
        if (allowed.count(key) == 0)
        {
            Fail(where + ": unknown key \"" + key + "\"");
        }
    }
}

void ReadPivot(const json& value, const std::string& where, double& x, double& y)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    {
        Fail(where + ": pivot must be [x, y]");
    }
    // The outputs are overwritten before the range check, which is harmless because Fail ends the
    // process and no caller sees a rejected pivot.
    x = value[0].get<double>();
    y = value[1].get<double>();
    if (x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0)
    {
        Fail(where + ": pivot components must lie in [0, 1]");
    }
}

double ReadPpu(const json& value, const std::string& where)
{
    if (!value.is_number() || value.get<double>() <= 0.0)
    {
        Fail(where + ": ppu must be a positive number");
    }
    return value.get<double>();
}

std::vector<SpriteEntry> ReadList(const fs::path& listPath)
{
    std::ifstream in(listPath);
    if (!in)
    {
        Fail("cannot read " + listPath.string());
    }
    std::vector<SpriteEntry> sprites;
    std::set<std::string> seen;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line))
    {
        // Counted before blank lines are skipped, so the number in an error matches the line in an
        // editor.
        ++lineNumber;
        if (line.empty())
        {
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream split(line);
        std::string cell;
        // An empty field between tabs still gives a cell, but nothing after a final tab gives
        // none: "a", tab, "b", tab, "c", tab yields 3 cells and is rejected below.
        while (std::getline(split, cell, '\t'))
        {
            cells.push_back(cell);
        }
        if (cells.size() != 4)
        {
            Fail(listPath.string() + ":" + std::to_string(lineNumber) + ": expected 4 tab-separated fields");
        }
        // Names must be unique across all groups, not just within one, because the index keeps
        // every sprite in a single object keyed by name.
        if (!seen.insert(cells[0]).second)
        {
            Fail("sprite name \"" + cells[0] + "\" is used by two SVG files (" + cells[3] + ")");
        }
        SpriteEntry entry;
        entry.name = cells[0];
        entry.group = cells[1];
        entry.png = cells[2];
        entry.svg = cells[3];
        sprites.push_back(entry);
    }
    return sprites;
}

json ReadJson(const fs::path& path)
{
    std::ifstream in(path);
    if (!in)
    {
        Fail("cannot read " + path.string());
    }
    try
    {
        return json::parse(in);
    }
    catch (const json::exception& e)
    {
        Fail(path.string() + ": " + e.what());
    }
}

// Applies sprites.json to the list and checks that it only talks about sprites that exist.
std::map<std::string, GroupDef> ApplyMeta(const json& meta, const std::string& metaName,
                                          std::vector<SpriteEntry>& sprites)
{
    CheckKeys(meta, {"format", "version", "defaults", "atlases", "sprites", "animations"}, metaName);
    if (meta.value("format", "") != "repairshift-sprites" || meta.value("version", 0) != 1)
    {
        Fail(metaName + ": expected format \"repairshift-sprites\" version 1");
    }
    double defaultPivotX = 0.5;
    double defaultPivotY = 0.5;
    double defaultPpu = 80.0;
    if (meta.contains("defaults"))
    {
        // Indexing a const json object with a missing key is undefined, so each optional key is
        // tested with contains first.
        const json& defaults = meta["defaults"];
        CheckKeys(defaults, {"pivot", "ppu"}, metaName + ": /defaults");
        if (defaults.contains("pivot"))
        {
            ReadPivot(defaults["pivot"], metaName + ": /defaults", defaultPivotX, defaultPivotY);
        }
        if (defaults.contains("ppu"))
        {
            defaultPpu = ReadPpu(defaults["ppu"], metaName + ": /defaults");
        }
    }

    // An ordered map, so main packs and reports the atlases by name, whatever their order in the
    // JSON.
    std::map<std::string, GroupDef> groups;
    if (!meta.contains("atlases"))
    {
        Fail(metaName + ": /atlases is missing");
    }
    for (const auto& [name, def] : meta["atlases"].items())
    {
        const std::string where = metaName + ": /atlases/" + name;
        CheckKeys(def, {"maxSize", "padding"}, where);
        GroupDef group;
        // Passing the current field as fallback keeps the struct's default when the key is absent;
        // an empty definition gives 2048 and 2.
        group.maxSize = def.value("maxSize", group.maxSize);
        group.padding = def.value("padding", group.padding);
        if (group.maxSize < 64 || group.maxSize > 8192 || group.padding < 0 || group.padding > 16)
        {
            Fail(where + ": maxSize must be 64..8192 and padding 0..16");
        }
        groups[name] = group;
    }

    // Points into the caller's vector, so sprites must not grow or be reordered while this map is
    // in use. Writing through it changes the entries that main goes on to pack.
    std::map<std::string, SpriteEntry*> byName;
    for (SpriteEntry& sprite : sprites)
    {
        // main walks the groups and picks up their sprites, so a sprite whose group is not listed
        // would otherwise be dropped from the output without a word.
        if (groups.count(sprite.group) == 0)
        {
            Fail(sprite.svg + ": folder \"" + sprite.group + "\" is not an atlas listed in " + metaName);
        }
        // Defaults go to every sprite first; the per-sprite section below then overrides just the
        // keys it names, so a sprite may set its ppu and keep the default pivot.
        sprite.pivotX = defaultPivotX;
        sprite.pivotY = defaultPivotY;
        sprite.ppu = defaultPpu;
        byName[sprite.name] = &sprite;
    }
    if (meta.contains("sprites"))
    {
        for (const auto& [name, def] : meta["sprites"].items())
        {
            const std::string where = metaName + ": /sprites/" + name;
            auto found = byName.find(name);
            if (found == byName.end())
            {
                Fail(where + ": no SVG of that name");
            }
            CheckKeys(def, {"pivot", "ppu"}, where);
            if (def.contains("pivot"))
            {
                ReadPivot(def["pivot"], where, found->second->pivotX, found->second->pivotY);
            }
            if (def.contains("ppu"))
            {
                found->second->ppu = ReadPpu(def["ppu"], where);
            }
        }
    }
    // Animations are only validated here: nothing from this section is kept or reaches the index.
    // Frames are looked up in byName, so each must be a sprite from the list.
    if (meta.contains("animations"))
    {
        for (const auto& [name, def] : meta["animations"].items())
        {
            const std::string where = metaName + ": /animations/" + name;
            CheckKeys(def, {"frames", "fps", "loop"}, where);
            if (!def.contains("frames") || !def["frames"].is_array() || def["frames"].empty())
            {
                Fail(where + ": frames must be a non-empty list");
            }
            for (const json& frame : def["frames"])
            {
                if (!frame.is_string() || byName.count(frame.get<std::string>()) == 0)
                {
                    Fail(where + ": frame " + frame.dump() + " is not a sprite");
                }
            }
            if (!def.contains("fps") || !def["fps"].is_number() || def["fps"].get<double>() <= 0.0)
            {
                Fail(where + ": fps must be a positive number");
            }
        }
    }
    return groups;
}

// Brings any PNG layout, such as palette or 24-bit, to four bytes per pixel in R, G, B, A order.
// Pages use the same format, which is why Blit can copy whole pixels without converting. The
// caller owns the returned surface.
SDL_Surface* LoadRgba(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
    {
        Fail("cannot load " + path + ": " + IMG_GetError());
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the null check so that the original is released whether or not the conversion
    // worked.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr)
    {
        Fail("cannot convert " + path + ": " + SDL_GetError());
    }
    return rgba;
}

// The pitch is in bytes and may exceed the width times four, so the row offset is added to a byte
// pointer and x only after the cast to pixels. Coordinates are not checked against the surface.
Uint32* Pixel(SDL_Surface* surface, int x, int y)
{
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch) + x;
}

// Copies the image and repeats its border into the padding, so that filtering at a sprite's edge
// samples its own pixels instead of a neighbour's (floor tiles would show seams otherwise).
void Blit(SDL_Surface* page, SDL_Surface* image, int left, int top, int padding)
{
    // left and top give the corner of the image itself, so the loops start at negative offsets and
    // write padding pixels beyond it on all sides. The packer must have reserved that border.
    for (int y = -padding; y < image->h + padding; ++y)
    {
        // Clamping repeats the edge rows: with a height of 4 and padding 2, y runs from -2 to 5
        // and reads rows 0, 0, 0, 1, 2, 3, 3, 3. Corners repeat the corner pixel because x is
        // clamped likewise.
        const int sy = std::clamp(y, 0, image->h - 1);
        for (int x = -padding; x < image->w + padding; ++x)
        {
            const int sx = std::clamp(x, 0, image->w - 1);
            *Pixel(page, left + x, top + y) = *Pixel(image, sx, sy);
        }
    }
}

void WriteAtomically(const fs::path& path, const std::string& text)
{
    // Kept beside the target, so the rename does not have to cross file systems.
    const fs::path temp = path.string() + ".tmp";
    {
        // The enclosing block closes the stream before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes buffered text out now, so that a write error shows in the stream state tested
        // next.
        out.flush();
        if (!out)
        {
            Fail("cannot write " + temp.string());
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec)
    {
        Fail("cannot rename " + temp.string() + ": " + ec.message());
    }
}

} // namespace

int main(int argc, char** argv)
{
    fs::path listPath;
    fs::path metaPath;
    fs::path outDir;
    // Arguments are read in flag and value pairs. A last flag without a value is not visited here;
    // it makes argc even, since argc also counts the program name, and the check below rejects it.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string flag = argv[i];
        if (flag == "--list")
        {
            listPath = argv[i + 1];
        }
        else if (flag == "--meta")
        {
            metaPath = argv[i + 1];
        }
        else if (flag == "--out")
        {
            outDir = argv[i + 1];
        }
        else
        {
            Fail("unknown option " + flag);
        }
    }
    if (listPath.empty() || metaPath.empty() || outDir.empty() || argc % 2 == 0)
    {
        Fail("usage: rs-atlaspack --list <sprites.list> --meta <sprites.json> --out <dir>");
    }

    std::vector<SpriteEntry> sprites = ReadList(listPath);
    const std::map<std::string, GroupDef> groups =
        ApplyMeta(ReadJson(metaPath), metaPath.filename().string(), sprites);
    // All images are loaded before the output folder is touched, so an unreadable PNG stops the
    // run while the earlier pages are still there.
    for (SpriteEntry& sprite : sprites)
    {
        sprite.image = LoadRgba(sprite.png);
    }

    std::error_code ec;
    fs::create_directories(outDir, ec);
    // Pages of an earlier run may no longer exist in this one; the index must not sit beside stale ones.
    for (const auto& file : fs::directory_iterator(outDir, ec))
    {
        const std::string fileName = file.path().filename().string();
        // Matches the page names built below and leaves other files alone, including atlas.json.
        if (file.path().extension() == ".png" && fileName.find("atlas_") == 0)
        {
            fs::remove(file.path(), ec);
        }
    }

    // The explicit empty object makes "sprites" come out as {} even when there is nothing to pack.
    json index = {{"format", "repairshift-atlas"}, {"version", 1}, {"sprites", json::object()}};
    for (const auto& [groupName, group] : groups)
    {
        // members and items are filled in step, and the packer returns placements in input order
        // although it sorts internally, so one index i serves all three.
        std::vector<SpriteEntry*> members;
        std::vector<tools::PackItem> items;
        for (SpriteEntry& sprite : sprites)
        {
            if (sprite.group == groupName)
            {
                members.push_back(&sprite);
                // The packer sees the padded size: a 64x64 sprite with padding 2 asks for 68x68.
                // maxSize therefore limits sprite plus padding, and a 2048 wide sprite with that
                // padding does not fit a 2048 page.
                items.push_back(
                    {sprite.name, sprite.image->w + 2 * group.padding, sprite.image->h + 2 * group.padding});
            }
        }
        if (members.empty())
        {
            continue;
        }
        tools::PackResult packed;
        std::string error;
        if (!tools::ShelfPacker::Pack(items, group.maxSize, packed, error))
        {
            Fail("atlas \"" + groupName + "\": " + error);
        }
        std::vector<std::string> pageNames;
        for (size_t p = 0; p < packed.pages.size(); ++p)
        {
            const tools::PackPage& size = packed.pages[p];
            SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGBA32);
            if (page == nullptr)
            {
                Fail(std::string("cannot create a page: ") + SDL_GetError());
            }
            // Leaves the gaps beside and below the sprites fully transparent.
            std::memset(page->pixels, 0, static_cast<size_t>(page->pitch) * static_cast<size_t>(page->h));
            for (size_t i = 0; i < members.size(); ++i)
            {
                if (packed.placements[i].page == static_cast<int>(p))
                {
                    // A placement is the corner of the padded rectangle, so padding is added to
                    // reach the image: a placement at 68, 0 with padding 2 puts the image at 70,
                    // 2, and its border starts at 68, 0 again.
                    Blit(page, members[i]->image, packed.placements[i].x + group.padding,
                         packed.placements[i].y + group.padding, group.padding);
                }
            }
            const std::string pageName = "atlas_" + groupName + "_" + std::to_string(p) + ".png";
            if (IMG_SavePNG(page, (outDir / pageName).string().c_str()) != 0)
            {
                Fail("cannot write " + pageName + ": " + IMG_GetError());
            }
            SDL_FreeSurface(page);
            // Appended in page order, so a placement's page number indexes this list directly.
            pageNames.push_back(pageName);
        }
        for (size_t i = 0; i < members.size(); ++i)
        {
            const SpriteEntry& sprite = *members[i];
            // x, y, w and h describe the image without its border, using the same offset as the
            // Blit call; the two must change together.
            index["sprites"][sprite.name] = {
                {"atlas", pageNames[static_cast<size_t>(packed.placements[i].page)]},
                {"x", packed.placements[i].x + group.padding},
                {"y", packed.placements[i].y + group.padding},
                {"w", sprite.image->w},
                {"h", sprite.image->h},
                {"pivot", {sprite.pivotX, sprite.pivotY}},
                {"ppu", sprite.ppu},
            };
        }
        std::cout << "rs-atlaspack: " << groupName << ": " << members.size() << " sprites on "
                  << pageNames.size() << " page(s)";
        for (const tools::PackPage& size : packed.pages)
        {
            std::cout << " " << size.w << "x" << size.h;
        }
        std::cout << "\n";
    }
    // Surfaces have to live until here, as the index entries above still read their sizes after
    // the pages are saved.
    for (SpriteEntry& sprite : sprites)
    {
        SDL_FreeSurface(sprite.image);
    }
    WriteAtomically(outDir / "atlas.json", index.dump(1) + "\n");
    return 0;
}
