// The enemy in a running battle: its reset, status files, break gauge,
// break-down and marks.
#include "battle/enemy.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "battle/chara_draw.h"
#include "battle/cockpit.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "platform/path_text.h"
#include "tests/battle/enemy_fixture.h"

namespace {

using battle_testing::EnemyBattleTest;

// The script waits for ever; tests drive the enemy from outside.
const std::vector<std::string> kStandStill = {"@@waite:menu", "@@label:DownChance",
                                              "@@label:ReturnPoint", "@@label:Stopping"};

class EnemyTest : public EnemyBattleTest {
 protected:
  void SetUp() override {
    WriteMove(kStandStill);
    WriteStatus({});
  }
};

TEST_F(EnemyTest, ResetGivesTheRoundsFigures) {
  StartFight();
  Enemy& e = enemy();
  EXPECT_EQ(e.GetString("tag"), "enemy");
  EXPECT_EQ(e.GetFloat("RoundRatio"), 1.0f);
  EXPECT_EQ(e.GetFloat("MaxHP"), 200.0f);
  EXPECT_EQ(e.GetFloat("NowHP"), 200.0f);
  EXPECT_EQ(e.GetFloat("MaxBG"), 50.0f);
  EXPECT_EQ(e.GetFloat("AttackPow"), 10.0f);
  EXPECT_EQ(e.GetFloat("MagicPow"), 25.0f);
  EXPECT_EQ(e.GetFloat("BGRegeneratePow"), -1.0f);
  EXPECT_EQ(e.GetFloat("BGRegenerateTim"), 0.1f);
  EXPECT_EQ(e.GetFloat("MoveSpd"), 2500.0f);
  EXPECT_EQ(e.GetInt("MoveDir_X"), 0);
  EXPECT_EQ(e.GetInt("BreakPoint"), -1);
  EXPECT_EQ(e.GetInt("ShadowColor"), static_cast<int>(PackColor(0, 0, 0)));
  EXPECT_EQ(e.GetInt("ResistAttack"), static_cast<int>(PackColor(190, 20, 10)));
  EXPECT_EQ(e.GetFloat("CharaPosX"), 800.0f);
  EXPECT_EQ(e.GetFloat("CharaPosY"), 380.0f);
  EXPECT_EQ(e.x, 800.0f);
  EXPECT_EQ(e.y, 380.0f);
  // One cell with the battle's.
  battle().SetInt("GameState", 4);
  EXPECT_EQ(e.GetInt("GameState"), 4);
}

struct RoundCase {
  int round;
  float ratio;
};

void PrintTo(const RoundCase& c, std::ostream* out) { *out << "round " << c.round; }

class RoundTest : public EnemyTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(RoundTest, RoundRatioScalesHitPointsGaugeAndPowers) {
  StartFight();
  Enemy& e = enemy();
  e.SetInt("Add_HP", 1);
  e.SetInt("Add_ATK", 2);
  battle().SetInt("RoundCnt", GetParam().round);
  e.ResetStatus();
  const float ratio = GetParam().ratio;
  EXPECT_EQ(e.GetFloat("RoundRatio"), ratio);
  EXPECT_EQ(e.GetFloat("MaxHP"), ratio * 300.0f);
  EXPECT_EQ(e.GetFloat("MaxBG"), 0.25f * ratio * 300.0f);
  EXPECT_EQ(e.GetFloat("AttackPow"), ratio * 20.0f);
  EXPECT_EQ(e.GetFloat("MagicPow"), ratio * 25.0f);
}

INSTANTIATE_TEST_SUITE_P(Rounds, RoundTest,
                         ::testing::Values(RoundCase{0, 1.0f}, RoundCase{3, 1.0f + 0.1f * 3.0f},
                                           RoundCase{6, 1.0f + 0.1f * 6.0f}, RoundCase{7, 1.5f},
                                           RoundCase{40, 1.5f}),
                         [](const ::testing::TestParamInfo<RoundCase>& info) {
                           return "Round" + std::to_string(info.param.round);
                         });

// Status files.
struct StatusCase {
  const char* name;
  std::vector<std::string> lines;
  const char* value;    // the named value checked
  float expected;       // an int value is compared as a float
  const char* message;  // expected in the debug text, "" for none
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class StatusFileTest : public EnemyTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusFileTest, LeavesOnlyTheEffectsTheResetKeeps) {
  const StatusCase& c = GetParam();
  WriteStatus(c.lines);
  StartFight();
  Enemy& e = enemy();
  // As a script reads it: the int when there is one, else the float.
  const int asInt = e.GetInt(c.value, Lookup::kMayBeAbsent);
  const float got = asInt != -999 ? static_cast<float>(asInt) : e.GetFloat(c.value);
  EXPECT_EQ(got, c.expected);
  const std::string text = TakeDebugText();
  if (*c.message == '\0') {
    EXPECT_EQ(text, "");
  } else {
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StatusFileTest,
    ::testing::Values(
        StatusCase{"AttackLevel", {"Add_ATK,2"}, "AttackPow", 20.0f, ""},
        StatusCase{"MagicLevel", {"Add_MGC,3"}, "MagicPow", 40.0f, ""},
        StatusCase{"HitPointLevel", {"Add_HP,1"}, "MaxHP", 300.0f, ""},
        StatusCase{"HitPointLevelFillsTheGauge", {"Add_HP,2"}, "MaxBG", 100.0f, ""},
        StatusCase{"Gems", {"HaveEXP,120"}, "HaveEXP", 120.0f, ""},
        StatusCase{"ClearTime", {"clearTim,90"}, "clearTim", 90.0f, ""},
        StatusCase{"MaximumIsRewrittenByTheReset", {"MaxHP,5"}, "MaxHP", 200.0f, ""},
        StatusCase{"PowerIsRewrittenByTheReset", {"AttackPow,99"}, "AttackPow", 10.0f, ""},
        StatusCase{"IntsTruncateTowardZero", {"HaveEXP,12.9"}, "HaveEXP", 12.0f, ""},
        StatusCase{"NegativeIntsTruncateTowardZero", {"HaveEXP,-3.7"}, "HaveEXP", -3.0f, ""},
        StatusCase{
            "HugeIntsSaturate", {"HaveEXP,1e30"}, "HaveEXP", static_cast<float>(INT_MAX), ""},
        StatusCase{"HugeNegativeIntsSaturate",
                   {"clearTim,-1e30"},
                   "clearTim",
                   static_cast<float>(INT_MIN),
                   ""},
        StatusCase{"TextAfterASecondCommaIsDropped", {"HaveEXP,7,8"}, "HaveEXP", 7.0f, ""},
        StatusCase{"LaterLinesWin", {"HaveEXP,1", "HaveEXP,2"}, "HaveEXP", 2.0f, ""},
        StatusCase{"UnknownKeysAreIgnored", {"NoSuchValue,5", "HaveEXP,3"}, "HaveEXP", 3.0f, ""},
        StatusCase{"ANonNumberIsRefusedWithAMessage",
                   {"HaveEXP,4", "HaveEXP,many"},
                   "HaveEXP",
                   4.0f,
                   "trial/script/status/s.txt: HaveEXPの値が数ではありません(many)\n"},
        StatusCase{
            "NanIsNoNumber", {"Add_ATK,nan"}, "AttackPow", 10.0f, "Add_ATKの値が数ではありません"}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, AMissingStatusFileSaysSoAndStillResets) {
  StartFight();
  enemy().SetFloat("MaxHP", 1.0f);
  TakeDebugText();
  enemy().LoadStatus("trial/script/status/none.txt");
  EXPECT_EQ(enemy().GetFloat("MaxHP"), 200.0f);
  harness.Step();
  EXPECT_EQ(TakeDebugText(), "スクリプト trial/script/status/none.txt を読み込みませんでした\n");
}

TEST_F(EnemyTest, ImgPicksTheCharactersSheets) {
  // Only the body sheet of "ash" exists: its frames load, the shadow's do not.
  harness.tree().WritePng("trial/img/chara/b0070.png", 256, 320);
  WriteStatus({"img,ash"});
  StartFight();
  const CharaDraw& draw = *enemy().charaDraw;
  int width = 0;
  int height = 0;
  EXPECT_EQ(GetImageSize(draw.bodyFrames[19], &width, &height), 0);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 64);
  EXPECT_NE(GetImageSize(draw.shadowFrames[0], &width, &height), 0);
  EXPECT_EQ(draw.framesPerRow, 4);
  EXPECT_EQ(draw.frameTime, 0.24f);
}

struct LookAheadCase {
  const char* name;
  std::string text;  // a status file's text
  bool asked;        // whether the sheets of "ash" are decoded ahead
};

void PrintTo(const LookAheadCase& c, std::ostream* out) { *out << c.name; }

class LookAheadTest : public EnemyTest, public ::testing::WithParamInterface<LookAheadCase> {};

// The read-ahead splits a status file's text into lines as the load splits
// the file: it decodes the sheets the load will set, and no others.
TEST_P(LookAheadTest, TheSheetsDecodedAheadAreTheOnesTheLoadSets) {
  const LookAheadCase& c = GetParam();
  const char* sheets[] = {"trial/img/chara/b0070.png", "trial/img/chara/b0071.png"};
  for (const char* sheet : sheets) harness.tree().WritePng(sheet, 256, 320);
  StartFight();
  Enemy::PrefetchLooks("trial/script/status/ash.txt", c.text);
  for (const char* sheet : sheets) {
    EXPECT_EQ(kit::State().loader->TakeAsked(kit::LoadKind::Picture, kit::LoadKey(sheet))
                  .has_value(),
              c.asked)
        << sheet;
  }
  harness.tree().Write("trial/script/status/ash.txt", c.text);
  const int before = enemy().charaDraw->bodyFrames[0];
  enemy().LoadStatus("trial/script/status/ash.txt");
  EXPECT_EQ(enemy().charaDraw->bodyFrames[0] != before, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    StatusTexts, LookAheadTest,
    ::testing::Values(
        LookAheadCase{"LineFeeds", "HaveEXP,3\nimg,ash\n@@ReadEnd\n", true},
        LookAheadCase{"CarriageReturnLineFeeds", "HaveEXP,3\r\nimg,ash\r\n@@ReadEnd\r\n", true},
        LookAheadCase{"CarriageReturnsAlone", "HaveEXP,3\rimg,ash\r@@ReadEnd\r", true},
        LookAheadCase{"EmptyAndIndentedLines", "\n\r\n \t\nHaveEXP,3\n\n\t img,ash", true},
        LookAheadCase{"AByteOrderMarkFirst", "\xEF\xBB\xBFimg,ash\n", true},
        LookAheadCase{"AZeroByteLeftOut", std::string("img,a\0sh\n", 9), true},
        LookAheadCase{"AfterTheEndLine", "HaveEXP,3\r@@ReadEnd\rimg,ash\r", false},
        LookAheadCase{"AfterALineTooLongToLoad",
                      "HaveEXP,3\n" + std::string(600, 'x') + "\nimg,ash\n", false}),
    [](const ::testing::TestParamInfo<LookAheadCase>& info) {
      return std::string(info.param.name);
    });

// What is wrong with a status file is said by its load, once: the look
// ahead at the same text keeps quiet.
TEST_F(EnemyTest, ALookAheadLeavesAFilesProblemsToTheLoad) {
  const std::string text = std::string("img,a\0sh\n", 9) + std::string(600, 'x') + "\n";
  StartFight();
  ClearDebugText();
  Enemy::PrefetchLooks("trial/script/status/ash.txt", text);
  harness.Step(1);
  EXPECT_EQ(harness.DebugText(), "");
  harness.tree().Write("trial/script/status/ash.txt", text);
  enemy().LoadStatus("trial/script/status/ash.txt");
  harness.Step(1);
  EXPECT_EQ(harness.DebugText(),
            "スクリプト trial/script/status/ash.txt の 1 行目に NUL バイトがあります（取り除いて読みます）\n"
            "error: 文字数が多すぎます(LINE:1)\n");
}

TEST_F(EnemyTest, ANewOpponentsSheetsTakeThePlaceOfTheLastOnesTiles) {
  harness.tree().WritePng("trial/img/chara/b0070.png", 256, 320);
  harness.tree().WritePng("trial/img/chara/b0020.png", 256, 320);
  WriteStatus({"img,ash"});
  StartFight();
  const CharaDraw& draw = *enemy().charaDraw;
  const int ashFrame = draw.bodyFrames[0];
  // Another file: the data tree stays as it is while the game runs, and the
  // fight's own status file is read ahead again for a next attempt.
  harness.tree().Write("trial/script/status/yuzu.txt", "img,yuzu\n@@ReadEnd\n");
  enemy().LoadStatus("trial/script/status/yuzu.txt");
  int width = 0;
  int height = 0;
  // A rematch after rematch loads sheets again and again: the old tiles go.
  EXPECT_NE(GetImageSize(ashFrame, &width, &height), 0);
  EXPECT_EQ(GetImageSize(draw.bodyFrames[0], &width, &height), 0);
  EXPECT_EQ(width, 64);
}

TEST_F(EnemyTest, TheFightersSheetTilesGoWithTheBattle) {
  harness.tree().WritePng("trial/img/chara/b0070.png", 256, 320);
  WriteStatus({"img,ash"});
  StartFight();
  const int enemyFrame = enemy().charaDraw->bodyFrames[0];
  const int playerFrame = battle().player->charaDraw->bodyFrames[0];
  int width = 0;
  int height = 0;
  ASSERT_EQ(GetImageSize(enemyFrame, &width, &height), 0);
  ASSERT_EQ(GetImageSize(playerFrame, &width, &height), 0);
  battle().SetState(1);
  harness.Step(2);
  EXPECT_NE(GetImageSize(enemyFrame, &width, &height), 0);
  EXPECT_NE(GetImageSize(playerFrame, &width, &height), 0);
}

TEST_F(EnemyTest, AnEnemyWithoutHitPointsDiesAndLosesTheFight) {
  StartFight();
  enemy().SetFloat("NowHP", 0.0f);
  harness.Step();
  EXPECT_EQ(enemy().GetFloat("RatioHP"), 0.0f);
  EXPECT_EQ(enemy().GetInt("Dead"), 1);
}

// The break gauge.
TEST_F(EnemyTest, BreakGaugePausesDrainsThenDrainsFastUntilEmpty) {
  StartFight();
  harness.Step();  // in play
  Enemy& e = enemy();
  e.AddBG(50.0f, true);
  EXPECT_EQ(e.GetFloat("NowBG"), 50.0f);
  EXPECT_EQ(e.GetFloat("FrontBG"), 50.0f);
  EXPECT_EQ(e.GetFloat("BGRegenerateTim"), 3.0f);

  // Frames are 1/64 s: the start pause must be exceeded, which takes 193.
  harness.Step(192);
  EXPECT_EQ(e.GetFloat("NowBG"), 50.0f);
  harness.Step();
  EXPECT_EQ(e.GetFloat("NowBG"), 49.0f);  // "RatioHP" 1 per tick
  EXPECT_EQ(e.GetFloat("BGRegenerateTim"), 0.1f);
  harness.Step(6);
  EXPECT_EQ(e.GetFloat("NowBG"), 49.0f);
  harness.Step();  // 7 frames exceed 0.1 s
  EXPECT_EQ(e.GetFloat("NowBG"), 48.0f);

  // 3 s of normal drain without a gain (counted from frame 193) start the
  // fast drain at frame 385, after 27 normal ticks.
  harness.Step(184);
  EXPECT_EQ(e.GetFloat("NowBG"), 22.0f);
  EXPECT_EQ(e.GetFloat("FrontBG"), 50.0f);
  harness.Step();
  EXPECT_EQ(e.GetFloat("NowBG"), 22.0f);
  EXPECT_EQ(e.GetFloat("FrontBG"), 0.0f);
  EXPECT_EQ(e.GetFloat("BGRegenerateTim"), 0.01f);
  harness.Step(21);  // one tick a frame
  EXPECT_EQ(e.GetFloat("NowBG"), 1.0f);
  harness.Step();
  EXPECT_EQ(e.GetFloat("NowBG"), 0.0f);
  EXPECT_EQ(e.GetFloat("BGRegenerateTim"), 0.1f);
  EXPECT_EQ(e.GetFloat("RatioBG"), 0.0f);
  harness.Step(100);
  EXPECT_EQ(e.GetFloat("NowBG"), 0.0f);
}

TEST_F(EnemyTest, TheDrainFollowsTheRemainingHitPoints) {
  StartFight();
  harness.Step();
  Enemy& e = enemy();
  e.SetFloat("NowHP", 50.0f);  // "RatioHP" 0.25 from the next frame
  e.AddBG(10.0f, true);
  harness.Step(193);
  EXPECT_EQ(e.GetFloat("NowBG"), 9.75f);
}

struct FullGaugeCase {
  const char* name;
  bool stopping;
  bool checkFull;
  int line;  // where the script stands afterwards
  int overheat;
};

void PrintTo(const FullGaugeCase& c, std::ostream* out) { *out << c.name; }

class FullGaugeTest : public EnemyTest, public ::testing::WithParamInterface<FullGaugeCase> {};

TEST_P(FullGaugeTest, BreaksOnlyOnAFurtherCheckedGain) {
  const FullGaugeCase& c = GetParam();
  StartFight();
  harness.Step();
  Enemy& e = enemy();
  e.SetInt("Stopping", c.stopping);
  e.AddBG(50.0f, true);  // exactly full: no break yet
  EXPECT_EQ(e.moveScript.line, 0);
  EXPECT_EQ(e.GetInt("BGOverHeat"), 0);

  e.AddBG(1.0f, c.checkFull);
  EXPECT_EQ(e.moveScript.line, c.line);
  EXPECT_EQ(e.GetInt("BGOverHeat"), c.overheat);
  EXPECT_EQ(e.GetFloat("NowBG"), 50.0f);
  // Any gain restarts the pause, a break-down's overheat included.
  EXPECT_EQ(e.GetFloat("BGRegenerateTim"), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Gains, FullGaugeTest,
    ::testing::Values(FullGaugeCase{"UncheckedGainKeepsItFull", false, false, 0, 0},
                      FullGaugeCase{"CheckedGainOffersTheDownChance", false, true, 1, 0},
                      FullGaugeCase{"CheckedGainWhileStoppingBreaksDown", true, true, 2, 1}),
    [](const ::testing::TestParamInfo<FullGaugeCase>& info) {
      return std::string(info.param.name);
    });

// Setting the enemy cuts the resist marks its script names; the fight then
// shows them without reading their files.
TEST_F(EnemyTest, TheResistMarksOfTheMoveScriptAreCutWhenTheEnemyIsSet) {
  WriteMove({"@@Resist:3", "@@Resist:2", "@@waite:menu"});
  for (const char* sheet : {"resist_2", "resist_3"}) {
    harness.tree().WritePng(std::string("trial/img/effect/") + sheet + ".png", 2 * 640, 640);
  }
  StartFight();
  for (const char* sheet : {"resist_2", "resist_3"}) {
    std::filesystem::remove(harness.tree().root() + "/trial/img/effect/" + sheet + ".png");
  }
  Effect& mark = *battle().cockpit->resistMark.get();
  harness.Step();
  EXPECT_EQ(mark.visible, 1);
  EXPECT_EQ(mark.frameCount(), 2);
  harness.Step();
  EXPECT_EQ(mark.frameCount(), 2);
  EXPECT_EQ(enemy().GetInt("ResistState"), 2);
}

// The script was in a timed wait when the break-down moved it: the wait
// stands still through the overheat, resumes after it, and then the line
// index moves on past the break point's line.
TEST_F(EnemyTest, BreakDownMovesTheScriptToTheBreakPointAndStopsItDuringTheOverheat) {
  WriteMove({"@@SetInt:BreakPoint,3", "@@waite:time,1", "@@print:wrong", "@@print:skipped",
             "@@print:resumed", "@@waite:menu"});
  StartFight();
  harness.Step(2);  // "BreakPoint" 3, then the wait starts
  Enemy& e = enemy();
  e.SetResist(2);
  e.SetInt("Stopping", 1);
  e.AddBG(50.0f, true);
  e.AddBG(1.0f, true);
  EXPECT_EQ(e.moveScript.line, 3);
  EXPECT_EQ(e.moveScript.state, kScriptTimedWait);
  EXPECT_EQ(e.GetInt("ResistState"), 0);
  EXPECT_EQ(e.GetInt("ShadowColor"), e.GetInt("ResistNone"));

  // Pause 3 s, then 1 every 0.1 s whatever the HP, until empty.
  harness.Step(193 + 48 * 7);
  EXPECT_EQ(e.GetFloat("NowBG"), 1.0f);
  EXPECT_EQ(e.GetInt("BGOverHeat"), 1);
  EXPECT_EQ(e.moveScript.waitCnt, 0.0f);
  harness.Step(7);
  EXPECT_EQ(e.GetFloat("NowBG"), 0.0f);
  EXPECT_EQ(e.GetInt("BGOverHeat"), 0);
  harness.Step(63);  // the wait's 1 s, counted from the frame the overheat ended
  // (The break-down's effects may report on their own lines meanwhile.)
  EXPECT_EQ(TakeDebugText().find("resumed"), std::string::npos);
  harness.Step();
  const std::string printed = TakeDebugText();
  EXPECT_NE(printed.find("resumed\n"), std::string::npos);
  EXPECT_EQ(printed.find("wrong"), std::string::npos);
  EXPECT_EQ(printed.find("skipped"), std::string::npos);
}

TEST_F(EnemyTest, ABreakPointThatIsNoLineIsSkippedWithAMessage) {
  StartFight();
  harness.Step();
  Enemy& e = enemy();
  for (int breakPoint : {kScriptLines, 5000, -7, INT_MIN}) {
    e.ResetStatus();
    e.moveScript.line = 2;
    e.SetInt("BreakPoint", breakPoint);
    e.SetInt("Stopping", 1);
    e.AddBG(50.0f, true);
    e.AddBG(1.0f, true);
    EXPECT_EQ(e.moveScript.line, 2) << breakPoint;
    EXPECT_EQ(e.GetInt("BGOverHeat"), 1);
    harness.Step();
    EXPECT_EQ(TakeDebugText(),
              "BreakPoint " + std::to_string(breakPoint) + " は行番号ではありません\n");
  }
}

TEST_F(EnemyTest, ChargeBreakJumpsToStoppingAndAddsTwoFifthsOfTheGauge) {
  StartFight();
  harness.Step();
  Enemy& e = enemy();
  e.SetCharge(2);
  e.ChargeBreak();
  EXPECT_EQ(e.moveScript.line, 3);
  EXPECT_EQ(e.GetFloat("NowBG"), 20.0f);
  EXPECT_EQ(e.GetInt("Charge"), 0);
}

struct ResistCase {
  int kind;
  const char* colour;
};

void PrintTo(const ResistCase& c, std::ostream* out) { *out << "kind " << c.kind; }

class ResistTest : public EnemyTest, public ::testing::WithParamInterface<ResistCase> {};

TEST_P(ResistTest, TintsTheShadowAndStoresAnyKind) {
  StartFight();
  Enemy& e = enemy();
  e.SetResist(GetParam().kind);
  EXPECT_EQ(e.GetInt("ResistState"), GetParam().kind);
  EXPECT_EQ(e.GetInt("ShadowColor"), e.GetInt(GetParam().colour));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResistTest,
                         ::testing::Values(ResistCase{0, "ResistNone"},
                                           ResistCase{1, "ResistAttack"},
                                           ResistCase{2, "ResistMagic"}, ResistCase{3, "ResistAll"},
                                           ResistCase{4, "ResistNone"},
                                           ResistCase{-1, "ResistNone"}),
                         [](const ::testing::TestParamInfo<ResistCase>& info) {
                           return "Kind" + std::to_string(info.param.kind + 1);
                         });

TEST_F(EnemyTest, IdleRowCyclesItsFourFrames) {
  StartFight();
  harness.Step();
  Enemy& e = enemy();
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    harness.Step(16);  // 0.25 s exceeds the 0.24 s frame time
    frames.push_back(e.GetInt("ImgNum"));
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1}));
}

}  // namespace
