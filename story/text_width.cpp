/*
 * Counts the code-page-932 text: a byte in 0x81–0x9F or 0xE0–0xFC is a lead byte that takes its
 * trail byte as one wide character. The width is 28 per wide plus 14 per narrow plus 28, so two
 * wide and three narrow give 126.
 */
#include "story/text_width.h"

#include <string>

#include "story/text_encoding.h"

int NameBoxTextWidth(const char* utf8Text) {
  const std::string ansi = Utf8ToAnsi(utf8Text);
  int wide = 0;
  int narrow = 0;
  for (size_t i = 0; i < ansi.size();) {
    const unsigned char byte = static_cast<unsigned char>(ansi[i]);
    if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
      ++wide;
      i += 2;  // a lead byte and its trail byte
    } else {
      ++narrow;
      ++i;
    }
  }
  return 28 * wide + 14 * narrow + 28;
}
