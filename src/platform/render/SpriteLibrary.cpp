// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/SpriteLibrary.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace engine
{

namespace
{
// Keeps sprites by name, loads them from an atlas index and resolves the names that content fields
// carry. An index is parsed and checked in full before its first sprite is stored, so one that is
// refused leaves the library as it was. Every sprite has its own allocation, so pointers handed
// out by Find and Resolve survive later additions and see the new data when a name is added again.
// The index has to be loaded before content that names its sprites; until then a name gives the
// placeholder or, in strict mode, an error.
constexpr const char* kFormat = "repairshift-atlas";
constexpr int kVersion = 1;

/// An atlas page name must stay beside the index: no folders that climb out, no absolute paths.
bool IsSafePageName(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    std::filesystem::path p(name);
    if (p.is_absolute())
    {
        return false;
    }
    // The path is compared part by part, so only a whole ".." is refused: "a..b.png" and
    // "pages/a.png" both pass.
    for (const auto& part : p)
    {
        if (part == "..")
        {
            return false;
        }
    }
    return true;
}

// Returns an empty string on success and the reason otherwise, leaving the output untouched on
// failure. A number written as 12.0 is not an integer here and is refused.
std::string ReadInt(const Json& j, const char* key, int& out)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer())
    {
        return std::string("expected an integer '") + key + "'";
    }
    out = it->get<int>();
    return {};
}
} // namespace

SpriteLibrary::SpriteLibrary()
{
    placeholder.name = "<missing>";
    // At the default 80 pixels per unit this makes the placeholder one world unit square.
    placeholder.width = 80;
    placeholder.height = 80;
    placeholder.placeholder = true;
}

