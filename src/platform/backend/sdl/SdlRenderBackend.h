// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Result.h"
#include "platform/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine
{

/// Draws draw lists with an SDL renderer: each frame goes into a 1280x720 target texture, which is then
/// letterboxed into the window (black bars) and presented. Atlas pages load with SDL2_image on first use;
/// the white-flash material draws from a white copy of the page made once; text is DejaVu Sans (found
/// through fontconfig) rendered by SDL2_ttf into cached textures. Main thread only.
class SdlRenderBackend final : public RenderBackend
{
public:
    /// Works with a renderer whose logical size is 1280x720; the renderer must outlive the back end.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;

    /// Draws the list into the frame texture, then shows it in the window.
    void Submit(const DrawList& list) override;
    /// Starts decoding the pages on worker threads; a page's first use waits for its own decode only.
    void PrepareAtlasPages(const std::vector<std::string>& paths) override;
    /// Saves the last frame drawn as a 1280x720 PNG.
    [[nodiscard]] Status Screenshot(const std::string& path);
    /// The last frame drawn, 1280x720 pixels row by row from the top left, each 0xAARRGGBB.
    [[nodiscard]] Result<std::vector<std::uint32_t>> ReadFrame();
    /// An atlas page read into pixels (owned by whoever holds it), or null pixels and the reason.
    struct DecodedPage
    {
        SDL_Surface* pixels = nullptr;
        std::string error;
    };

    /// Decodes one atlas page on a worker thread of its own; SDL_image must be started first.
    static std::future<DecodedPage> StartDecoding(const std::string& path);
    /// Takes pages whose decoding started before this back end existed, as PrepareAtlasPages would have.
    void AdoptDecoding(std::unordered_map<std::string, std::future<DecodedPage>> started);

    /// Forgets every texture (the renderer lost them: SDL_RENDER_TARGETS_RESET or DEVICE_RESET).
    void ReleaseTextures();
    /// The font file in use, or empty when none was found (text is then not drawn).
    const std::string& GetFontPath() const { return fontPath; }

private:
    struct TextEntry
    {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastFrame = 0;
    };

    bool EnsureFrameTexture();
    SDL_Texture* GetPage(const std::string& path, bool white);
    TTF_Font* GetFont(int pixels);
    const TextEntry* GetText(const std::string& text, int pixels, int wrapWidth, int align);
    void DrawSprite(const DrawItem& item);
    void DrawLine(const DrawItem& item);
    void DrawText(const DrawItem& item);
    void SetClip(const DrawItem& item);
    void EvictText();

    SDL_Renderer* renderer;
    SDL_Texture* frame = nullptr;
    std::unordered_map<std::string, SDL_Texture*> pages;
    std::unordered_map<std::string, SDL_Texture*> whitePages;
    std::unordered_map<std::string, bool> failedPages;
    /// Pages being decoded ahead of their first use, as pixels ready for a texture.
    std::unordered_map<std::string, std::future<DecodedPage>> decoding;
    std::map<int, TTF_Font*> fonts;
    /// Text textures by text, size, wrap width and alignment packed into one string.
    std::unordered_map<std::string, TextEntry> texts;
    /// Reused to build lookup keys, so finding a cached text allocates nothing.
    std::string keyBuffer;
    std::string fontPath;
    std::uint64_t frameNumber = 0;
    bool ttfReady = false;
    bool clipOn = false;
};

} // namespace engine
