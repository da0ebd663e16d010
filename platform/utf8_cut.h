// Cutting UTF-8 text to fit a fixed buffer without leaving half a character
// at its end.
#pragma once

#include <cstddef>

namespace kit {

// The length of `text` without a multi-byte character that its last bytes
// start but do not finish. Call it on text that was cut to fit: whole text
// and text that is not UTF-8 at its end come back unchanged.
inline size_t Utf8CompleteLength(const char* text, size_t length) {
  auto byte = [text](size_t i) { return static_cast<unsigned char>(text[i]); };
  // A character has at most three continuation bytes after its lead byte.
  size_t continuation = 0;
  while (continuation < 3 && continuation < length &&
         (byte(length - 1 - continuation) & 0xC0) == 0x80) {
    ++continuation;
  }
  if (continuation == length) {
    return length;
  }
  const unsigned char lead = byte(length - 1 - continuation);
  const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return needed > continuation + 1 ? length - continuation - 1 : length;
}

}  // namespace kit
