// Keyboard: SDL scancodes to the kit's key codes (platform/key_codes.h).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

// Fills `keys` (1 down, 0 up, by kit key code) from SDL's keyboard state.
void ReadKeys(const Uint8* sdlState, int sdlCount, uint8_t keys[256]);

}  // namespace sdl
