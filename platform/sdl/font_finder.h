// Where the default Japanese face lives on this system.
#pragma once

#include <optional>
#include <string>

namespace sdl {

struct FontFace {
  std::string path;
  int index = 0;  // face within a collection file
};

// "Noto Sans CJK JP", else "VL Gothic", looked up once through fontconfig.
// Nullopt when neither is installed; that is said once on stderr.
const std::optional<FontFace>& DefaultFontFace();

}  // namespace sdl
