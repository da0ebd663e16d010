// The save/load screen on a running battle: the cursor over three slots,
// saving, loading and deleting through it, the lock after a save or delete,
// which story line runs once it closes, and what it shows when "save/a"
// cannot be written or read.
#include "progress/load_game.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "framework/text_sprite_component.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "progress/power_up.h"
#include "progress/save_scramble.h"
#include "progress/save_slot_values.h"
#include "story/script_object.h"
#include "tests/battle/battle_screen_fixture.h"
#include "tests/progress/save_fixture.h"

namespace battle_testing {
namespace {

// The script waits on the screen; its closing passes over the next line.
std::vector<std::string> Flow(const char* command) {
  return {command, "@@print:passed over", "@@print:after", "@@waite:menu"};
}

// A slot of a fresh file as its block shows it.
const std::vector<std::string> kFreshLines = {"0000/00/00 00:00:00", "プレイ時間　00:00",
                                              "所持ジェミ　00000", "進行度　　　00/11", "1周目"};
constexpr const char* kHelpLine = "B:決定 Y:削除 A:戻る";
constexpr const char* kNotWrittenNotice = "保存できませんでした";

// A deleted slot as its block shows it.
const std::vector<std::string> kDeletedLines = {"0000/00/00/00:00:00", "プレイ時間　00:00",
                                                "所持ジェミ　00000", "進行度　　　00/11", "1周目"};

class LoadGameTest : public BattleScreenTest {
 protected:
  LoadGame* screen() { return Find<LoadGame>(); }
  const headless::DrawRecord* HelpLineDraw() {
    for (const headless::DrawRecord& draw : harness.LastFrame().draws) {
      if (draw.kind == headless::DrawKind::Text && draw.y == 144.0f) return &draw;
    }
    return nullptr;
  }
  std::string HelpLine() {
    const headless::DrawRecord* draw = HelpLineDraw();
    return draw ? draw->text : "(not drawn)";
  }
  std::vector<std::string> Lines(int slot) {
    const std::string* lines = &screen()->slots().slotLines[slot * kSlotLineCount];
    return {lines, lines + kSlotLineCount};
  }
  // "save/a" with slot 1 in use: 3:07 played, chapter 4, second round, 325
  // gems, upgrade levels 1 to 5, then 4 and 5.
  void WriteUsedSlot(const std::string& line = "1,3,7,4,1,2025/01/02/03:04:05,325,1,2,3,4,5,4,5") {
    std::string plain = progress_testing::kFreshSaveText;
    const size_t slot1 = plain.find('\n', plain.find("\n0,") + 1) + 1;
    plain.replace(slot1, plain.find('\n', slot1) - slot1, line);
    ScrambleSaveText(plain);
    harness.tree().Write(kSaveFilePath, plain);
  }
  // Steps to the end of the frame in which the slot's "_existence" becomes
  // `existence`: the frame of a save or a delete, whose write the screen
  // looks at from the next frame on.
  void StepUntilExistence(int slot, int existence) {
    const std::string name = std::to_string(slot) + "_existence";
    for (int frame = 0; frame < 100 && battle().GetInt(name) != existence; ++frame) harness.Step();
    ASSERT_EQ(battle().GetInt(name), existence);
  }
  // The running values a save copies.
  void SetRunningValues() {
    SubGame& b = battle();
    b.SetInt("TimMin", 7);
    b.SetInt("TimHor", 3);
    b.SetInt("TimSec", 30);
    b.SetInt("StoryProgress", 4);
    b.SetInt("SaveRoundCnt", 1);
    b.SetInt("HaveEXP", 325);
    const int levels[] = {1, 2, 3, 4, 5, 4, 5};
    int row = 0;
    for (const char* name : {"Add_HP", "Add_MP", "Add_SP", "Add_ATK", "Add_MGC", "Add_HealingCnt", "Add_HealingPow"}) {
      b.player->SetInt(name, levels[row++]);
    }
  }
};

TEST_F(LoadGameTest, OpensWithTheStoryWaitingAndTheBlocksLaidOut) {
  StartBattle(Flow("@@LoadGame:0"));
  harness.Step(kFirstPress);
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(harness.state(), kStoryHeld);
  EXPECT_EQ(screen()->cursor(), 0);
  std::vector<float> tops;
  for (const headless::DrawRecord& draw : harness.LastFrame().draws) {
    // The slot blocks, 333 wide (the status panel behind draws in this grey too).
    if (draw.kind == headless::DrawKind::Rect && draw.colour == PackColor(30, 30, 30) &&
        draw.x2 - draw.x == 333.0f) {
      EXPECT_FLOAT_EQ(draw.x, 473.5f);
      EXPECT_FLOAT_EQ(draw.x2, 473.5f + 333.0f);
      tops.push_back(draw.y);
    }
  }
  EXPECT_EQ(tops, (std::vector<float>{185.0f, 334.0f, 483.0f}));
  // The fresh file's slots, read when the screen opened.
  EXPECT_EQ(Lines(2), (std::vector<std::string>{"0000/00/00 00:00:00", "プレイ時間　00:00",
                                                "所持ジェミ　00000", "進行度　　　00/11", "1周目"}));
  harness.Step(30);
  EXPECT_EQ(harness.DebugText(), "");
}

TEST_F(LoadGameTest, SaveCopiesTheRunningGameIntoTheSlotAndTheFile) {
  StartBattle(Flow("@@LoadGame:1"), {{kPadUp}, {kPadB}});
  SetRunningValues();
  harness.Step(kFirstPress + 2 * kPressGap);
  SubGame& b = battle();
  EXPECT_EQ(screen()->cursor(), 2);  // up from the first block wraps
  EXPECT_EQ(b.GetInt("2_existence"), 1);
  EXPECT_EQ(b.GetInt("2_min"), 7);
  EXPECT_EQ(b.GetInt("2_hor"), 3);
  EXPECT_EQ(b.GetInt("2_gem"), 325);
  EXPECT_EQ(b.GetInt("2_healingPow"), 5);
  EXPECT_EQ(b.GetInt("TimSec"), 0);  // the play clock's seconds are dropped
  EXPECT_EQ(b.GetInt("UseDataNum"), 2);
  const std::string date = b.GetString("2_YearMonthDateTime");
  EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}/\d\d/\d\d/\d\d:\d\d:\d\d)"))) << date;
  EXPECT_EQ(Lines(2), (std::vector<std::string>{date, "プレイ時間　03:07", "所持ジェミ　00325",
                                                "進行度　　　04/11", "2周目"}));
  EXPECT_EQ(EffectsPlayed(), (std::vector<std::string>{"CursorMove.ogg", "finish.ogg"}));
  EXPECT_TRUE(screen()->locked());
  EXPECT_EQ(screen()->brightness(), 0);

