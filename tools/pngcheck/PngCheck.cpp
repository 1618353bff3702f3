// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT

// rs-pngcheck FILE [MIN_COLOURS]: exits 0 when the PNG holds at least MIN_COLOURS distinct colours (default
// 8), so a smoke test can tell a drawn frame from a blank or single-colour one. Prints the size and the
// count.
#include <cstdio>
#include <cstdlib>
#include <set>

#include <SDL.h>
#include <SDL_image.h>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: rs-pngcheck FILE [MIN_COLOURS]\n");
        return 2;
    }
    long wanted = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 8;
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (loaded == nullptr)
    {
        std::fprintf(stderr, "rs-pngcheck: %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr)
    {
        std::fprintf(stderr, "rs-pngcheck: %s\n", SDL_GetError());
        return 1;
    }
    std::set<Uint32> colours;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
    {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w && colours.size() < 100000; ++x)
        {
            colours.insert(row[x]);
        }
    }
    SDL_UnlockSurface(rgba);
    std::printf("%dx%d, %zu colours\n", rgba->w, rgba->h, colours.size());
    SDL_FreeSurface(rgba);
    return static_cast<long>(colours.size()) >= wanted ? 0 : 1;
}
