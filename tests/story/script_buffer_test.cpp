/*
 * Tests the script loader. `ScriptBuffer::Load` reads a file into fixed-width line slots, drops
 * blank lines and leading blanks, and stops after the end line. It returns 1 with `lineCount` and
 * `fileName` set, or -1 with both cleared, and writes any problem to the debug text.
 * `LoadScriptLines` is the shared loader under it and takes its own end line, slot width and
 * overflow rule. The fixture writes each file into a temporary tree, reads the slots back directly
 * and checks that every slot a load does not fill is zero. `Goto_Line` and `FindLabel` only look
 * at lines before the end line.
 */
#include "story/script_buffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/story/headless_kit_test.h"
#include "tests/support/temp_tree.h"

namespace {

using namespace std::string_literals;

// Every fixture load writes and reads this path, and the expected messages in the loader table are
// built from it.
const char kPath[] = "trial/script/test.txt";

class ScriptBufferTest : public HeadlessKitTest {
 protected:
  // Writes the script and loads it into a fresh buffer.
  int LoadText(const std::string& bytes) {
    tree.Write(kPath, bytes);
    // The buffer is not recreated, so each load runs over whatever the previous load left in the
    // slots.
    return buffer->Load(kPath);
  }

  // The stored lines up to the first empty slot.
  std::vector<std::string> StoredLines() const {
    std::vector<std::string> stored;
    // The scan stops at the first slot whose first byte is zero, so it also returns the end line,
    // which `lineCount` leaves out. For example, "a\n@@leadEnd\n" gives {"a", "@@leadEnd"} with
    // `lineCount` 1.
    for (int i = 0; i < kScriptLines && buffer->lines[i][0] != '\0'; ++i) {
      stored.emplace_back(buffer->lines[i]);
    }
    return stored;
  }

  // Every byte of the slots from `first` on is zero.
  bool SlotsEmptyFrom(size_t first) const {
    for (size_t i = first; i < kScriptLines; ++i) {
      // Every byte of each slot is checked, not just the first, so the tail of a longer line from
      // an earlier load would still be caught.
      for (char byte : buffer->lines[i]) {
        if (byte != '\0') return false;
      }
    }
    return true;
  }

  // A failed load counts nothing; the lines read before stay, nothing after.
  void ExpectFailedKeeping(int result, const std::vector<std::string>& kept) const {
    EXPECT_EQ(result, -1);
    EXPECT_EQ(buffer->lineCount, 0);
    EXPECT_EQ(buffer->fileName, "");
    // On failure the lines stored before the failing point stay in their slots, even though
    // `lineCount` is 0.
    EXPECT_EQ(StoredLines(), kept);
    EXPECT_TRUE(SlotsEmptyFrom(kept.size()));
  }

  // Counted lines "@@msg:0" ... each with a line feed, then `tail`.
  static std::string NumberedLines(int count, const std::string& tail) {
    std::string text;
    // For example, count 2 and tail "x" give "@@msg:0\n@@msg:1\nx".
    for (int i = 0; i < count; ++i) text += "@@msg:" + std::to_string(i) + "\n";
    return text + tail;
  }

