#include "story/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8ToAnsiTest, Table) {
  const struct {
    std::string utf8;
    std::string ansi;
  } cases[] = {
      {"", ""},
      {"Hello, 123!", "Hello, 123!"},
      {"あい", "\x82\xa0\x82\xa2"},
      {"名前：A", "\x96\xbc\x91\x4f\x81\x46" "A"},
      {"ｱ", "\xb1"},                    // half-width kana: one byte
      {"a😀b", "a?b"},                  // a character the code page lacks
      {"😀😀", "??"},
      {"a\xff" "b", "a?b"},             // a byte that starts no character
      {"x\xe3\x81", "x??"},             // a character cut short
      {"\x81" "a", "?a"},               // a stray continuation byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
  }
}

TEST(Utf8ToAnsiTest, LongTextConvertsWhole) {
  std::string utf8;
  std::string ansi;
  for (int i = 0; i < 300; ++i) {
    utf8 += "あ😀";
    ansi += "\x82\xa0?";
  }
  EXPECT_EQ(Utf8ToAnsi(utf8), ansi);
}

}  // namespace
