// Pad 1's button word and the mouse button mask, from SDL's devices.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

// Bit 0 down, 1 left, 2 right, 3 up (d-pad or left stick), then the buttons
// from bit 4 (pad_table.cpp lists them). 0 for no pad.
uint32_t PadButtonWord(SDL_GameController* pad);

// The kit's mouse mask (1 left, 2 right, 4 middle, 8 fourth, 16 fifth) of
// SDL's button state.
int MouseButtonMask(Uint32 sdlButtons);

}  // namespace sdl
