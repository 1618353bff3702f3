// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT

// rs-pngcheck FILE [MIN_COLOURS]: exits 0 when the PNG holds at least MIN_COLOURS distinct colours (default
// 8), so a smoke test can tell a drawn frame from a blank or single-colour one. Prints the size and the
// count.
// rs-pngcheck FILE --count RRGGBB X Y W H: prints how many pixels of the rectangle (pixels, origin top
// left) are within a small distance of the colour, so a smoke test can tell what is drawn on top where two
// things overlap. Exits 0 when it could read the file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include <SDL.h>
#include <SDL_image.h>

namespace
{
/// Pixels of the rectangle near the colour (each channel within 24).
long CountNear(SDL_Surface* rgba, Uint32 rgb, int x0, int y0, int w, int h)
{
    const int r = static_cast<int>((rgb >> 16) & 0xff);
    const int g = static_cast<int>((rgb >> 8) & 0xff);
    const int b = static_cast<int>(rgb & 0xff);
    long n = 0;
    for (int y = std::max(0, y0); y < std::min(rgba->h, y0 + h); ++y)
    {
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = std::max(0, x0); x < std::min(rgba->w, x0 + w); ++x)
        {
            const Uint8* p = row + x * 4;
            if (std::abs(p[0] - r) <= 24 && std::abs(p[1] - g) <= 24 && std::abs(p[2] - b) <= 24)
            {
                ++n;
            }
        }
    }
    return n;
}
} // namespace

int main(int argc, char** argv)
{
    const bool counting = argc == 8 && std::strcmp(argv[2], "--count") == 0;
    if (!counting && (argc < 2 || argc > 3))
    {
        std::fprintf(stderr, "usage: rs-pngcheck FILE [MIN_COLOURS] | FILE --count RRGGBB X Y W H\n");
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
    if (counting)
    {
        SDL_LockSurface(rgba);
        const long n =
            CountNear(rgba, static_cast<Uint32>(std::strtoul(argv[3], nullptr, 16)), std::atoi(argv[4]),
                      std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]));
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        std::printf("%ld\n", n);
        return 0;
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