Status SpriteLibrary::LoadIndex(const std::string& indexPath)
{
    std::ifstream in(indexPath, std::ios::binary);
    if (!in)
    {
        return Error{indexPath, "", "cannot open the atlas index"};
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off, so bad text comes back as a discarded value,
    // which is tested next.
    Json index = Json::parse(text.str(), nullptr, false);
    if (index.is_discarded())
    {
        return Error{indexPath, "", "not valid JSON"};
    }
    std::string folder = std::filesystem::path(indexPath).parent_path().string();
    return LoadIndexJson(index, folder, indexPath);
}

Status SpriteLibrary::LoadIndexJson(const Json& index, const std::string& folder, const std::string& fileName)
{
    if (!index.is_object() || index.value("format", std::string()) != kFormat)
    {
        return Error{fileName, "/format", std::string("expected \"") + kFormat + "\""};
    }
    // Indexing a const object needs the key to exist, so contains() must come first.
    if (!index.contains("version") || !index["version"].is_number_integer() ||
        index["version"].get<int>() != kVersion)
    {
        return Error{fileName, "/version", "unsupported version (expected 1)"};
    }
    auto list = index.find("sprites");
    if (list == index.end() || !list->is_object())
    {
        return Error{fileName, "/sprites", "expected an object of sprites by name"};
    }
    // Sprites wait here until the whole index has passed. If the tenth is faulty, the first nine
    // do not reach the library either.
    std::vector<Sprite> loaded;
    for (auto it = list->begin(); it != list->end(); ++it)
    {
        const std::string where = "/sprites/" + it.key();
        const Json& s = it.value();
        if (!s.is_object())
        {
            return Error{fileName, where, "expected an object"};
        }
        Sprite sprite;
        sprite.name = it.key();
        auto atlas = s.find("atlas");
        if (atlas == s.end() || !atlas->is_string() || !IsSafePageName(atlas->get<std::string>()))
        {
            return Error{fileName, where + "/atlas", "expected an atlas page file name beside the index"};
        }
        sprite.atlas = atlas->get<std::string>();
        sprite.atlasPath = (std::filesystem::path(folder) / sprite.atlas).string();
        // Pairs each key with the field it fills; the first missing or mistyped one ends the load.
        for (auto [key, out] :
             {std::pair{"x", &sprite.x}, {"y", &sprite.y}, {"w", &sprite.width}, {"h", &sprite.height}})
        {
            std::string e = ReadInt(s, key, *out);
            if (!e.empty())
            {
                return Error{fileName, where, e};
            }
        }
        if (sprite.x < 0 || sprite.y < 0 || sprite.width <= 0 || sprite.height <= 0)
        {
            return Error{fileName, where, "a sprite needs a position of 0 or more and a size above 0"};
        }
        // The pivot is optional: without it the sprite keeps the default, its centre.
        if (auto pivot = s.find("pivot"); pivot != s.end())
        {
            if (!pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() ||
                !(*pivot)[1].is_number())
            {
                return Error{fileName, where + "/pivot", "expected [x, y]"};
            }
            sprite.pivot = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
        }
        if (auto ppu = s.find("ppu"); ppu != s.end())
        {
            // Sizes in world units are divided by this value, so zero must not get through. A
            // missing entry keeps the default of 80.
            if (!ppu->is_number() || ppu->get<float>() <= 0.0f)
            {
                return Error{fileName, where + "/ppu", "expected pixels per unit above 0"};
            }
            sprite.pixelsPerUnit = ppu->get<float>();
        }
        loaded.push_back(std::move(sprite));
    }
    for (Sprite& s : loaded)
    {
        Add(std::move(s));
    }
    return {};
}

const Sprite& SpriteLibrary::Add(Sprite sprite)
{
    auto it = sprites.find(sprite.name);
    if (it != sprites.end())
    {
        *it->second = std::move(sprite);
        return *it->second;
    }
    // The name is copied first because the sprite, name included, is moved into the map's entry
    // below.
    std::string key = sprite.name;
    auto& slot = sprites[key];
    slot = std::make_unique<Sprite>(std::move(sprite));
    return *slot;
}

const Sprite* SpriteLibrary::Find(std::string_view name) const
{
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second.get();
}

Result<const Sprite*> SpriteLibrary::Resolve(std::string_view name) const
{
    if (const Sprite* s = Find(name))
    {
        return s;
    }
    // In strict mode an unknown name is an error that reaches the field's loader; otherwise all
    // unknown names share the one placeholder, with a warning for each lookup.
    if (strict)
    {
        return Error{"", "", "no sprite named '" + std::string(name) + "'"};
    }
    Log::Warn("render", "no sprite named '" + std::string(name) + "'; drawing a placeholder");
    return &placeholder;
}

// --- Field kinds ---------------------------------------------------------------------------------------

std::string FieldTraits<SpriteRef>::Load(const Json& j, SpriteRef& v, LoadContext& ctx)
{
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty()))
    {
        // Resets the field, so an explicit null or empty name also clears a sprite that was set
        // before.
        v = SpriteRef{};
        return {};
    }
    if (!j.is_string())
    {
        return "expected a sprite name";
    }
    const SpriteLibrary* library = ctx.engine != nullptr ? ctx.engine->GetSystem<SpriteLibrary>() : nullptr;
    if (library == nullptr)
    {
        return "sprites cannot be loaded here (no sprite library)";
    }
    std::string name = j.get<std::string>();
    Result<const Sprite*> s = library->Resolve(name);
    // On failure the field keeps its former value, because it is assigned only after the lookup
    // has succeeded.
    if (!s)
    {
        return s.GetError().reason;
    }
    // The name stays the one content asked for, even when the sprite behind it is the placeholder.
    v.name = std::move(name);
    v.sprite = s.Value();
    return {};
}

std::string FieldTraits<MaterialKind>::Load(const Json& j, MaterialKind& v, LoadContext&)
{
    if (j.is_string())
    {
        const std::string s = j.get<std::string>();
        if (s == "default")
        {
            v = MaterialKind::Default;
            return {};
        }
        if (s == "whiteFlash")
        {
            v = MaterialKind::WhiteFlash;
            return {};
        }
        return "no material named '" + s + "' (expected \"default\" or \"whiteFlash\")";
    }
    return "expected a material name (\"default\" or \"whiteFlash\")";
}

std::vector<std::string> SpriteLibrary::GetAtlasPaths() const
{
    // Many sprites share a page, so the set reduces them to one path each and returns them in
    // sorted order.
    std::set<std::string> paths;
    for (const auto& [name, sprite] : sprites)
    {
        // Sprites added directly may have no page file; they are left out, as there is nothing to
        // prepare for them.
        if (!sprite->placeholder && !sprite->atlasPath.empty())
        {
            paths.insert(sprite->atlasPath);
        }
    }
    return {paths.begin(), paths.end()};
}

} // namespace engine
