#include "story/script_buffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/story/headless_kit_test.h"
#include "tests/support/temp_tree.h"

namespace {

const char kPath[] = "trial/script/test.txt";

class ScriptBufferTest : public HeadlessKitTest {
 protected:
  // Writes the script and loads it into a fresh buffer.
  int LoadText(const std::string& bytes) {
    tree.Write(kPath, bytes);
    return buffer->Load(kPath);
  }

  // The stored lines up to the first empty slot.
  std::vector<std::string> StoredLines() const {
    std::vector<std::string> stored;
    for (int i = 0; i < kScriptLines && buffer->lines[i][0] != '\0'; ++i) {
      stored.emplace_back(buffer->lines[i]);
    }
    return stored;
  }

  bool AllSlotsEmpty() const {
    for (const auto& slot : buffer->lines) {
      for (char byte : slot) {
        if (byte != '\0') return false;
      }
    }
    return true;
  }

  void ExpectFailedAndEmpty(int result) const {
    EXPECT_EQ(result, -1);
    EXPECT_EQ(buffer->lineCount, 0);
    EXPECT_EQ(buffer->fileName, "");
    EXPECT_TRUE(AllSlotsEmpty());
  }

  // Counted lines "@@msg:0" ... each with a line feed, then `tail`.
  static std::string NumberedLines(int count, const std::string& tail) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "@@msg:" + std::to_string(i) + "\n";
    return text + tail;
  }

  testing_support::TempTree tree;
  std::unique_ptr<ScriptBuffer> buffer = std::make_unique<ScriptBuffer>();
};

struct LoadCase {
  const char* name;
  std::string bytes;
  int lineCount;
  std::vector<std::string> stored;
};