  // What the file holds reads back the same.
  Actor copy(&harness.game());
  RegisterSaveSlotValues(copy);
  ASSERT_EQ(ReadSaveFile(copy), 0);
  EXPECT_EQ(copy.GetString("2_YearMonthDateTime"), date);
  EXPECT_EQ(copy.GetInt("2_mp"), 2);
}

struct CursorCase {
  const char* name;
  int useDataNum;
  int cursor;
};
void PrintTo(const CursorCase& c, std::ostream* out) { *out << c.name; }

class SaveCursorTest : public LoadGameTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(SaveCursorTest, SaveScreenOpensOnTheSlotLastUsed) {
  const CursorCase& c = GetParam();
  StartBattle({"@@SetNum:int,UseDataNum," + std::to_string(c.useDataNum) + ",=", "@@LoadGame:1",
               "@@waite:menu"});
  harness.Step(kFirstPress);
  EXPECT_EQ(screen()->cursor(), c.cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, SaveCursorTest,
    ::testing::Values(CursorCase{"FreshGameOnTheFirst", 0, 0}, CursorCase{"LastUsedThird", 2, 2},
                      CursorCase{"DamagedAboveHeldToTheLast", 7, 2},
                      CursorCase{"DamagedBelowHeldToTheFirst", -1, 0}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

TEST_F(LoadGameTest, LoadScreenOpensOnTheFirstSlotAndWrapsBothWays) {
  StartBattle({"@@SetNum:int,UseDataNum,2,=", "@@LoadGame:0", "@@waite:menu"},
              {{kPadUp}, {kPadDown}, {kPadDown}});
  harness.Step(kFirstPress);
  EXPECT_EQ(screen()->cursor(), 0);
  for (int slot : {2, 0, 1}) {
    harness.Step(kPressGap);
    EXPECT_EQ(screen()->cursor(), slot);
  }
  EXPECT_EQ(Count("CursorMove.ogg"), 3);
}

TEST_F(LoadGameTest, ASaveOrDeleteLocksEveryButtonForASecond) {
  std::vector<Chord> presses = {{kPadB}, {kPadY}};
  presses.insert(presses.end(), 11, Chord{kNoPress});
  presses.push_back({kPadY});
  presses.push_back({kPadDown});
  StartBattle(Flow("@@LoadGame:1"), presses);
  SetRunningValues();
  harness.Step(kFirstPress + 2 * kPressGap);
  SubGame& b = battle();
  EXPECT_EQ(b.GetInt("0_existence"), 1);  // the Y within the second did nothing
  EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{"finish.ogg"});

  harness.Step(12 * kPressGap);  // the lock is over: the delete works
  EXPECT_EQ(b.GetInt("0_existence"), 0);
  EXPECT_EQ(b.GetInt("0_gem"), 0);
  EXPECT_EQ(Lines(0), kDeletedLines);
  EXPECT_EQ(EffectsPlayed(), (std::vector<std::string>{"finish.ogg", "Stopping.ogg"}));
  EXPECT_TRUE(screen()->locked());

  harness.Step(kPressGap);  // locked again: Down does nothing
  EXPECT_EQ(screen()->cursor(), 0);
  // The running game keeps its values; only its seconds were dropped.
  EXPECT_EQ(b.GetInt("TimMin"), 7);
  EXPECT_EQ(b.GetInt("TimSec"), 0);

  Actor copy(&harness.game());
  RegisterSaveSlotValues(copy);
  ASSERT_EQ(ReadSaveFile(copy), 0);
  EXPECT_EQ(copy.GetInt("0_existence"), 0);
}

TEST_F(LoadGameTest, LoadCopiesTheSlotAndRestartsTheBaseCamp) {
  WriteUsedSlot();
  harness.WriteScript("trial/script/basecamp.txt", {"@@print:zero", "@@label:fromLoadGame",
                                                    "@@print:passed over", "@@print:base camp",
                                                    "@@waite:menu"});
  StartBattle(Flow("@@LoadGame:0"), {{kPadDown}, {kPadB}});
  battle().SetInt("TimSec", 42);
  harness.Step(kFirstPress);
  EXPECT_EQ(Lines(1), (std::vector<std::string>{"2025/01/02/03:04:05", "プレイ時間　03:07",
                                                "所持ジェミ　00325", "進行度　　　04/11", "2周目"}));
  harness.Step(2 * kPressGap);
  EXPECT_EQ(screen(), nullptr);
  SubGame& b = battle();
  EXPECT_EQ(b.GetInt("UseDataNum"), 1);
  EXPECT_EQ(b.GetInt("TimHor"), 3);
  EXPECT_EQ(b.GetInt("TimMin"), 7);
  EXPECT_EQ(b.GetInt("TimSec"), 42);  // kept
  EXPECT_EQ(b.GetInt("StoryProgress"), 4);
  EXPECT_EQ(b.GetInt("SaveRoundCnt"), 1);
  EXPECT_EQ(b.GetInt("HaveEXP"), 325);
  EXPECT_EQ(b.GetString("YMDT"), "2025/01/02/03:04:05");
  EXPECT_EQ(b.player->GetInt("Add_HP"), 1);
  EXPECT_EQ(b.player->GetInt("Add_HealingPow"), 5);
  EXPECT_EQ(EffectsAfter(1), (std::vector<std::string>{"Stopping.ogg", "Decision.ogg"}));
  EXPECT_EQ(harness.DebugText(), "base camp\n");
}

TEST_F(LoadGameTest, AnEmptySlotCannotBeLoadedOrDeleted) {
  StartBattle(Flow("@@LoadGame:0"), {{kPadB}, {kPadY}});
  harness.Step(kFirstPress + 2 * kPressGap);
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(EffectsPlayed(), (std::vector<std::string>{"Cancel.ogg", "Cancel.ogg"}));
  EXPECT_FALSE(screen()->locked());
}

TEST_F(LoadGameTest, LoadAndDeleteInOneFrameLoadThenDelete) {
  WriteUsedSlot();
  harness.WriteScript("trial/script/basecamp.txt", {"@@label:fromLoadGame", "@@waite:menu"});
  StartBattle(Flow("@@LoadGame:0"), {{kPadDown}, {kPadB, kPadY}});
  harness.Step(kFirstPress + 2 * kPressGap);
  EXPECT_EQ(screen(), nullptr);
  EXPECT_EQ(battle().GetInt("HaveEXP"), 325);
  EXPECT_EQ(battle().GetInt("1_existence"), 0);
  Actor copy(&harness.game());
  RegisterSaveSlotValues(copy);
  ASSERT_EQ(ReadSaveFile(copy), 0);
  EXPECT_EQ(copy.GetInt("1_existence"), 0);
}

TEST_F(LoadGameTest, AClosesAndTheLineAfterTheCommandIsPassedOver) {
  StartBattle(Flow("@@LoadGame:0"), {{kPadA}});
  harness.Step(kFirstPress + kPressGap);
  EXPECT_EQ(screen(), nullptr);
  EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{"Decision.ogg"});
  EXPECT_EQ(harness.DebugText(), "after\n");
}

TEST_F(LoadGameTest, AModeThatIsNotANumberOpensNothing) {
  StartBattle({"@@LoadGame:save", "@@waite:menu"});
  harness.Step(kFirstPress);
  EXPECT_EQ(screen(), nullptr);
  EXPECT_EQ(harness.DebugText(), "ScriptError ScriptLine 2：@@LoadGame:save\n");
}

// The frame of the save shows the slot saved, as it always has; once the
// writer has failed, the next frame shows the slot as the file holds it and
// says so where the player looks, inside the window, and the debug text says
// which file.
TEST_F(LoadGameTest, AFailedSaveShowsANoticeAndTheSlotAsTheFileHoldsIt) {
  StartBattle(Flow("@@LoadGame:1"), {{kPadB}});
  harness.tree().BlockWrites(kSaveFilePath);  // once the battle has made the file
  SetRunningValues();
  StepUntilExistence(0, 1);
  SubGame& b = battle();
  EXPECT_EQ(Lines(0)[2], "所持ジェミ　00325");
  EXPECT_EQ(HelpLine(), kHelpLine);

  WaitForFileWrites();
  harness.Step();
  EXPECT_EQ(b.GetInt("0_existence"), 0);
  EXPECT_EQ(b.GetInt("0_gem"), 0);
  EXPECT_EQ(Lines(0), kFreshLines);
  EXPECT_EQ(HelpLine(), kNotWrittenNotice);
  // Centred in the window, so inside both borders of its 344 inner pixels.
  EXPECT_GE(HelpLineDraw()->x, 640.0f - 344.0f / 2.0f);
  EXPECT_EQ(harness.DebugText(), "save/aが書き込めませんでした\n");
  EXPECT_TRUE(screen()->locked());  // locked as after any save
  EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{"finish.ogg"});

