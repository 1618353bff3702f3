// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace engine
{

/// One sprite of an atlas: where its pixels are and how it maps to world units.
struct Sprite
{
    std::string name;
    /// The atlas page as the index names it ("atlas_sprites_0.png").
    std::string atlas;
    /// The page's file, resolved by the sprite library; empty for the placeholder.
    std::string atlasPath;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    /// The point of the sprite at the object's position, as a fraction of its size from the bottom left.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 80.0f;
    /// Drawn in place of a sprite that content names but the atlases lack.
    bool placeholder = false;

    Vec2 SizeInUnits() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

/// A sprite named in content; resolved through the sprite library when loaded. Null draws nothing.
struct SpriteRef
{
    std::string name;
    const Sprite* sprite = nullptr;

    explicit operator bool() const { return sprite != nullptr; }
    bool operator==(const SpriteRef& o) const { return sprite == o.sprite; }
};

/// How a sprite is shaded: as drawn, or flat white over its shape (the hit flash).
enum class MaterialKind
{
    Default,
    WhiteFlash
};

/// A sprite field loads from its name (null or "" is no sprite), through the engine's SpriteLibrary.
template <> struct FieldTraits<SpriteRef> : PlainCopy<SpriteRef>
{
    static std::string Load(const Json& j, SpriteRef& v, LoadContext& ctx);
};

/// A material field loads from its name: "default" or "whiteFlash".
template <> struct FieldTraits<MaterialKind> : PlainCopy<MaterialKind>
{
    static std::string Load(const Json& j, MaterialKind& v, LoadContext& ctx);
};

} // namespace engine
