#include "framework/fixed_text.h"

#include <cstring>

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
