// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/core/Log.h"

// Design notes
// Frames are drawn into a target texture at the logical resolution rather than straight to the window:
// screenshots then read exactly the game's 1280x720 pixels (reading the window gives physical pixels
// and nothing in the letterbox bars), and the window copy is a single scaled blit. The white flash uses
// a white copy of each atlas page (alpha kept, colour set to white) made on first use: additive white
// would brighten the pixels around the sprite too with premultiplied edges, and SDL2 has no colour-fill
// blend mode. Text textures are white and coloured with colour mod, so a label that only changes colour
// keeps its texture; entries unused for a few seconds are dropped so a ticking countdown stays bounded.

namespace engine
{

namespace
{
/// An atlas page as 32-bit RGBA pixels, or null and the reason.
SdlRenderBackend::DecodedPage DecodePage(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded != nullptr && loaded->format->format == SDL_PIXELFORMAT_RGBA32)
    {
        // Our pages decode straight to this format; a copy of a page is megabytes for nothing.
        return {loaded, std::string()};
    }
    SDL_Surface* surface =
        loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    return {surface, surface != nullptr ? std::string() : std::string(IMG_GetError())};
}

/// DecodePage on a thread SDL did not make: SDL keeps the thread's error text until told to let it go.
SdlRenderBackend::DecodedPage DecodePageOnWorker(const std::string& path)
{
    SdlRenderBackend::DecodedPage page = DecodePage(path);
    SDL_TLSCleanup();
    return page;
}

constexpr int kW = DrawList::kLogicalWidth;
constexpr int kH = DrawList::kLogicalHeight;
/// Frames a text texture may go unused before it is freed (about two seconds at 60 frames a second).
constexpr std::uint64_t kTextKeepFrames = 120;

Uint8 ToByte(float v)
{
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

std::string FindFont(const char* family)
{
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
    {
        return path;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match != nullptr)
    {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
        {
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}
} // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* sdlRenderer) : renderer(sdlRenderer)
{
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
    {
        Log::Error("render", std::string("SDL_ttf did not start, text is off: ") + TTF_GetError());
    }
    else
    {
        ttfReady = true;
        fontPath = FindFont("DejaVu Sans");
        if (fontPath.empty())
        {
            Log::Error("render", "fontconfig found no DejaVu Sans (install fonts-dejavu-core); text is off");
        }
    }
    EnsureFrameTexture();
}

SdlRenderBackend::~SdlRenderBackend()
{
    for (auto& [path, pending] : decoding)
    {
        SDL_FreeSurface(pending.get().pixels);
    }
    decoding.clear();
    ReleaseTextures();
    for (auto& [size, font] : fonts)
    {
        TTF_CloseFont(font);
    }
    fonts.clear();
    if (ttfReady)
    {
        TTF_Quit();
    }
}

void SdlRenderBackend::ReleaseTextures()
{
    for (auto* m : {&pages, &whitePages})
    {
        for (auto& [path, tex] : *m)
        {
            SDL_DestroyTexture(tex);
        }
        m->clear();
    }
    for (auto& [key, entry] : texts)
    {
        SDL_DestroyTexture(entry.texture);
    }
    texts.clear();
    if (frame != nullptr)
    {
        SDL_DestroyTexture(frame);
        frame = nullptr;
    }
}

bool SdlRenderBackend::EnsureFrameTexture()
{
    if (frame != nullptr)
    {
        return true;
    }
    frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    if (frame == nullptr)
    {
        Log::Error("render", std::string("cannot make the frame texture: ") + SDL_GetError());
        return false;
    }
    // The frame is opaque: copied as it is, whatever alpha the drawing left in it.
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    return true;
}

void SdlRenderBackend::Submit(const DrawList& list)
{
    ++frameNumber;
    bool toTexture = EnsureFrameTexture() && SDL_SetRenderTarget(renderer, frame) == 0;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    clipOn = false;
    SDL_RenderSetClipRect(renderer, nullptr);
    for (const DrawItem& item : list)
    {
        SetClip(item);
        switch (item.kind)
        {
        case DrawKind::Clear:
        {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b),
                                   ToByte(item.color.a));
            SDL_FRect r{item.rect.x, item.rect.y, item.rect.width, item.rect.height};
            SDL_RenderFillRectF(renderer, &r);
            break;
        }
        case DrawKind::Sprite:
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            DrawSprite(item);
            break;
        case DrawKind::Line:
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            DrawLine(item);
            break;
        case DrawKind::Text:
            DrawText(item);
            break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    clipOn = false;
    if (toTexture)
    {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, frame, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
    EvictText();
}

void SdlRenderBackend::SetClip(const DrawItem& item)
{
    if (item.clipped)
    {
        SDL_Rect r{static_cast<int>(std::floor(item.clip.x)), static_cast<int>(std::floor(item.clip.y)),
                   static_cast<int>(std::ceil(item.clip.width)),
                   static_cast<int>(std::ceil(item.clip.height))};
        SDL_RenderSetClipRect(renderer, &r);
        clipOn = true;
    }
    else if (clipOn)
    {
        SDL_RenderSetClipRect(renderer, nullptr);
        clipOn = false;
    }
}

void SdlRenderBackend::PrepareAtlasPages(const std::vector<std::string>& paths)
{
    // Decoding and converting a surface touch no renderer state, so they may run off the main thread;
    // textures are still made on it, at first use. One thread a page: there are only a few.
    for (const std::string& path : paths)
    {
        if (pages.count(path) == 0 && decoding.count(path) == 0 && failedPages.count(path) == 0)
        {
            decoding.emplace(path, StartDecoding(path));
        }
    }
}

std::future<SdlRenderBackend::DecodedPage> SdlRenderBackend::StartDecoding(const std::string& path)
{
    return std::async(std::launch::async, DecodePageOnWorker, path);
}

void SdlRenderBackend::AdoptDecoding(std::unordered_map<std::string, std::future<DecodedPage>> started)
{
    for (auto& [path, pending] : started)
    {
        if (pages.count(path) == 0 && decoding.count(path) == 0)
        {
            decoding.emplace(path, std::move(pending));
        }
        else
        {
            SDL_FreeSurface(pending.get().pixels);
        }
    }
}

SDL_Texture* SdlRenderBackend::GetPage(const std::string& path, bool white)
{
    auto& cache = white ? whitePages : pages;
    if (auto it = cache.find(path); it != cache.end())
    {
        return it->second;
    }
    if (failedPages.count(path) != 0)
    {
        return nullptr;
    }
    DecodedPage decoded;
    if (auto it = decoding.find(path); it != decoding.end())
    {
        decoded = it->second.get();
        decoding.erase(it);
    }
    else
    {
        decoded = DecodePage(path);
    }
    SDL_Surface* surface = decoded.pixels;
    if (surface == nullptr)
    {
        Log::Error("render", "cannot load atlas page " + path + ": " + decoded.error);
        failedPages[path] = true;
        return nullptr;
    }
    if (white && SDL_LockSurface(surface) == 0)
    {
        for (int y = 0; y < surface->h; ++y)
        {
            auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x)
            {
                row[x * 4 + 0] = 255;
                row[x * 4 + 1] = 255;
                row[x * 4 + 2] = 255;
            }
        }
        SDL_UnlockSurface(surface);
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (tex == nullptr)
    {
        Log::Error("render", "cannot make a texture of " + path + ": " + SDL_GetError());
        failedPages[path] = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    cache[path] = tex;
    return tex;
}

void SdlRenderBackend::DrawSprite(const DrawItem& item)
{
    const Sprite* s = item.sprite;
    SDL_Texture* tex = (s != nullptr && !s->placeholder)
                           ? GetPage(s->atlasPath, item.material == MaterialKind::WhiteFlash)
                           : nullptr;
    Color c = item.color;
    if (tex == nullptr)
    {
        // A flat rectangle (no sprite), or magenta where a sprite is missing, turned like a sprite.
        if (s != nullptr)
        {
            c = {1.0f, 0.0f, 1.0f, c.a};
        }
        SDL_Vertex v[4];
        Vec2 corners[4] = {
            {0, 0}, {item.rect.width, 0}, {item.rect.width, item.rect.height}, {0, item.rect.height}};
        for (int i = 0; i < 4; ++i)
        {
            Vec2 p = Rotate(corners[i] - item.center, -item.angleDegrees) + item.center;
            v[i].position = {item.rect.x + p.x, item.rect.y + p.y};
            v[i].color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
            v[i].tex_coord = {0, 0};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
        return;
    }
    SDL_SetTextureColorMod(tex, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(tex, ToByte(c.a));
    const ScreenRect& f = item.sourceFraction;
    // Fractions count from the sprite's top left, so a flipped sprite crops from the mirrored side.
    float fx = item.flipX ? 1.0f - f.x - f.width : f.x;
    float fy = item.flipY ? 1.0f - f.y - f.height : f.y;
    SDL_Rect src{s->x + static_cast<int>(std::lround(fx * s->width)),
                 s->y + static_cast<int>(std::lround(fy * s->height)),
                 std::max(1, static_cast<int>(std::lround(f.width * s->width))),
                 std::max(1, static_cast<int>(std::lround(f.height * s->height)))};
    SDL_FRect dst{item.rect.x, item.rect.y, item.rect.width, item.rect.height};
    SDL_FPoint centre{item.center.x, item.center.y};
    int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer, tex, &src, &dst, item.angleDegrees, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderBackend::DrawLine(const DrawItem& item)
{
    if (item.points.size() < 2)
    {
        return;
    }
    // One strip: each point gets a left and a right vertex on the bisector of its two segments, and
    // neighbouring points share them, so a translucent trail never blends twice over a joint.
    // Kept between calls so steady frames do not allocate (main thread only).
    static std::vector<SDL_Vertex> verts;
    static std::vector<int> indices;
    verts.clear();
    indices.clear();
    const float half = std::max(0.5f, item.width * 0.5f);
    const std::size_t n = item.points.size();
    auto direction = [&](std::size_t from, std::size_t to)
    { return (item.points[to] - item.points[from]).Normalized(); };
    for (std::size_t i = 0; i < n; ++i)
    {
        Vec2 before = i > 0 ? direction(i - 1, i) : Vec2{};
        Vec2 after = i + 1 < n ? direction(i, i + 1) : Vec2{};
        Vec2 along = (before + after).Normalized();
        if (along.SqrLength() == 0.0f)
        {
            along =
                after.SqrLength() > 0.0f ? after : (before.SqrLength() > 0.0f ? before : Vec2{1.0f, 0.0f});
        }
        Vec2 normal{-along.y, along.x};
        // Widen the joint so the segments keep their width through a turn, up to twice (a miter limit).
        Vec2 side = after.SqrLength() > 0.0f ? after : before;
        float cosine = std::fabs(Vec2::Dot(normal, Vec2{-side.y, side.x}));
        float reach = half / std::max(cosine, 0.5f);
        Color c = i < item.pointColors.size() ? item.pointColors[i] : item.color;
        SDL_Color col{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        Vec2 p = item.points[i];
        Vec2 l = p + normal * reach;
        Vec2 r = p - normal * reach;
        verts.push_back({{l.x, l.y}, col, {0, 0}});
        verts.push_back({{r.x, r.y}, col, {0, 0}});
        if (i > 0)
        {
            int b = static_cast<int>(2 * (i - 1));
            for (int k : {b, b + 1, b + 3, b, b + 3, b + 2})
            {
                indices.push_back(k);
            }
        }
    }
    SDL_RenderGeometry(renderer, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

TTF_Font* SdlRenderBackend::GetFont(int pixels)
{
    if (!ttfReady || fontPath.empty())
    {
        return nullptr;
    }
    if (auto it = fonts.find(pixels); it != fonts.end())
    {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixels);
    if (font == nullptr)
    {
        Log::Error("render", "cannot open font " + fontPath + ": " + TTF_GetError());
        return nullptr;
    }
    fonts[pixels] = font;
    return font;
}

const SdlRenderBackend::TextEntry* SdlRenderBackend::GetText(const std::string& text, int pixels,
                                                             int wrapWidth, int align)
{
    keyBuffer.assign(text);
    keyBuffer += '\0';
    for (int part : {pixels, wrapWidth, align})
    {
        keyBuffer.append(reinterpret_cast<const char*>(&part), sizeof(part));
    }
    if (auto it = texts.find(keyBuffer); it != texts.end())
    {
        it->second.lastFrame = frameNumber;
        return &it->second;
    }
    TTF_Font* font = GetFont(pixels);
    if (font == nullptr)
    {
        return nullptr;
    }
    TTF_SetFontWrappedAlign(font, align == 0
                                      ? TTF_WRAPPED_ALIGN_LEFT
                                      : (align == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT));
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                          static_cast<Uint32>(std::max(0, wrapWidth)));
    if (surface == nullptr)
    {
        Log::Warn("render", std::string("cannot draw text: ") + TTF_GetError());
        return nullptr;
    }
    TextEntry entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.lastFrame = frameNumber;
    SDL_FreeSurface(surface);
    if (entry.texture == nullptr)
    {
        return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return &texts.emplace(keyBuffer, entry).first->second;
}

void SdlRenderBackend::DrawText(const DrawItem& item)
{
    int pixels = std::max(1, static_cast<int>(std::lround(item.fontSizePixels)));
    int wrap = item.width > 0.0f ? std::max(1, static_cast<int>(item.width)) : 0;
    const TextEntry* t = GetText(item.text, pixels, wrap, static_cast<int>(item.alignX));
    if (t == nullptr)
    {
        return;
    }
    auto place = [](float start, float span, float size, TextAlign a)
    {
        switch (a)
        {
        case TextAlign::Start:
            return start;
        case TextAlign::Center:
            return start + (span - size) * 0.5f;
        case TextAlign::End:
            return start + span - size;
        }
        return start;
    };
    SDL_FRect dst{place(item.rect.x, item.rect.width, static_cast<float>(t->width), item.alignX),
                  place(item.rect.y, item.rect.height, static_cast<float>(t->height), item.alignY),
                  static_cast<float>(t->width), static_cast<float>(t->height)};
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
    SDL_SetTextureColorMod(t->texture, ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b));
    SDL_SetTextureAlphaMod(t->texture, ToByte(item.color.a));
    SDL_RenderCopyF(renderer, t->texture, nullptr, &dst);
}

void SdlRenderBackend::EvictText()
{
    for (auto it = texts.begin(); it != texts.end();)
    {
        if (frameNumber - it->second.lastFrame > kTextKeepFrames)
        {
            SDL_DestroyTexture(it->second.texture);
            it = texts.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

Result<std::vector<std::uint32_t>> SdlRenderBackend::ReadFrame()
{
    if (frame == nullptr)
    {
        return Error{"", "", "no frame has been drawn"};
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kW) * kH);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    bool ok = SDL_SetRenderTarget(renderer, frame) == 0 &&
              SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                   kW * static_cast<int>(sizeof(std::uint32_t))) == 0;
    std::string error = ok ? std::string() : SDL_GetError();
    SDL_SetRenderTarget(renderer, previous);
    if (!ok)
    {
        return Error{"", "", "cannot read the frame: " + error};
    }
    return pixels;
}

Status SdlRenderBackend::Screenshot(const std::string& path)
{
    Result<std::vector<std::uint32_t>> pixels = ReadFrame();
    if (!pixels)
    {
        return Error{path, "", pixels.GetError().reason};
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels->data(), kW, kH, 32, kW * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr)
    {
        return Error{path, "", std::string("cannot make a surface: ") + SDL_GetError()};
    }
    int saved = IMG_SavePNG(shot, path.c_str());
    SDL_FreeSurface(shot);
    if (saved != 0)
    {
        return Error{path, "", std::string("cannot save the screenshot: ") + IMG_GetError()};
    }
    return {};
}

} // namespace engine
