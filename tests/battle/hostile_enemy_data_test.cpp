// Broken and hostile move scripts and status files, each run in a battle for
// a few hundred frames: nothing crashes (the sanitizer build reports any
// fault), the game still answers SELECT, refused data is said to be so, and
// what the loader could keep is there: the enemy's values show it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "battle/chara_draw.h"
#include "battle/enemy.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "tests/battle/enemy_fixture.h"
#include "tests/support/lines.h"

namespace {

using battle_testing::EnemyBattleTest;

using namespace std::string_literals;

struct HostileCase {
  const char* name;
  std::string move;     // the whole move file
  std::string status;   // the whole status file
  const char* message;  // expected among the debug text, "" for none
  std::vector<std::pair<const char*, int>> kept = {};  // the enemy's ints after the frames
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// Lines with their line feeds and the end line.
std::string File(const std::vector<std::string>& lines) {
  return testing_support::JoinLines(lines) + "@@ReadEnd\n";
}

std::string ManyLines(int count) {
  return File(std::vector<std::string>(static_cast<size_t>(count), "@@AddThink"));
}

// A move script that sets "ThinkCnt" to 7 on its last line and stops: the
// value shows the line was read whole and the jump to it found its label.
std::string SetsSevenAtTheEnd(const std::string& lineBreak) {
  return "@@goto:set" + lineBreak + "@@waite:stop" + lineBreak + "@@label:set" + lineBreak +
         "@@SetInt:ThinkCnt,7";
}

class HostileEnemyDataTest : public EnemyBattleTest,
                             public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileEnemyDataTest, RunsWithoutFaultAndTheGameStillAnswers) {
  const HostileCase& c = GetParam();
  if (!c.move.empty()) harness.tree().Write("trial/script/move/m.txt", c.move);
  harness.tree().Write("trial/script/status/s.txt", c.status);
  kit::InputScript input;
  input.HoldKey(kKeyQ, 310, 320);
  StartFight(input);
  harness.game().keyMap[11] = kKeyQ;  // the twelfth entry drives SELECT
  harness.Step(300);
  const std::string text = TakeDebugText();
  if (*c.message != '\0') {
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
  ASSERT_TRUE(battle().enemy);
  for (const auto& [name, value] : c.kept) EXPECT_EQ(enemy().GetInt(name), value) << name;
  harness.Step(30);
  EXPECT_EQ(harness.game().running, 1);
  EXPECT_NE(TakeDebugText().find("paused\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileEnemyDataTest,
    ::testing::Values(
        HostileCase{"MissingMoveScript", "", "",
                    "スクリプト trial/script/move/m.txt を読み込みませんでした"},
        HostileCase{"MoveScriptWithoutEndLine", "@@label:a\n@@AddThink\n@@goto:a", "", ""},
        HostileCase{"NaNWait", File({"@@label:a", "@@waite:time,nan", "@@goto:a"}), "",
                    "ScriptError waite：time,nan"},
        HostileCase{"InfiniteWait", File({"@@label:a", "@@waite:time,inf", "@@goto:a"}), "",
                    "ScriptError waite：time,inf"},
        HostileCase{"HugeRandomWaitBounds",
                    File({"@@label:a", "@@waite:rand,2147483647,-2147483648", "@@goto:a"}), "", ""},
        HostileCase{"ReversedAndExtremeRand",
                    File({"@@label:a", "@@Rand:2147483647,-2147483648", "@@goto:a"}), "", ""},
        HostileCase{"JumpToItselfWithoutWaiting", File({"@@label:a", "@@goto:a"}), "", ""},
        HostileCase{"MissingLabel", File({"@@goto:nowhere"}), "",
                    "ラベルが見つかりませんでした：nowhere：nowhere"},
        HostileCase{"BrokenCondition", File({"@@ifGoto:{NowHP<[a]", "@@waite:none"}), "",
                    "ScriptError ifGoto"},
        HostileCase{"LineLongerThanTheSplitter",
                    File({"@@print:" + std::string(300, 'x') + "\xe3\x81\x82"}), "",
                    "1 行目が長すぎます"},
        // The lines before a line too long, or before the table is full,
        // stay and run.
        HostileCase{"LineLongerThanTheTable",
                    File({"@@SetInt:ThinkCnt,7", "@@waite:stop",
                          "@@print:" + std::string(600, 'x')}),
                    "", "error: 文字数が多すぎます(LINE:2)\n", {{"ThinkCnt", 7}}},
        HostileCase{"MoreLinesThanTheTable",
                    "@@SetInt:ThinkCnt,7\n@@waite:stop\n" + ManyLines(kScriptLines + 5), "",
                    "行数が多すぎます", {{"ThinkCnt", 7}}},
        HostileCase{"MoveLastLineWithoutLineFeed", SetsSevenAtTheEnd("\n"), "", "",
                    {{"ThinkCnt", 7}}},
        HostileCase{"MoveLinesEndingInCarriageReturns", SetsSevenAtTheEnd("\r"), "", "",
                    {{"ThinkCnt", 7}}},
        HostileCase{"MoveZeroByteInALine", SetsSevenAtTheEnd("\n\0"s),
                    "", "m.txt の 2 行目に NUL バイトがあります", {{"ThinkCnt", 7}}},
        HostileCase{"BinaryBytes", std::string("\0\xff\xfe@@\r\r:::,,,\n\x80\x80\n", 18), "",
                    "m.txt の 1 行目に NUL バイトがあります"},
        HostileCase{
            "BreakPointPastTheTable",
            File({"@@SetInt:BreakPoint,99999", "@@SetInt:Stopping,1",
                  "@@SetFloat:BGRegeneratePow,Set,40", "@@SetFloat:NowBG,Set,1", "@@waite:none"}),
            "", "BreakPoint 99999 は行番号ではありません"},
        HostileCase{
            "ExtremeAnimationFrames",
            File({"@@SetInt:ImgNumY,-2147483648", "@@SetInt:ImgNum,2147483647", "@@waite:none"}),
            "", ""},
        HostileCase{"ZeroMaximumsByScript",
                    File({"@@SetFloat:MaxHP,Set,0", "@@SetFloat:MaxBG,Set,0",
                          "@@SetFloat:MaxSP,Div,0", "@@waite:none"}),
                    "", ""},
        HostileCase{"StatusWithoutNumbers", File({}), File({"HaveEXP,nan", "Add_HP,inf"}),
                    "HaveEXPの値が数ではありません(nan)"},
        HostileCase{"StatusBeyondIntRange", File({}),
                    File({"Add_HP,-1e30", "Add_ATK,1e30", "clearTim,1e39"}), ""},
        HostileCase{"StatusUnknownImageAndKeys", File({}),
                    File({"img,../../../etc/passwd", ",", "img", "nothing,1"}), ""},
        HostileCase{"StatusMoreLinesThanTheTable", File({}),
                    "HaveEXP,30\n" + ManyLines(kScriptLines + 1), "行数が多すぎます",
                    {{"HaveEXP", 30}}},
        HostileCase{"StatusLastLineWithoutLineFeed", File({}), "HaveEXP,30\nclearTim,120", "",
                    {{"HaveEXP", 30}, {"clearTim", 120}}},
        HostileCase{"StatusLinesEndingInCarriageReturns", File({}),
                    "HaveEXP,30\rclearTim,120\r", "", {{"HaveEXP", 30}, {"clearTim", 120}}},
        HostileCase{"StatusZeroByteInAKey", File({}), "Have\0EXP,30\r\nclearTim,120\r\n"s,
                    "s.txt の 1 行目に NUL バイトがあります", {{"HaveEXP", 30}, {"clearTim", 120}}},
        HostileCase{"StatusLineLongerThanTheTable", File({}),
                    "HaveEXP,30\n" + std::string(600, 'x') + "\nclearTim,120\n",
                    "error: 文字数が多すぎます(LINE:1)\n", {{"HaveEXP", 30}, {"clearTim", 0}}},
        HostileCase{"StatusSavedAsUtf16", File({}), "H\0a\0v\0e\0E\0X\0P\0,\0003\0\n\0"s,
                    "s.txt は UTF-16 LE で保存されています", {{"HaveEXP", 0}}}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Files that would leave the enemy unseen or without hit points: the
// message each must show; the enemy then keeps its sheets and the named
// value, and stays alive for a few hundred frames.
struct KeptCase {
  const char* name;
  std::vector<std::string> move;    // lines before the script's wait
  std::vector<std::string> status;  // lines of the status file
  const char* message;
  const char* value;
  float kept;
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

class HostileEnemyKeepsTest : public EnemyBattleTest,
                              public ::testing::WithParamInterface<KeptCase> {};

TEST_P(HostileEnemyKeepsTest, SaysWhatItRefusedAndTheFightGoesOn) {
  const KeptCase& c = GetParam();
  harness.tree().WritePng("trial/img/chara/b0020.png", 256, 320);
  std::vector<std::string> move = c.move;
  move.push_back("@@waite:menu");
  WriteMove(move);
  WriteStatus(c.status);
  StartFight();
  harness.Step(300);
  EXPECT_NE(TakeDebugText().find(c.message), std::string::npos) << harness.DebugText();
  const Enemy& e = enemy();
  int width = 0;
  int height = 0;
  EXPECT_EQ(GetImageSize(e.charaDraw->bodyFrames[0], &width, &height), 0);
  EXPECT_EQ(e.GetFloat(c.value), c.kept);
  EXPECT_EQ(e.GetInt("Dead"), 0);
  EXPECT_EQ(battle().GetInt("GameState"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileEnemyKeepsTest,
    ::testing::Values(
        KeptCase{"UnknownSheetId", {}, {"img,nobody", "HaveEXP,5"},
                 "trial/script/status/s.txt 1 行目: img の nobody は表にないため、今の絵のままです\n",
                 "MaxHP", 200.0f},
        KeptCase{"StatusMaximumOfZero", {}, {"MaxHP,0"},
                 "trial/script/status/s.txt 1 行目: MaxHP の 0 では HP が残らないため読みません\n",
                 "MaxHP", 200.0f},
        KeptCase{"StatusLevelThatLeavesNoHitPoints", {}, {"Add_HP,-2", "Add_ATK,1"},
                 "trial/script/status/s.txt 1 行目: Add_HP の -2 では HP が残らないため読みません\n",
                 "MaxHP", 200.0f},
        KeptCase{"ScriptMaximumOfZero", {"@@SetFloat:MaxHP,Set,0"}, {},
                 "enemy: MaxHP を Set 0 で 0 にはできません、200 のままです\n", "MaxHP", 200.0f},
        KeptCase{"ScriptInfiniteHitPoints", {"@@SetFloat:NowHP,Mul,1e38"}, {},
                 "enemy: NowHP を Mul 1e+38 で inf にはできません、200 のままです\n", "NowHP",
                 200.0f},
        KeptCase{"ScriptHitPointsNotANumber", {"@@SetFloat:NowHP,Set,nan"}, {},
                 "enemy: NowHP を Set nan で nan にはできません、200 のままです\n", "NowHP",
                 200.0f}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// A level a move script set reaches the hit points only at the next reset,
// which keeps the last maximum and says why.
TEST_F(HostileEnemyKeepsTest, AScriptLevelThatLeavesNoHitPointsKeepsTheLastMaximumAtTheReset) {
  WriteMove({"@@SetInt:Add_HP,-5", "@@waite:menu"});
  WriteStatus({"Add_HP,1"});
  StartFight();
  harness.Step(3);
  TakeDebugText();
  battle().ResetBattle();
  harness.Step();
  EXPECT_EQ(TakeDebugText(), "enemy: Add_HP -5、RoundRatio 1 では MaxHP が -300 になるため、300 のままです\n");
  EXPECT_EQ(enemy().GetFloat("MaxHP"), 300.0f);
  EXPECT_EQ(enemy().GetFloat("NowHP"), 300.0f);
  harness.Step(300);
  EXPECT_EQ(enemy().GetInt("Dead"), 0);
}

}  // namespace