  testing_support::TempTree tree;
  std::unique_ptr<ScriptBuffer> buffer = std::make_unique<ScriptBuffer>();
};

// One load and everything it should leave behind: the return value, the counted lines (the end
// line is not counted), the stored lines (end line included) and the full debug text.
struct LoadCase {
  const char* name;
  std::string bytes;
  int result;
  int lineCount;
  std::vector<std::string> stored;
  std::string message;  // the whole debug text the load leaves
};

// One buffer loads every file in turn: each load finds it as the last one
// left it and leaves nothing of it behind.
TEST_F(ScriptBufferTest, LoaderTable) {
  const std::string path = kPath;
  // The cases run in order on one buffer, so each also checks that the previous case's longer
  // slots were cleared. In the too-long case, the blank line takes no index: "a" is 0, "b" is 1
  // and the long line would be 2, hence LINE:2.
  const std::vector<LoadCase> cases = {
      {"CR LF with end line", "X\r\n@@leadEnd\r\n", 1, 1, {"X", "@@leadEnd"}, ""},
      {"LF with end line", "a\nb\n@@leadEnd\n", 1, 2, {"a", "b", "@@leadEnd"}, ""},
      {"leading blanks skipped, inner kept", "   @@msg:a\n\t \tb  c\t\n@@leadEnd\n", 1, 2,
       {"@@msg:a", "b  c\t", "@@leadEnd"}, ""},
      {"blank-only and empty lines dropped", "a\n   \n\t\r\n\n\r\nb\n@@leadEnd\n", 1, 2,
       {"a", "b", "@@leadEnd"}, ""},
      {"a lone carriage return ends a line", "a\rb\r\r@@leadEnd\r", 1, 2, {"a", "b", "@@leadEnd"},
       ""},
      {"line ends mixed", "a\r\nb\rc\n\r\nd", 1, 4, {"a", "b", "c", "d"}, ""},
      {"last line with line feed counted", "a\nY\n", 1, 2, {"a", "Y"}, ""},
      {"last line without line feed read whole and counted", "a\nYZ", 1, 2, {"a", "YZ"}, ""},
      {"end line without line feed", "a\n@@leadEnd", 1, 1, {"a", "@@leadEnd"}, ""},
      {"a one-byte file is one line", "a", 1, 1, {"a"}, ""},
      {"reading stops at the end line", "a\n@@leadEnd\nb\nc\n", 1, 1, {"a", "@@leadEnd"}, ""},
      {"end line compared over the whole line", "@@leadEnd x\n@@leadEnd\n", 1, 1,
       {"@@leadEnd x", "@@leadEnd"}, ""},
      {"blanks before the end line", "a\n  @@leadEnd\n", 1, 1, {"a", "@@leadEnd"}, ""},
      {"empty file", "", 1, 0, {}, ""},
      {"UTF-8 kept byte for byte", "@@msg:こんにちは：世界\n@@leadEnd\n", 1, 1,
       {"@@msg:こんにちは：世界", "@@leadEnd"}, ""},
      {"UTF-8 byte-order mark no part of the first line", "\xEF\xBB\xBF  a\n@@leadEnd\n", 1, 1,
       {"a", "@@leadEnd"}, ""},
      {"zero bytes left out, their line named and the rest loaded",
       "a\r\n\r\n\0 b\0c\0\n@@leadEnd\n"s, 1, 2, {"a", "bc", "@@leadEnd"},
       "スクリプト " + path + " の 3 行目に NUL バイトがあります（取り除いて読みます）\n"},
      {"a file in Shift-JIS loaded as it is, its first such line named once",
       "a\n@@msg:\x82\xA0\x82\xA2\n\n@@msg:\x82\xA4\n@@leadEnd\n", 1, 3,
       {"a", "@@msg:\x82\xA0\x82\xA2", "@@msg:\x82\xA4", "@@leadEnd"},
       "スクリプト " + path + " の 2 行目に UTF-8 でない文字があります（UTF-8 で保存してください）\n"},
      {"an overlong form and a surrogate are no UTF-8 either",
       "\xC0\xAF\n\xED\xA0\x80\n@@leadEnd\n", 1, 2, {"\xC0\xAF", "\xED\xA0\x80", "@@leadEnd"},
       "スクリプト " + path + " の 1 行目に UTF-8 でない文字があります（UTF-8 で保存してください）\n"},
      {"UTF-16 with its mark refused", "\xFF\xFE@\0@\0e\0n\0d\0"s, -1, 0, {},
       "スクリプト " + path + " は UTF-16 LE で保存されています（UTF-8 で保存してください）\n"},
      {"UTF-16 without a mark refused", "\0@\0@\0e\0n\0d"s, -1, 0, {},
       "スクリプト " + path + " は UTF-16 BE で保存されています（UTF-8 で保存してください）\n"},
      {"a line too long stops the load, the lines before stay",
       "a\n\nb\n" + std::string(499, 'x') + "\n@@leadEnd\n", -1, 0, {"a", "b"},
       "error: 文字数が多すぎます(LINE:2)\n"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case checks its result, its count, its stored lines, the zeroed slots after them, its
    // file name and its message.
    EXPECT_EQ(LoadText(c.bytes), c.result);
    EXPECT_EQ(buffer->lineCount, c.lineCount);
    EXPECT_EQ(StoredLines(), c.stored);
    EXPECT_TRUE(SlotsEmptyFrom(c.stored.size()));
    // `fileName` holds the path only after a successful load.
    EXPECT_EQ(buffer->fileName, c.result == 1 ? kPath : "");
    // Taking the debug text empties it, so the next case starts with no message.
    EXPECT_EQ(TakeDebugText(), c.message);
  }
}

TEST_F(ScriptBufferTest, LoadResetsTheRunnerFieldsButKeepsTheReturnPoint) {
  ASSERT_EQ(LoadText("a\nb\nc\n@@leadEnd\n"), 1);
  // These runner fields are set to non-default values so the reload below can be seen to reset
  // them. `returnPoint` is the one that survives.
  buffer->mode = 5;
  buffer->waitCnt = 1.5f;
  buffer->waitTime = 2.0f;
  buffer->state = 10;
  buffer->line = 2;
  buffer->returnPoint = 7;

  ASSERT_EQ(LoadText("z\n@@leadEnd\n"), 1);
  // After a load, `mode` is 2, not 0.
  EXPECT_EQ(buffer->mode, 2);
  EXPECT_EQ(buffer->waitCnt, 0.0f);
  EXPECT_EQ(buffer->waitTime, 0.0f);
  EXPECT_EQ(buffer->state, 0);
  EXPECT_EQ(buffer->line, 0);
  EXPECT_EQ(buffer->returnPoint, 7);
  EXPECT_EQ(buffer->lineCount, 1);
  EXPECT_EQ(StoredLines(), (std::vector<std::string>{"z", "@@leadEnd"}));
  // The third slot held "c" from the first load and is cleared by the reload.
  EXPECT_EQ(buffer->lines[2][0], '\0');
}

TEST_F(ScriptBufferTest, LineLengthLimit) {
  // 498 bytes is the longest line that loads; the failing case below uses 499.
  const std::string longest(498, 'x');
  ASSERT_EQ(LoadText("a\n" + longest + "\n@@leadEnd\n"), 1);
  EXPECT_EQ(buffer->lines[1], longest);
  // Blanks skipped at the start of a line do not count.
  ASSERT_EQ(LoadText("  \t" + longest + "\n@@leadEnd\n"), 1);
  EXPECT_EQ(buffer->lines[0], longest);
  // Nor does the line break, of either kind, nor its absence.
  ASSERT_EQ(LoadText("a\r\n" + longest), 1);
  EXPECT_EQ(buffer->lineCount, 2);
  EXPECT_EQ(buffer->lines[1], longest);
  EXPECT_EQ(TakeDebugText(), "");

  // The number is the index the line would have had.
  ExpectFailedKeeping(LoadText("a\n" + std::string(499, 'x')), {"a"});
  EXPECT_EQ(TakeDebugText(), "error: 文字数が多すぎます(LINE:1)\n");
}

TEST_F(ScriptBufferTest, MissingFileFailsWithItsPath) {
  ASSERT_EQ(LoadText("a\n@@leadEnd\n"), 1);
  // The failed load also clears what the earlier successful load had stored.
  ExpectFailedKeeping(buffer->Load("trial/script/none.txt"), {});
  EXPECT_EQ(TakeDebugText(), "スクリプト trial/script/none.txt を読み込みませんでした\n");
}

TEST_F(ScriptBufferTest, AtMostAThousandStoredLines) {
  // 999 counted lines plus the end line fill all 1000 slots exactly.
  ASSERT_EQ(LoadText(NumberedLines(999, "@@leadEnd\n")), 1);
  EXPECT_EQ(buffer->lineCount, 999);
  EXPECT_STREQ(buffer->lines[999], "@@leadEnd");
  // Without an end line the last slot holds a counted line.
  ASSERT_EQ(LoadText(NumberedLines(999, "last")), 1);
  EXPECT_EQ(buffer->lineCount, 1000);
  EXPECT_STREQ(buffer->lines[999], "last");
  EXPECT_EQ(TakeDebugText(), "");

  // What fits stays.
  std::vector<std::string> thousand;
  for (int i = 0; i < kScriptLines; ++i) thousand.push_back("@@msg:" + std::to_string(i));
  // 1000 lines followed by an end line need 1001 slots, and the load fails keeping the first 1000.
  // The same holds when the 1001st line is an ordinary one.
  ExpectFailedKeeping(LoadText(NumberedLines(1000, "@@leadEnd\n")), thousand);
  EXPECT_EQ(TakeDebugText(), std::string("スクリプト ") + kPath + " の行数が多すぎます\n");
  ExpectFailedKeeping(LoadText(NumberedLines(1000, "tail")), thousand);
  EXPECT_EQ(TakeDebugText(), std::string("スクリプト ") + kPath + " の行数が多すぎます\n");
}

TEST_F(ScriptBufferTest, AFileOfManyBlocksIsReadWhole) {
  std::string text;
  std::vector<std::string> lines;
  // Each line is its index followed by 400 copies of one letter, well under the 498-byte limit.
  // Line feeds alternate with CR LF pairs.
  for (int i = 0; i < 300; ++i) {
    lines.push_back(std::to_string(i) + std::string(400, 'a' + i % 26));
    text += lines.back() + (i % 2 ? "\r\n" : "\n");
  }
  // This keeps the file above 100000 bytes, so a loader that stopped partway through would show in
  // the stored lines.
  ASSERT_GT(text.size(), 100000u);
  ASSERT_EQ(LoadText(text), 1);
  EXPECT_EQ(buffer->lineCount, 300);
  EXPECT_EQ(StoredLines(), lines);
}

// The effect table's slots are shorter, and its scripts go on past a line too
// long or too many lines; the story's stop there.
TEST_F(ScriptBufferTest, SharedLoaderTakesItsOwnEndLineSlotsAndOverflow) {
  char lines[3][8] = {};
  // The slots are 8 bytes wide, so a line may have at most 7 bytes. `kCut` truncates a line that
  // is too long and keeps loading.
  const ScriptRules cut = {"@@end", 7, ScriptOverflow::kCut};
  tree.Write(kPath, "a\n@@end\nc\n");
  ScriptLoad loaded = LoadScriptLines(kPath, cut, ScriptSlots(lines, 3));
  EXPECT_EQ(loaded.counted, 1);
  // `counted` leaves out the end line; `filled` includes it.
  EXPECT_EQ(loaded.filled, 2);
  EXPECT_STREQ(lines[0], "a");
  EXPECT_STREQ(lines[1], "@@end");
  EXPECT_STREQ(lines[2], "");
  // This clears the filled slots. Afterwards every byte of all three slots is zero.
  EmptyScriptSlots(ScriptSlots(lines, 3), loaded.filled);
  for (const auto& slot : lines) EXPECT_EQ(std::string(slot, sizeof slot), std::string(8, '\0'));

  // Cut before a character that would not fit whole.
  tree.Write(kPath, "xxxxxx\xE3\x81\x82\nb\nc\nd\n");
  loaded = LoadScriptLines(kPath, cut, ScriptSlots(lines, 3));
  EXPECT_EQ(loaded.counted, 3);
  EXPECT_EQ(loaded.filled, 3);
  EXPECT_STREQ(lines[0], "xxxxxx");
  EXPECT_STREQ(lines[1], "b");
  EXPECT_STREQ(lines[2], "c");
  // Both problems are reported, in the order they occur: the cut line first, then the overflow.
  EXPECT_EQ(TakeDebugText(), std::string("error: 文字数が多すぎます(LINE:0)\nスクリプト ") + kPath +
                                 " の行数が多すぎます\n");

  EmptyScriptSlots(ScriptSlots(lines, 3), loaded.filled);
  // With `kStop`, the too-long first line fails the whole load, gives counted -1 and leaves no
  // slot filled.
  loaded = LoadScriptLines(kPath, {"@@end", 7, ScriptOverflow::kStop}, ScriptSlots(lines, 3));
  EXPECT_EQ(loaded.counted, -1);
  EXPECT_EQ(loaded.filled, 0);
  EXPECT_STREQ(lines[0], "");
  EXPECT_EQ(TakeDebugText(), "error: 文字数が多すぎます(LINE:0)\n");
}

TEST_F(ScriptBufferTest, GotoLineFindsTheFirstLabelOnACountedLine) {
  // The label text ends at ':' or at the end of the line. So "@@label:y:z" answers "y",
  // "@@labels:w" is no label, and a duplicate label resolves to its first line.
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
    // `Goto_Line` moves `line` to the label's index and resets `state` to 0. `FindLabel` returns
    // the same index.
    Goto_Line(*buffer, c.label);
    EXPECT_EQ(buffer->line, c.line);
    EXPECT_EQ(buffer->state, 0);
    EXPECT_EQ(FindLabel(*buffer, c.label), c.line);
  }
  EXPECT_EQ(TakeDebugText(), "");
  for (const char* absent : {"w", "wid", "after", "y:z"}) {
    // "wid" is only a prefix of "wide", and "after" lies past the end line.
    EXPECT_EQ(FindLabel(*buffer, absent), -1) << absent;
  }
}

TEST_F(ScriptBufferTest, GotoLineToAMissingLabelGoesToTheTop) {
  ASSERT_EQ(LoadText("@@label:x\n@@msg:last one\n@@leadEnd\n@@label:Y\n"), 1);
  buffer->state = 10;
  buffer->line = 1;
  // "Y" appears only after "@@leadEnd", so it is not found. The line goes back to 0 and the
  // message quotes "last one" from the last counted line, then the label.
  Goto_Line(*buffer, "Y");  // only past the end line
  EXPECT_EQ(buffer->line, 0);
  EXPECT_EQ(buffer->state, 0);
  EXPECT_EQ(TakeDebugText(), "エラーGoto_Line：ラベルが見つかりませんでした：last one：Y\n");
}

TEST_F(ScriptBufferTest, GotoLineOnAnEmptyBufferOnlyResetsTheState) {
  // `Init` leaves no lines, so the lookup has nothing to search: only `state` is reset, `line`
  // keeps its value 3, and no message is written.
  buffer->Init();
  buffer->state = 6;
  buffer->line = 3;
  Goto_Line(*buffer, "x");
  EXPECT_EQ(buffer->state, 0);
  EXPECT_EQ(buffer->line, 3);
  EXPECT_EQ(TakeDebugText(), "");
}

}  // namespace