  harness.Step(3 * 64);  // the notice shows for three seconds
  EXPECT_EQ(HelpLine(), kHelpLine);
}

// A delete that cannot be written leaves the slot shown as the file holds
// it, that is not deleted.
TEST_F(LoadGameTest, AFailedDeleteShowsTheSlotStillThere) {
  WriteUsedSlot();
  StartBattle(Flow("@@LoadGame:0"), {{kPadDown}, {kPadY}});
  harness.tree().BlockWrites(kSaveFilePath);
  StepUntilExistence(1, 0);
  EXPECT_EQ(Lines(1), kDeletedLines);
  WaitForFileWrites();
  harness.Step();
  EXPECT_EQ(battle().GetInt("1_existence"), 1);
  EXPECT_EQ(Lines(1)[2], "所持ジェミ　00325");
  EXPECT_EQ(HelpLine(), kNotWrittenNotice);
}

// Two saves in a row that cannot be written, the second perhaps handed over
// before the first was known to fail (it then carries the first one's slot
// too): in the end both slots show what the file holds.
TEST_F(LoadGameTest, SavesThatFailOneAfterTheOtherLeaveEverySlotAsTheFileHoldsIt) {
  std::vector<Chord> presses = {{kPadB}};
  presses.insert(presses.end(), 13, Chord{kNoPress});
  presses.push_back({kPadDown});
  presses.push_back({kPadB});
  StartBattle(Flow("@@LoadGame:1"), presses);
  harness.tree().BlockWrites(kSaveFilePath);
  SetRunningValues();
  harness.Step(kFirstPress + 16 * kPressGap);
  EXPECT_EQ(screen()->cursor(), 1);
  WaitForFileWrites();
  harness.Step();
  for (int slot : {0, 1}) {
    EXPECT_EQ(battle().GetInt(std::to_string(slot) + "_existence"), 0) << slot;
    EXPECT_EQ(Lines(slot), kFreshLines) << slot;
  }
  EXPECT_EQ(HelpLine(), kNotWrittenNotice);
  EXPECT_EQ(Count("finish.ogg"), 2);
}

