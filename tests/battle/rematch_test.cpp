// The rematch menu: which rows a story round lists, the cursor and the
// difficulty, the refusal, and what a decision or A leaves behind.
#include "battle/rematch.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "story/script_object.h"
#include "tests/battle/battle_screen_fixture.h"

namespace battle_testing {
namespace {

// One table row: the story round and progress passed to RematchRowsShown and the row count it must
// return; name becomes the test name.
struct RowsCase {
  const char* name;
  int saveRound, storyProgress;
  int rows;
};
// Found by googletest through argument-dependent lookup, so a failing case is printed by its name
// instead of as raw struct bytes.
void PrintTo(const RowsCase& c, std::ostream* out) { *out << c.name; }

class RematchRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(RematchRowsTest, ListsAsManyRowsAsTheRoundAndStoryAllow) {
  const RowsCase& c = GetParam();
  EXPECT_EQ(RematchRowsShown(c.saveRound, c.storyProgress), c.rows);
}

// The rows read as: in round 0 and below, story progress minus two held to 0..10 (5 gives 3, 2
// gives 0, 12 gives 10, 40 stays 10, INT_MIN stays 0 without wrapping); rounds 1 and 2 give 9;
// round 3 gives all 10. The lambda turns each case name into the test name, so names must stay
// unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Rounds, RematchRowsTest,
    ::testing::Values(RowsCase{"FirstRoundFollowsTheStory", 0, 5, 3},
                      RowsCase{"FirstRoundEarlyHasNone", 0, 2, 0},
                      RowsCase{"FirstRoundNeverBelowNone", 0, INT_MIN, 0},
                      RowsCase{"FirstRoundAtTheEndHasAll", 0, 12, 10},
                      RowsCase{"FirstRoundNeverBeyondTheList", 0, 40, 10},
                      RowsCase{"SecondRoundHasNine", 1, 0, 9},
                      RowsCase{"ThirdRoundHasNine", 2, 4, 9},
                      RowsCase{"FourthRoundHasAll", 3, 0, 10},
                      RowsCase{"NegativeRoundFollowsTheStory", -4, 6, 4}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// Clamps the round to 0..6: 7 and INT_MAX give 6, -3 gives 0, values inside pass unchanged.
TEST(RematchMaxLevelTest, IsTheRoundHeldToZeroToSix) {
  EXPECT_EQ(RematchMaxLevel(0), 0);
  EXPECT_EQ(RematchMaxLevel(2), 2);
  EXPECT_EQ(RematchMaxLevel(6), 6);
  EXPECT_EQ(RematchMaxLevel(7), 6);
  EXPECT_EQ(RematchMaxLevel(-3), 0);
  EXPECT_EQ(RematchMaxLevel(INT_MAX), 6);
}

// Fixture that writes every file the menu and the opponents need, then starts a battle whose flow
// opens the menu.
class RematchTest : public BattleScreenTest {
 protected:
  // Opens the menu in the given story round and progress (frames 1 to 3);
  // the script waits after it and prints "after" once released.
  void Open(int saveRound, int storyProgress, const std::vector<Chord>& presses = {}) {
    WritePictures();
    WriteOpponents();
    // An accepted choice continues this script from its second line, so "rematch" is printed and
    // "first" never is.
    harness.WriteScript("trial/script/rematch.txt", {"@@print:first", "@@print:rematch", "@@waite:menu"});
    // The flow stores the round and progress through SetNum before @@Rematch; the wait holds it
    // while the menu is open, and "after" is printed only if it resumes past that wait, which
    // tells A apart from an accepted B.
    StartBattle({"@@SetNum:int,SaveRoundCnt," + std::to_string(saveRound) + ",=",
                 "@@SetNum:int,StoryProgress," + std::to_string(storyProgress) + ",=", "@@Rematch",
                 "@@waite:menu", "@@print:after", "@@waite:menu"},
                presses);
    // Stops at the first scripted press, so each test then steps kPressGap for each press it wants
    // applied.
    harness.Step(kFirstPress);
  }
  // The ten portraits and the sheet of figures.
  void WritePictures() {
    // Row i uses the (i+1)th portrait: the cursor on row 1 draws 0040. The tests never look at
    // pixels, hence 8 by 8.
    for (const char* id : {"0030", "0040", "0050", "0060", "0070", "0080", "0090", "0100", "0110", "0120"}) {
      harness.tree().WritePng(std::string("trial/img/chara/") + id + ".png", 8, 8);
    }
    harness.tree().WritePng("trial/img/chara/rematch.png", 640, 64);
  }
  // Each opponent's move script and status file, the status naming its
  // opponent in a value the enemy keeps.
  void WriteOpponents() {
    // Listed in row order: row 1 is natsume, row 2 shiho, row 9 karina, as the decision cases
    // check through the enemy's move script.
    for (const char* id : {"yuzu", "natsume", "shiho", "tsubame", "elmira", "ash", "hisui", "mugi",
                           "odette", "karina"}) {
      // The move script only waits, so the chosen opponent does nothing while the test steps.
      harness.WriteScript(std::string("trial/script/move/m_") + id + ".txt", {"@@waite:none"});
      harness.tree().Write(std::string("trial/script/status/s_") + id + ".txt",
                           std::string("HP,") + std::to_string(100 + std::strlen(id)) + "\n@@ReadEnd\n");
    }
  }
  // Returns null once the menu has closed; the tests read null as closed.
  Rematch* menu() { return Find<Rematch>(); }
  // The texts drawn in the last frame in this colour.
  std::vector<std::string> TextsIn(uint32_t colour) {
    std::vector<std::string> texts;
    // Filtering by exact colour splits the named rows (light grey) from the placeholders (dark);
    // order is draw order, so back() is the last text drawn, the difficulty number.
    for (const headless::DrawRecord& draw : harness.LastFrame().draws) {
      if (draw.kind == headless::DrawKind::Text && draw.colour == colour) texts.push_back(draw.text);
    }
    return texts;
  }
  std::string Message() { return harness.game().story->messageWindow().text; }
};

TEST_F(RematchTest, FirstRoundNamesOnlyTheOpponentsThePlayerHasMet) {
  // Three rows (progress 5). Up from row 0 wraps to 2, Down wraps to 0, Down reaches 1; Left and
  // Right then try to leave level 0, the highest allowed in round 0.
  Open(0, 5, {{kPadUp}, {kPadDown}, {kPadDown}, {kPadLeft}, {kPadRight}});
  ASSERT_NE(menu(), nullptr);
  // 6 is the battle state while the menu is open.
  EXPECT_EQ(battle().GetInt("GameState"), 6);
  EXPECT_EQ(TextsIn(PackColor(200, 200, 200)),
            (std::vector<std::string>{"- 再戦 -", "↑↓：項目選択　←→：難易度選択　Ｂ：決定　Ａ：戻る",
                                      "ユズ", "ナツメ", "シホ", "難易度", "1"}));
  // The seven opponents not yet met are drawn as placeholders, 3 plus 7 making the ten rows.
  EXPECT_EQ(TextsIn(PackColor(10, 10, 10)), std::vector<std::string>(7, "？？？"));

  for (int row : {2, 0, 1}) {
    harness.Step(kPressGap);
    EXPECT_EQ(menu()->row(), row);
  }
  // Each cursor move plays one sound, wrapping included.
  EXPECT_EQ(Count("CursorMove.ogg"), 3);
  // Both difficulty presses fall in this step; with the maximum at 0 each is rejected with the
  // cancel sound and the level stays 0.
  harness.Step(2 * kPressGap);
  EXPECT_EQ(Count("cancel.ogg"), 2);
  EXPECT_EQ(menu()->level(), 0);
  // The level is shown one higher: level 0 reads "1".
  EXPECT_EQ(TextsIn(PackColor(200, 200, 200)).back(), "1");
}

TEST_F(RematchTest, PictureAndHighlightFollowTheCursorAndPulse) {
  // Round 3 lists all ten rows; one Down puts the cursor on row 1.
  Open(3, 0, {{kPadDown}});
  harness.Step(kPressGap);
  bool portraitShown = false;
  for (const headless::DrawRecord& draw : harness.LastFrame().draws) {
    if (draw.kind == headless::DrawKind::Image &&
        draw.handle == harness.game().imageCache.at("trial/img/chara/0040.png")) {
      // The last matching draw decides, at the fixed portrait position.
      portraitShown = draw.x == 990.0f && draw.y == 610.0f;
    }
  }
  EXPECT_TRUE(portraitShown);
  std::vector<headless::DrawRecord> bars;
  for (const headless::DrawRecord& draw : harness.LastFrame().draws) {
    // The highlight is the only rectangle drawn with additive blend.
    if (draw.kind == headless::DrawKind::Rect && draw.state.blendMode == kBlendAdd) bars.push_back(draw);
  }
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_FLOAT_EQ(bars[0].x, 315.0f);
  // Row 1 sits 30 below the first row's top of 267.4; the bar is 140 wide and 28 high from x 315.
  EXPECT_FLOAT_EQ(bars[0].y, 267.4f + 30.0f);
  EXPECT_FLOAT_EQ(bars[0].x2, 315.0f + 140.0f);
  EXPECT_FLOAT_EQ(bars[0].y2, 267.4f + 30.0f + 28.0f);
  EXPECT_EQ(bars[0].state.blendMode, kBlendAdd);
  // 150 x 1/64 truncates to 2 a frame; past 120 it drops back to 50.
  const int bright = menu()->brightness();
  harness.Step();
  // Written to hold on any frame, including the one where the pulse wraps.
  EXPECT_EQ(menu()->brightness(), bright + 2 > 120 ? 50 : bright + 2);
}

TEST_F(RematchTest, DifficultyStartsAtTheRoundAndWraps) {
  // Round 2 with progress 4: nine rows and a starting level of 2, the round itself.
  Open(2, 4, {{kPadRight}, {kPadLeft}, {kPadLeft}});
  EXPECT_EQ(menu()->rowCount(), 9);
  EXPECT_EQ(menu()->level(), 2);
  // Right from the top level 2 wraps to 0, Left from 0 wraps to 2, Left again gives 1.
  for (int level : {0, 2, 1}) {
    harness.Step(kPressGap);
    EXPECT_EQ(menu()->level(), level);
  }
  // Level 1 is shown as "2".
  EXPECT_EQ(TextsIn(PackColor(200, 200, 200)).back(), "2");
}

// A decision: move down downs rows, lower the difficulty lefts times from its start, then press B;
// roundCount is RoundCnt after acceptance, opponent the expected move-script name.
struct DecideCase {
  const char* name;
  int saveRound, storyProgress, downs, lefts;
  bool refused;
  int roundCount;  // after an accepted decision
  const char* opponent;
};
void PrintTo(const DecideCase& c, std::ostream* out) { *out << c.name; }

class RematchDecideTest : public RematchTest, public ::testing::WithParamInterface<DecideCase> {};

TEST_P(RematchDecideTest, RefusesOnlyUnbeatenOpponentsAtTheRoundsOwnDifficulty) {
  const DecideCase& c = GetParam();
  std::vector<Chord> presses(c.downs, Chord{kPadDown});
  presses.insert(presses.end(), c.lefts, Chord{kPadLeft});
  // B decides; it comes last so the cursor and level are already in place.
  presses.push_back({kPadB});
  Open(c.saveRound, c.storyProgress, presses);
  // One gap per press, so every press including B has been applied.
  harness.Step(kPressGap * static_cast<int>(presses.size()));
  if (c.refused) {
    // A refusal keeps the menu open, shows the message, plays cancel and leaves RoundCnt at 0.
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(Message(), "シホはこの周回で撃破していないため今の難易度では再戦できません。");
    EXPECT_EQ(Count("cancel.ogg"), 1);
    EXPECT_EQ(battle().GetInt("RoundCnt"), 0);
    return;
  }
  // An accepted choice closes the menu, sets RoundCnt to the chosen level, puts the battle state
  // back to 0 and loads the opponent's move script.
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(Count("Decision.ogg"), 1);
  EXPECT_EQ(battle().GetInt("RoundCnt"), c.roundCount);
  EXPECT_EQ(battle().GetInt("GameState"), 0);
  // The story goes on in the rematch script from its second line.
  EXPECT_EQ(harness.game().story->script().fileName, "trial/script/rematch.txt");
  EXPECT_EQ(harness.DebugText(), "rematch\n");
  EXPECT_EQ(battle().enemy->moveScript.fileName, "trial/script/move/m_" + std::string(c.opponent) + ".txt");
}

INSTANTIATE_TEST_SUITE_P(
    Decisions, RematchDecideTest,
    ::testing::Values(DecideCase{"UnbeatenAtTheRoundsDifficultyIsRefused", 2, 4, 2, 0, true, 0, "shiho"},
                      DecideCase{"BeatenAtTheRoundsDifficultyIsAccepted", 2, 4, 1, 0, false, 2, "natsume"},
                      DecideCase{"UnbeatenOneLevelLowerIsAccepted", 2, 4, 2, 1, false, 1, "shiho"},
                      DecideCase{"FromTheFifthRoundNothingIsRefused", 5, 0, 9, 0, false, 5, "karina"},
                      DecideCase{"TheHighestDifficultyIsSix", 7, 0, 9, 0, false, 6, "karina"}),
    [](const ::testing::TestParamInfo<DecideCase>& info) { return std::string(info.param.name); });

TEST_F(RematchTest, AClosesAndTheScriptGoesOnAfterItsWait) {
  // Round 3 so the menu has rows; A closes it without choosing.
  Open(3, 0, {{kPadA}});
  harness.Step(kPressGap);
  EXPECT_EQ(menu(), nullptr);
  // Only the decision sound plays; A brings no cancel sound.
  EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{"Decision.ogg"});
  EXPECT_EQ(battle().GetInt("GameState"), 0);
  EXPECT_EQ(harness.DebugText(), "after\n");
  // RoundCnt stays 0 since nothing was chosen.
  EXPECT_EQ(battle().GetInt("RoundCnt"), 0);
}

TEST_F(RematchTest, WithoutRowsTheCursorDoesNothingAndBIsRefused) {
  // Progress 2 in round 0 leaves no rows.
  Open(0, 2, {{kPadDown}, {kPadUp}, {kPadB}, {kPadA}});
  EXPECT_EQ(menu()->rowCount(), 0);
  // Down and Up with no rows move nothing and play nothing.
  harness.Step(2 * kPressGap);
  EXPECT_EQ(menu()->row(), 0);
  EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{});
  // B with nothing to choose is refused with cancel and the menu stays.
  harness.Step(kPressGap);
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{"cancel.ogg"});
  // A still closes it and the flow resumes past its wait.
  harness.Step(kPressGap);
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(harness.DebugText(), "after\n");
}

TEST_F(RematchTest, TheBattleEndingUnderTheMenuClosesItUntouched) {
  harness.WriteScript("trial/script/next.txt", {"@@label:back", "@@print:story", "@@waite:menu"});
  WritePictures();
  // No wait line: the flow runs on and ends the battle while the menu is open.
  StartBattle({"@@Rematch", "@@end:trial/script/next.txt,back"}, {{kPadB}, {kPadA}});
  // After two frames the battle object and the menu are gone, and the only sound so far is the
  // decision sound.
  harness.Step(2);
  EXPECT_FALSE(game().subGame);
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{"Decision.ogg"});
  // The B and A presses arrive after the menu is gone and change nothing; the story resumes at
  // label back and waits in its menu state.
  harness.Step(kPressGap * 2);
  EXPECT_EQ(harness.DebugText(), "story\n");
  EXPECT_EQ(harness.state(), kStoryMenu);
}

}  // namespace
}  // namespace battle_testing
