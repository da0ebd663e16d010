// How the save file's plain text is cut into lines.
#include "progress/save_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "progress/save_file.h"

namespace {

using Lines = std::vector<std::string>;

class SaveLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    StartKit();
  }
  std::string DebugText() const { return kit::State().debugText; }
};

TEST_F(SaveLinesTest, LineRulesTable) {
  // Exactly the limit: lines this long are cut without a message, while one byte more is refused
  // further down.
  const std::string longest(kSaveLineMaxLength, 'x');
  const struct {
    const char* what;
    std::string plain;
    Lines lines;
  } cases[] = {
      {"leading blanks and tabs dropped, inner kept", " \t a b\n\t\tc\n", {"a b", "c"}},
      {"blank lines and lines of blanks dropped", "a\n\n   \n\t\nb\n\n", {"a", "b"}},
      {"comments skipped whatever follows", "//x\x81\x46y\na\n  /not a line\n/\nb\n", {"a", "b"}},
      {"a comment without a line feed ends the text", "a\n/b", {"a"}},
      {"end closes, text after it ignored", "a\nend\nb\n", {"a"}},
      {"end with a blank or in capitals is a line", "end \nEnd\nendx\nend\n", {"end ", "End", "endx"}},
      {"leading blanks before end still close", "a\n  end\nb\n", {"a"}},
      {"no end: read to the last byte, last line kept", "a\nb", {"a", "b"}},
      {"carriage returns stored", "a\r\nb\r\n", {"a\r", "b\r"}},
      {"98 and 99 characters read", std::string(98, 'x') + "\n" + std::string(99, 'y') + "\n",
       {std::string(98, 'x'), std::string(99, 'y')}},
      {"the longest writer line reads", longest + "\n" + longest, {longest, longest}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CutSaveLines(c.plain), c.lines);
  }
  // No form in the table, lines at the limit included, may produce a message.
  EXPECT_EQ(DebugText(), "");
}

TEST_F(SaveLinesTest, OnlyTheTableIsStoredButLaterLinesAreStillChecked) {
  std::string plain;
  Lines first;
  for (int i = 0; i < 25; ++i) {
    plain += std::to_string(i) + "\n";
    // Only the first kSaveLineTableSize lines come back; the rest are still cut and checked but
    // not stored.
    if (i < static_cast<int>(kSaveLineTableSize)) first.push_back(std::to_string(i));
  }
  EXPECT_EQ(CutSaveLines(plain), first);
  EXPECT_EQ(CutSaveLines(plain + std::string(kSaveLineMaxLength + 1, 'z') + "\n"), std::nullopt);
  // The message counts lines from 0: 25 short lines come first, so the long one is LINE:25, and
  // the quote is its first 62 bytes plus an ellipsis.
  EXPECT_EQ(DebugText(), "error: 文字数が多すぎます(LINE:25：" + std::string(62, 'z') + "…)\n");
}

// The message quotes no more than a screen line holds, cut at a character,
// and a binary file's bytes escaped rather than drawn as boxes.
TEST_F(SaveLinesTest, LineOverTheLimitIsRefusedAndQuotedWithinOneScreenLine) {
  // A single-byte x, then three-byte characters until the line is past the limit.
  std::string wide = "x";
  while (wide.size() < kSaveLineMaxLength + 1) wide += "あ";
  EXPECT_EQ(CutSaveLines("a\n" + wide), std::nullopt);
  // 1 + 30 * 3 is 91 bytes, the x and 30 whole characters, so the quote ends on a character
  // boundary rather than inside one.
  EXPECT_EQ(DebugText(), "error: 文字数が多すぎます(LINE:1：" + wide.substr(0, 1 + 30 * 3) + "…)\n");
  // Cleared so the next check sees only the next message.
  ClearDebugText();
  std::string binary;
  // Bytes 0x80 to 0xBF are UTF-8 continuation bytes, never the start of a character, so each is
  // quoted as a four-character escape; the quote holds 15 of them.
  for (size_t i = 0; binary.size() < kSaveLineMaxLength + 1; ++i) binary += static_cast<char>(0x80 + i % 0x40);
  EXPECT_EQ(CutSaveLines(binary), std::nullopt);
  EXPECT_EQ(DebugText(), "error: 文字数が多すぎます(LINE:0：\\x80\\x81\\x82\\x83\\x84\\x85\\x86\\x87"
                         "\\x88\\x89\\x8A\\x8B\\x8C\\x8D\\x8E…)\n");
}

}  // namespace
