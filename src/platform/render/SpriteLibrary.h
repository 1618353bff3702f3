// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/render/Sprite.h"
#include "platform/scene/EngineSystem.h"

namespace engine
{

/// Every sprite of the game's atlases by name, read from the atlas index the art build writes
/// ({"format": "repairshift-atlas", "version": 1, "sprites": {name: {atlas, x, y, w, h, pivot, ppu}}}).
/// Added to the engine as a system so loaders and components find it with GetSystem<SpriteLibrary>().
/// Sprites live as long as the library; a Sprite* it hands out never moves.
class SpriteLibrary final : public EngineSystem
{
public:
    SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    /// Reads an atlas index file and adds its sprites; atlas pages are looked up next to the index.
    /// A sprite already known by name is replaced in place (pointers stay valid). On error nothing is added.
    [[nodiscard]] Status LoadIndex(const std::string& indexPath);
    /// Adds the sprites of an index already parsed; folder is where its atlas pages are.
    [[nodiscard]] Status LoadIndexJson(const Json& index, const std::string& folder,
                                       const std::string& fileName);
    /// Adds or replaces one sprite (tests, generated art).
    const Sprite& Add(Sprite sprite);

    /// The sprite of that name, or null.
    const Sprite* Find(std::string_view name) const;
    /// What a missing sprite draws as: a magenta square one unit across.
    const Sprite& Placeholder() const { return placeholder; }
    /// Resolves a name as content does: the sprite, or (strict off) the placeholder with a warning, or
    /// (strict on) an error.
    [[nodiscard]] Result<const Sprite*> Resolve(std::string_view name) const;

    /// Strict libraries refuse content that names a missing sprite (tests, content validation); the game
    /// warns and draws the placeholder instead. Off by default.
    void SetStrict(bool value) { strict = value; }
    bool IsStrict() const { return strict; }
    std::size_t Count() const { return sprites.size(); }
    /// Every atlas page file the sprites are on, each once, sorted.
    std::vector<std::string> GetAtlasPaths() const;

private:
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    Sprite placeholder;
    bool strict = false;
};

} // namespace engine
