/*
 * Measures and normalises path text: UTF-16 lengths, ASCII-only case-insensitive comparison, and
 * load keys.
 */
#include "platform/path_text.h"

#include <algorithm>

namespace kit {

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (const unsigned char c : utf8) {
    // A continuation byte is counted with its lead byte.
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    // For example, "a", "é" and one four-byte character give 1 + 1 + 2 = 4 units.
    units += c >= 0xF0 ? 2 : 1;       // four-byte sequences need a surrogate pair
  }
  return units;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Only a to z are folded, so bytes from 0x80 up must match exactly: "É" and "é" differ.
  auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return upper(static_cast<unsigned char>(x)) == upper(static_cast<unsigned char>(y));
         });
}

std::string LoadKey(std::string_view path) {
  std::string key(path);
  for (char& c : key) {
    if (c == '\\') c = '/';
    // For example, "Data\Img.PNG" becomes "data/img.png".
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return key;
}

}  // namespace kit