// A damaged "save/a" is moved aside when the screen reads it, so the save
// made on the screen writes a new file beside it and loses nothing.
TEST_F(LoadGameTest, ADamagedFileIsKeptAsideAndTheSaveWritesANewOne) {
  const std::string damaged = "a save file damaged by hand";
  harness.tree().Write(kSaveFilePath, damaged);
  StartBattle(Flow("@@LoadGame:1"), {{kPadB}});
  SetRunningValues();
  harness.Step(kFirstPress);
  EXPECT_EQ(Lines(0), std::vector<std::string>(kSlotLineCount, ""));  // nothing read
  harness.Step(kPressGap);
  EXPECT_EQ(harness.tree().Read("save/a.bad"), damaged);
  Actor copy(&harness.game());
  RegisterSaveSlotValues(copy);
  ASSERT_EQ(ReadSaveFile(copy), 0);
  EXPECT_EQ(copy.GetInt("0_gem"), 325);
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "save/a: スロットの行が足りません(1/3)\n"
                                 "save/aは読めないので、上書きしないようsave/a.badに移します\n");
  EXPECT_EQ(HelpLine(), kHelpLine);
}

// The story may count one past its last chapter: a save keeps that, the
// screen shows it over the chapters, and the file reads back unchanged.
TEST_F(LoadGameTest, AStoryProgressOfTwelveIsSavedShownAndReadBackUnchanged) {
  StartBattle({"@@SetStoryProgress:12", "@@LoadGame:1", "@@print:passed over", "@@waite:menu"},
              {{kPadB}});
  harness.Step(kFirstPress + kPressGap);
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(Lines(0)[3], "進行度　　　12/11");
  Actor copy(&harness.game());
  RegisterSaveSlotValues(copy);
  ASSERT_EQ(ReadSaveFile(copy), 0);
  EXPECT_EQ(copy.GetInt("0_storyProgress"), 12);
  EXPECT_EQ(harness.DebugText(), "");
}

