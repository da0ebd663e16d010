// The window icons the game can ask for by resource number, drawn in code so
// the program needs no file for them.
#pragma once

#include <optional>

#include "platform/backend.h"

namespace sdl {

constexpr int kLanternIconResource = 101;

// The icon's pixels; nullopt for a resource number that has no icon.
std::optional<kit::Pixels> WindowIconPixels(int resourceId);

}  // namespace sdl
