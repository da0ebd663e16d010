// The move-script buffer on the headless kit: the loader with its own end
// line, label jumps from a given line, and the wait forms.
#include "battle/mini_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/story/headless_kit_test.h"
#include "tests/support/lines.h"
#include "tests/support/temp_tree.h"

namespace {

// Path each test writes and loads; the messages quote it, and a good load leaves it in fileName.
const char kPath[] = "trial/script/move/test.txt";

// Gives each test a fresh script on the headless kit: tree holds the files Load reads, and
// TakeDebugText returns what the script printed.
class MiniScriptTest : public HeadlessKitTest {
 protected:
  // Writes the lines, each with its line feed, then "@@ReadEnd", and loads.
  int LoadLines(const std::vector<std::string>& lines) {
    // The end marker is appended so every body ends on it; Load's result passes through, 1 for a
    // good load and -1 for a failed one in these tests.
    tree.Write(kPath, testing_support::JoinLines(lines) + "@@ReadEnd\n");
    return script->Load(kPath);
  }

  testing_support::TempTree tree;
  std::unique_ptr<MiniScript> script = std::make_unique<MiniScript>();
};

TEST_F(MiniScriptTest, LoadStoresTheEndLineWithoutCountingIt) {
  // Blank lines are dropped, leading spaces, tab and trailing carriage return stripped, and
  // nothing after the marker is read: two lines count and lines[3] stays empty.
  tree.Write(kPath, "\n  @@print:a\r\n\n\t@@waite:none\n@@ReadEnd\n@@print:after\n");
  EXPECT_EQ(script->Load(kPath), 1);
  EXPECT_EQ(script->lineCount, 2);
  EXPECT_STREQ(script->lines[0], "@@print:a");
  EXPECT_STREQ(script->lines[1], "@@waite:none");
  EXPECT_STREQ(script->lines[2], "@@ReadEnd");
  EXPECT_STREQ(script->lines[3], "");
  EXPECT_EQ(script->fileName, kPath);
  EXPECT_EQ(script->mode, 2);
  EXPECT_EQ(TakeDebugText(), "");
}

// Only the exact end marker stops the read; a near spelling is kept and counted.
TEST_F(MiniScriptTest, TheStoryEndLineIsAnOrdinaryLineHere) {
  EXPECT_EQ(LoadLines({"@@leadEnd", "@@print:a"}), 1);
  EXPECT_EQ(script->lineCount, 2);
}

TEST_F(MiniScriptTest, AMissingFileSaysSoAndLeavesAnEmptyScript) {
  // A good load first, so the failed one is seen to clear those lines and the name.
  LoadLines({"@@print:a"});
  EXPECT_EQ(script->Load("trial/script/move/none.txt"), -1);
  EXPECT_EQ(script->lineCount, 0);
  EXPECT_STREQ(script->lines[0], "");
  EXPECT_EQ(script->fileName, "");
  EXPECT_EQ(TakeDebugText(), "スクリプト trial/script/move/none.txt を読み込みませんでした\n");
}

TEST_F(MiniScriptTest, MoreLinesThanTheTableStopWithAMessage) {
  // kScriptLines + 1 lines and the marker need two slots more than the table has, so the load
  // fails with the count at 0.
  std::vector<std::string> lines(kScriptLines + 1, "@@AAAAAA");
  EXPECT_EQ(LoadLines(lines), -1);
  EXPECT_EQ(script->lineCount, 0);
  // What fits stays, uncounted.
  EXPECT_STREQ(script->lines[0], "@@AAAAAA");
  EXPECT_STREQ(script->lines[kScriptLines - 1], "@@AAAAAA");
  EXPECT_EQ(TakeDebugText(), std::string("スクリプト ") + kPath + " の行数が多すぎます\n");
}

TEST_F(MiniScriptTest, TheEndLineTakesTheLastSlotOfAFullTable) {
  // One line short of full leaves exactly the last slot for the marker; one line more fails as in
  // the test above.
  std::vector<std::string> lines(kScriptLines - 1, "@@AAAAAA");
  EXPECT_EQ(LoadLines(lines), 1);
  EXPECT_EQ(script->lineCount, kScriptLines - 1);
  EXPECT_STREQ(script->lines[kScriptLines - 1], "@@ReadEnd");
}

// A cut line still loads and counts; the cut keeps whole characters only, so no byte of a partial
// kana remains.
TEST_F(MiniScriptTest, ALineLongerThanTheSplitterTakesIsCutAtACharacterWithAMessage) {
  // 151 ASCII bytes, then three-byte characters across the 159-byte limit.
  const std::string head = "@@print:" + std::string(143, 'x');
  const std::string kana = "あいうえお";
  EXPECT_EQ(LoadLines({"@@AAAAAA", head + kana}), 1);
  EXPECT_EQ(std::string(script->lines[1]),
            head + "あい");  // 157 bytes: the third kana would end past 159
  EXPECT_EQ(script->lineCount, 2);
  EXPECT_EQ(TakeDebugText(),
            std::string("スクリプト ") + kPath + " の 2 行目が長すぎます(159 バイトまで)\n");
}

TEST_F(MiniScriptTest, ALineTheTableCannotHoldFailsTheLoadAndTheLinesBeforeStay) {
  // The second line, 208 bytes, is cut and kept; the third, 499 bytes, cannot be held, so the load
  // fails after storing two lines.
  EXPECT_EQ(LoadLines({"@@AAAAAA", "@@print:" + std::string(200, 'y'), std::string(499, 'x')}), -1);
  // A failed load zeroes the count and name yet keeps the stored lines, and the rejected line's
  // slot stays empty.
  EXPECT_EQ(script->lineCount, 0);
  EXPECT_EQ(script->fileName, "");
  EXPECT_STREQ(script->lines[0], "@@AAAAAA");
  // Cut for the runner's splitter like any kept line.
  EXPECT_EQ(std::string(script->lines[1]), "@@print:" + std::string(151, 'y'));
  EXPECT_STREQ(script->lines[2], "");
  EXPECT_EQ(TakeDebugText(), std::string("error: 文字数が多すぎます(LINE:2)\nスクリプト ") + kPath +
                                 " の 2 行目が長すぎます(159 バイトまで)\n");
}

TEST_F(MiniScriptTest, InitClearsEveryField) {
  LoadLines({"@@print:a"});
  script->state = kScriptHalted;
  script->line = 7;
  script->waitTime = 2.0f;
  script->Init();
  EXPECT_EQ(script->lineCount, 0);
  EXPECT_EQ(script->line, 0);
  EXPECT_EQ(script->state, kScriptRun);
  EXPECT_EQ(script->waitTime, 0.0f);
  EXPECT_STREQ(script->lines[0], "");
  EXPECT_EQ(script->fileName, "");
}

// Labels.
const std::vector<std::string> kLabelled = {"@@label:top", "@@print:a", "@@label:mid", "@@print:b",
                                            "@@label:end"};

TEST_F(MiniScriptTest, GotoLabelFromTheStartFindsALabelAboveTheLine) {
  LoadLines(kLabelled);
  script->line = 4;
  script->state = kScriptHalted;
  EXPECT_EQ(script->GotoLabel("mid", 0), 0);
  EXPECT_EQ(script->line, 2);
  EXPECT_EQ(script->state, kScriptRun);
  EXPECT_EQ(TakeDebugText(), "");
}

// A search sees only the given index up to the count: from 3 it checks indexes 3 and 4, misses
// "top" at 0, so line goes to 0 and a message is printed.
TEST_F(MiniScriptTest, GotoLabelFromALineMissesLabelsAboveAndRestartsWithAMessage) {
  LoadLines(kLabelled);
  script->GotoLabel("end", 2);
  EXPECT_EQ(script->line, 4);
  script->line = 3;
  script->GotoLabel("top", 3);
  EXPECT_EQ(script->line, 0);
  EXPECT_EQ(script->state, kScriptRun);
  // The message names the label field of the last line searched.
  EXPECT_EQ(TakeDebugText(), "エラーGoto_Line：ラベルが見つかりませんでした：end：top\n");
}

// A start at or past the count searches nothing: line stays 3 and nothing prints, but the halt
// still turns to run.
TEST_F(MiniScriptTest, GotoLabelAtOrPastTheCountOnlyClearsTheState) {
  LoadLines(kLabelled);
  script->line = 3;
  script->state = kScriptHalted;
  script->GotoLabel("top", 5);
  EXPECT_EQ(script->line, 3);
  EXPECT_EQ(script->state, kScriptRun);
  script->Init();
  script->GotoLabel("top", 0);  // an empty script: no label, no message
  EXPECT_EQ(script->line, 0);
  EXPECT_EQ(TakeDebugText(), "");
}

// CurrentLine gives any slot inside the table, even an empty one past the count, and null for
// kScriptLines and beyond or a negative line.
TEST_F(MiniScriptTest, CurrentLineStopsAtTheEndOfTheTable) {
  LoadLines(kLabelled);
  script->line = 1;
  EXPECT_STREQ(script->CurrentLine(), "@@print:a");
  script->line = kScriptLines - 1;
  EXPECT_STREQ(script->CurrentLine(), "");
  for (int line : {kScriptLines, kScriptLines + 1, -1}) {
    script->line = line;
    EXPECT_EQ(script->CurrentLine(), nullptr) << line;
  }
}

// Wait forms.
TEST_F(MiniScriptTest, TimeWaitHoldsForItsSeconds) {
  script->waitCnt = 3.0f;
  script->Wait("time,1.25");
  EXPECT_EQ(script->state, kScriptTimedWait);
  EXPECT_EQ(script->waitTime, 1.25f);
  EXPECT_EQ(script->waitCnt, 0.0f);
}

TEST_F(MiniScriptTest, NoneRunsOnEvenFromAHalt) {
  script->state = kScriptHalted;
  script->Wait("none");
  EXPECT_EQ(script->state, kScriptRun);
}

TEST_F(MiniScriptTest, AnyOtherWordHalts) {
  script->Wait("menu");
  EXPECT_EQ(script->state, kScriptHalted);
}

// While halted the time form changes neither the state nor the wait time, unlike "none" above.
TEST_F(MiniScriptTest, FormsOtherThanNoneActOnlyWhileRunning) {
  script->state = kScriptHalted;
  script->Wait("time,2");
  EXPECT_EQ(script->state, kScriptHalted);
  EXPECT_EQ(script->waitTime, 0.0f);
}

struct BadWaitCase {
  const char* name;
  const char* form;
};

void PrintTo(const BadWaitCase& c, std::ostream* out) { *out << c.name; }

class BadTimeWaitTest : public MiniScriptTest, public ::testing::WithParamInterface<BadWaitCase> {};

// Neither "nan" nor "inf" is a number: a wait that would never end is
// refused, said to be wrong, and waits 0 (one frame).
TEST_P(BadTimeWaitTest, IsRefusedWithAMessageAndReadsZero) {
  // Each bad form still enters the timed wait, so the script moves on after a zero wait; the
  // message quotes the whole form.
  script->Wait(GetParam().form);
  EXPECT_EQ(script->state, kScriptTimedWait);
  EXPECT_EQ(script->waitTime, 0.0f);
  EXPECT_EQ(TakeDebugText(), std::string("ScriptError waite：") + GetParam().form + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BadTimeWaitTest,
    ::testing::Values(BadWaitCase{"NaN", "time,nan"}, BadWaitCase{"Infinity", "time,inf"},
                      BadWaitCase{"Words", "time,soon"}, BadWaitCase{"Nothing", "time"}),
    [](const ::testing::TestParamInfo<BadWaitCase>& info) { return std::string(info.param.name); });

struct RandWaitCase {
  const char* name;
  const char* form;
  std::set<int> tenths;  // every wait the form can draw
};

void PrintTo(const RandWaitCase& c, std::ostream* out) { *out << c.name; }

class RandWaitTest : public MiniScriptTest, public ::testing::WithParamInterface<RandWaitCase> {};

// Each of 400 draws must land on a whole tenth and together they must hit the case's set exactly;
// with at most five values, one going undrawn is negligibly likely.
TEST_P(RandWaitTest, DrawsEveryTenthOfItsClampedRangeAndNoOther) {
  std::set<int> drawn;
  for (int i = 0; i < 400; ++i) {
    // Reset to run each time: the timed forms act only while running, and the last draw left the
    // script waiting.
    script->state = kScriptRun;
    script->Wait(GetParam().form);
    ASSERT_EQ(script->state, kScriptTimedWait);
    const int tenths = static_cast<int>(std::lround(script->waitTime * 10.0f));
    // Exact float equality: the wait must be 0.1f times a whole count, e.g. 5 tenths gives 0.1f *
    // 5.
    ASSERT_EQ(script->waitTime, 0.1f * static_cast<float>(tenths));
    drawn.insert(tenths);
  }
  EXPECT_EQ(drawn, GetParam().tenths);
}

INSTANTIATE_TEST_SUITE_P(
    Clamps, RandWaitTest,
    ::testing::Values(RandWaitCase{"LowBoundsRiseToFourTenths", "rand,1,2", {4, 5}},
                      RandWaitCase{
                          "HighBoundsStopAtTwoSeconds", "rand,30,40", {16, 17, 18, 19, 20}},
                      RandWaitCase{"AHighBelowTheLowRisesToIt", "rand,10,5", {10, 11}},
                      RandWaitCase{"WithinTheLimits", "rand,6,8", {6, 7, 8}},
                      // The lower bound plus one stops at int's end instead of wrapping.
                      RandWaitCase{"TheLargestLowBound", "rand,2147483647,0", {16, 17, 18, 19, 20}},
                      RandWaitCase{"TheSmallestBounds", "rand,-2147483648,-2147483648", {4, 5}}),
    [](const ::testing::TestParamInfo<RandWaitCase>& info) {
      return std::string(info.param.name);
    });

// Bounds that are not numbers print a message quoting the form and draw 0.4 or 0.5 s, the lowest
// range.
TEST_F(MiniScriptTest, RandWaitWithoutNumbersSaysSoAndTakesTheShortestRange) {
  std::set<int> drawn;
  for (int i = 0; i < 100; ++i) {
    script->state = kScriptRun;
    script->Wait("rand,soon,later");
    drawn.insert(static_cast<int>(script->waitTime * 10.0f + 0.5f));
  }
  EXPECT_EQ(drawn, (std::set<int>{4, 5}));
  EXPECT_NE(TakeDebugText().find("ScriptError waite：rand,soon,later\n"), std::string::npos);
}

}  // namespace
