// The pixel layouts the backend draws with. SDL's software blitters are
// written for ARGB8888 pictures onto XRGB8888 screens (the layout a window
// gets on a desktop without a GPU): a tinted or faded copy between them is a
// plain loop, while a byte order they lack falls back to a generic blitter
// several times slower.
#pragma once

#include <SDL.h>

namespace sdl {

// Every texture the backend makes.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
// The offscreen picture, laid out like a window's.
constexpr Uint32 kOffscreenFormat = SDL_PIXELFORMAT_RGB888;

}  // namespace sdl
