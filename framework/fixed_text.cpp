#include "framework/fixed_text.h"

#include <cstring>

size_t Utf8CharacterLength(const char* text, size_t available) {
  if (available == 0) return 0;
  auto byte = [text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3
                        : lead < 0xF5 ? 4 : 0;
  if (length == 0 || length > available) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // The second byte's range rules out overlong forms, surrogates and values
  // past U+10FFFF.
  const unsigned char second = length > 1 ? byte(1) : 0x80;
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  return length;
}

bool IsWellFormedUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    // Most of a script is ASCII, which needs no look at its neighbours.
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const size_t length = Utf8CharacterLength(text.data() + at, text.size() - at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

size_t Utf8PrefixLength(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  size_t cut = maxBytes;
  // Step back over continuation bytes to the start of the cut character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

void CopyFixedText(char* dest, size_t capacity, std::string_view text) {
  if (capacity == 0) return;
  size_t length = Utf8PrefixLength(text.substr(0, text.find('\0')), capacity - 1);
  std::memcpy(dest, text.data(), length);
  dest[length] = '\0';
}
