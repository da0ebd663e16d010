// How a debug message quotes bytes from outside: text as it is, the rest
// escaped, never more than one screen line.
#include "framework/debug_quote.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns piece joined times times; zero or a negative count gives an empty string.
std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Valid UTF-8 is kept, and each control or invalid byte becomes an upper-case \xHH. A line may
// fill 64 columns, where a wide character counts two and an escape four. A longer line keeps what
// fits in 62 columns and adds the mark: 65 x give 62, 80 columns of wide characters give 31, and
// four-column escapes give 15 (60).
TEST(QuoteForDebugTextTest, Table) {
  const struct {
    const char* what;
    std::string bytes;
    std::string quoted;
  } cases[] = {
      {"plain text kept", "1,3,7,4,1,2025/01/02/03:04:05", "1,3,7,4,1,2025/01/02/03:04:05"},
      {"wide text kept", "スロット", "スロット"},
      {"control bytes escaped", "a\tb\x7f\n", "a\\x09b\\x7F\\x0A"},
      {"a character cut short", "x\xe3\x81", "x\\xE3\\x81"},
      {"a stray continuation byte", "\x81" "a", "\\x81a"},
      {"an overlong form", "\xc0\xaf", "\\xC0\\xAF"},
      {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"a line that fills the columns exactly", std::string(64, 'x'), std::string(64, 'x')},
      {"a longer line cut with a mark", std::string(65, 'x'), std::string(62, 'x') + "…"},
      {"wide characters count two", Repeat("あ", 40), Repeat("あ", 31) + "…"},
      {"binary bytes cut as escapes", std::string(100, '\x01'), Repeat("\\x01", 15) + "…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(QuoteForDebugText(c.bytes), c.quoted);
  }
}

}  // namespace