// Levels, rounds and chapters a game cannot have saved are brought into
// range as the slot is read: the shop then sells the next level at its
// price, where a level of -4 made it free.
TEST_F(LoadGameTest, ALoadedSlotOutOfRangeReachesTheShopWithinItsLimits) {
  WriteUsedSlot("1,3,7,99,-2,2025/01/02/03:04:05,325,-4,0,0,0,0,0,0");
  harness.tree().WritePng("trial/img/other/nexticon.png", 8, 8);
  harness.WriteScript("trial/script/basecamp.txt",
                      {"@@label:fromLoadGame", "@@print:passed over", "@@PowerUp", "@@waite:menu"});
  StartBattle(Flow("@@LoadGame:0"), {{kPadDown}, {kPadB}});
  harness.Step(kFirstPress);
  EXPECT_EQ(Lines(1)[3], "進行度　　　12/11");
  harness.Step(2 * kPressGap);
  SubGame& b = battle();
  EXPECT_EQ(b.GetInt("StoryProgress"), 12);
  EXPECT_EQ(b.GetInt("SaveRoundCnt"), 0);
  EXPECT_EQ(b.player->GetInt("Add_HP"), 0);
  const PowerUp* shop = Find<PowerUp>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(std::string(shop->text(2)->text()), "ＨＰＵＰ　　 00  00/10");
  EXPECT_EQ(std::string(shop->text(10)->text()), "必要ジェミ 00004");
  EXPECT_EQ(harness.DebugText().substr(0, harness.DebugText().find("passed over")),
            "save/a: スロット2のstoryProgressが範囲外なので99を12にしました\n"
            "save/a: スロット2のroundCntが範囲外なので-2を0にしました\n"
            "save/a: スロット2のhpが範囲外なので-4を0にしました\n");
}

}  // namespace
}  // namespace battle_testing
