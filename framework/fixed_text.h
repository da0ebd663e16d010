// Fixed-size text fields. The game keeps its texts in byte arrays of set
// sizes; a text that does not fit is cut at a UTF-8 character boundary so no
// field ever holds half a character.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 character at the start of `text`
// (`available` bytes), or 0 when its bytes are not one: a stray
// continuation byte, a character cut short, an overlong form, a surrogate or
// a value past U+10FFFF.
size_t Utf8CharacterLength(const char* text, size_t available);

// Whether every character of `text` is well-formed UTF-8, as above.
bool IsWellFormedUtf8(std::string_view text);

// The longest prefix of `text` of at most `maxBytes` bytes that does not end
// inside a UTF-8 character.
size_t Utf8PrefixLength(std::string_view text, size_t maxBytes);

// Copies `text` into `dest` (capacity bytes, zero included), cut as above.
void CopyFixedText(char* dest, size_t capacity, std::string_view text);

template <size_t N>
void CopyFixedText(char (&dest)[N], std::string_view text) {
  CopyFixedText(dest, N, text);
}