TEST_F(ScriptBufferTest, LoaderTable) {
  const std::vector<LoadCase> cases = {
      {"CR LF with end line", "X\r\n@@leadEnd\r\n", 1, {"X", "@@leadEnd"}},
      {"LF with end line", "a\nb\n@@leadEnd\n", 2, {"a", "b", "@@leadEnd"}},
      {"leading blanks skipped, inner kept", "   @@msg:a\n\t \tb  c\t\n@@leadEnd\n", 2,
       {"@@msg:a", "b  c\t", "@@leadEnd"}},
      {"blank-only and empty lines dropped", "a\n   \n\t\r\n\n\r\nb\n@@leadEnd\n", 2,
       {"a", "b", "@@leadEnd"}},
      {"carriage return dropped inside a line", "a\rb\n@@leadEnd\n", 1, {"ab", "@@leadEnd"}},
      {"last line with line feed stored, not counted", "a\nY\n", 1, {"a", "Y"}},
      {"last line without line feed loses its last byte", "a\nYZ", 1, {"a", "Y"}},
      {"reading stops at the end line", "a\n@@leadEnd\nb\nc\n", 1, {"a", "@@leadEnd"}},
      {"end line compared over the whole line", "@@leadEnd x\n@@leadEnd\n", 1,
       {"@@leadEnd x", "@@leadEnd"}},
      {"blanks before the end line", "a\n  @@leadEnd\n", 1, {"a", "@@leadEnd"}},
      {"empty file", "", 0, {}},
      {"a single byte is never processed", "a", 0, {}},
      {"UTF-8 kept byte for byte", "@@msg:こんにちは：世界\n@@leadEnd\n", 1,
       {"@@msg:こんにちは：世界", "@@leadEnd"}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    buffer = std::make_unique<ScriptBuffer>();
    ASSERT_EQ(LoadText(c.bytes), 1);
    EXPECT_EQ(buffer->lineCount, c.lineCount);
    EXPECT_EQ(StoredLines(), c.stored);
    EXPECT_EQ(buffer->fileName, kPath);
  }
  EXPECT_EQ(TakeDebugText(), "");
}

TEST_F(ScriptBufferTest, LoadResetsTheRunnerFieldsButKeepsTheReturnPoint) {
  ASSERT_EQ(LoadText("a\nb\nc\n@@leadEnd\n"), 1);
  buffer->mode = 5;
  buffer->waitCnt = 1.5f;
  buffer->waitTime = 2.0f;
  buffer->state = 10;
  buffer->line = 2;
  buffer->returnPoint = 7;

  ASSERT_EQ(LoadText("z\n@@leadEnd\n"), 1);
  EXPECT_EQ(buffer->mode, 2);
  EXPECT_EQ(buffer->waitCnt, 0.0f);
  EXPECT_EQ(buffer->waitTime, 0.0f);
  EXPECT_EQ(buffer->state, 0);
  EXPECT_EQ(buffer->line, 0);
  EXPECT_EQ(buffer->returnPoint, 7);
  EXPECT_EQ(buffer->lineCount, 1);
  EXPECT_EQ(StoredLines(), (std::vector<std::string>{"z", "@@leadEnd"}));
  EXPECT_EQ(buffer->lines[2][0], '\0');
}

TEST_F(ScriptBufferTest, LineLengthLimit) {
  const std::string longest(498, 'x');
  ASSERT_EQ(LoadText("a\n" + longest + "\n@@leadEnd\n"), 1);
  EXPECT_EQ(buffer->lines[1], longest);
  // Blanks skipped at the start of a line do not count.
  ASSERT_EQ(LoadText("  \t" + longest + "\n@@leadEnd\n"), 1);
  EXPECT_EQ(buffer->lines[0], longest);
  EXPECT_EQ(TakeDebugText(), "");

  // The number is the index the line would have had; what was read before
  // is not kept.
  ExpectFailedAndEmpty(LoadText("a\n\nb\n" + std::string(499, 'x') + "\n@@leadEnd\n"));
  EXPECT_EQ(TakeDebugText(), "error: 文字数が多すぎます(LINE:2)");
}

TEST_F(ScriptBufferTest, MissingFileFailsWithItsPath) {
  ASSERT_EQ(LoadText("a\n@@leadEnd\n"), 1);
  ExpectFailedAndEmpty(buffer->Load("trial/script/none.txt"));
  EXPECT_EQ(TakeDebugText(), "スクリプト trial/script/none.txt を読み込みませんでした\n");
}

TEST_F(ScriptBufferTest, AtMostAThousandStoredLines) {
  ASSERT_EQ(LoadText(NumberedLines(999, "@@leadEnd\n")), 1);
  EXPECT_EQ(buffer->lineCount, 999);
  EXPECT_STREQ(buffer->lines[999], "@@leadEnd");
  // The uncounted last line takes the last slot.
  ASSERT_EQ(LoadText(NumberedLines(999, "last\n")), 1);
  EXPECT_EQ(buffer->lineCount, 999);
  EXPECT_STREQ(buffer->lines[999], "last");
  EXPECT_EQ(TakeDebugText(), "");

  ExpectFailedAndEmpty(LoadText(NumberedLines(1000, "@@leadEnd\n")));
  EXPECT_EQ(TakeDebugText(), std::string("スクリプト ") + kPath + " の行数が多すぎます\n");
  ExpectFailedAndEmpty(LoadText(NumberedLines(1000, "tail")));
  EXPECT_EQ(TakeDebugText(), std::string("スクリプト ") + kPath + " の行数が多すぎます\n");
}

TEST_F(ScriptBufferTest, SharedLoaderTakesItsOwnEndLineAndSlotCount) {
  char lines[3][kScriptLineSize] = {"stale", "stale", "stale"};
  tree.Write(kPath, "a\n@@end\nc\n");
  EXPECT_EQ(LoadScriptLines(kPath, "@@end", lines, 3), 1);
  EXPECT_STREQ(lines[0], "a");
  EXPECT_STREQ(lines[1], "@@end");
  EXPECT_STREQ(lines[2], "");

  tree.Write(kPath, "a\nb\nc\nd\n");
  EXPECT_EQ(LoadScriptLines(kPath, "@@end", lines, 3), -1);
  EXPECT_EQ(TakeDebugText(), std::string("スクリプト ") + kPath + " の行数が多すぎます\n");
  for (const auto& slot : lines) EXPECT_STREQ(slot, "");
}

TEST_F(ScriptBufferTest, GotoLineFindsTheFirstLabelOnACountedLine) {
  ASSERT_EQ(LoadText("@@msg:a\n@@label:x\n@@label:x\n@@label:y:z\n@@labels:w\n"
                     "@@label:wide\n@@leadEnd\n@@label:after\n"),
            1);
  const struct {
    const char* label;
    int line;
  } cases[] = {{"x", 1}, {"y", 3}, {"wide", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    buffer->state = 10;
    buffer->line = 4;
    Goto_Line(*buffer, c.label);
    EXPECT_EQ(buffer->line, c.line);
    EXPECT_EQ(buffer->state, 0);
    EXPECT_EQ(FindLabel(*buffer, c.label), c.line);
  }
  EXPECT_EQ(TakeDebugText(), "");
  for (const char* absent : {"w", "wid", "after", "y:z"}) {
    EXPECT_EQ(FindLabel(*buffer, absent), -1) << absent;
  }
}

TEST_F(ScriptBufferTest, GotoLineToAMissingLabelGoesToTheTop) {
  ASSERT_EQ(LoadText("@@label:x\n@@msg:last one\nY\n"), 1);
  buffer->state = 10;
  buffer->line = 1;
  Goto_Line(*buffer, "Y");  // stored on the uncounted last line only
  EXPECT_EQ(buffer->line, 0);
  EXPECT_EQ(buffer->state, 0);
  EXPECT_EQ(TakeDebugText(), "エラーGoto_Line：ラベルが見つかりませんでした：last one：Y\n");
}

TEST_F(ScriptBufferTest, GotoLineOnAnEmptyBufferOnlyResetsTheState) {
  buffer->Init();
  buffer->state = 6;
  buffer->line = 3;
  Goto_Line(*buffer, "x");
  EXPECT_EQ(buffer->state, 0);
  EXPECT_EQ(buffer->line, 3);
  EXPECT_EQ(TakeDebugText(), "");
}

}  // namespace
