// Effect scripts on a running battle: the list loader, one line a frame and
// its waits, the pools and their restarts, bursts and rushes, the commands.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "battle/effect_script_object.h"
#include "framework/sprite_component.h"
#include "platform/kit.h"
#include "tests/battle/battle_fixture.h"

namespace {

using battle_testing::BattleTest;
using battle_testing::BusyEffects;
using battle_testing::Put;

// One frame's share of a second at 64 frames a second. Waits add it each frame, so 0.5 s takes 32
// frames and 0.1 s takes 7, since 6/64 is only 0.094.
constexpr float kFrame = 1.0f / 64.0f;

// Counts occurrences of part, resuming one byte after each hit so overlapping hits count too. Used
// to tell how many times a print ran.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class EffectTest : public BattleTest {
 protected:
  // Battle effects live in effectPool and story effects in advEffectPool. Both helpers return
  // references into the pool, so a test can watch one slot across frames.
  EffectScriptObject& Slot(int i) { return *battle().effects.effectPool[i].get(); }
  EffectScriptObject& AdvSlot(int i) { return *battle().effects.advEffectPool[i].get(); }
  // visible is summed as a count, so each busy slot adds one.
  int BusyAdvEffects() {
    int busy = 0;
    for (const auto& effect : battle().effects.advEffectPool) busy += effect->visible;
    return busy;
  }
  // Starts a battle on the few scripts a test wrote and takes away what the
  // start said about the kinds they leave without one.
  void StartWithFewScripts() {
    StartBattle();
    ClearDebugText();
  }
};

// The list has three lines and the second file is missing. Only two scripts load, the third file
// moves into index 1, and the debug text names the missing file, the shift and the kinds left
// uncovered.
TEST_F(EffectTest, AMissingListedFileShiftsTheLaterScriptsUp) {
  WriteEffects({{"@@print:zero", "@@end"}, {"@@print:one", "@@end"}});
  harness.tree().Write("trial/script_list.txt",
                       "trial/fx/0.txt\ntrial/fx/gone.txt\ntrial/fx/1.txt\n");
  StartBattle();
  EXPECT_EQ(battle().effects.effectScriptCount, 2);
  EXPECT_STREQ(battle().effects.effectScripts->scripts[1][0], "@@print:one");
  EXPECT_EQ(harness.DebugText(),
            "スクリプト trial/fx/gone.txt を読み込みませんでした\n"
            "trial/script_list.txt 2 行目の trial/fx/gone.txt がないため、種類 1 (Magic) から後は"
            "一つ後のスクリプトを使います\n"
            "trial/script_list.txt: 種類 2 (Healing) から 26 (HomingMagic) までのエフェクトに"
            "スクリプトがありません\n");
}

// Fifty lines end in CR LF. The CR keeps each line from counting as empty, so the list only stops
// at its cap of 45.
TEST_F(EffectTest, TheListEndsAtItsFirstEmptyLineAndHoldsAtMost45) {
  WriteEffects({{"@@end"}});
  std::string list;
  for (int i = 0; i < 50; ++i) list += "trial/fx/0.txt\r\n";
  harness.tree().Write("trial/script_list.txt", list);
  StartBattle();
  EXPECT_EQ(battle().effects.effectScriptCount, 45);
}

// The blank second line ends the list, so the third line is never read even though its file
// exists.
TEST_F(EffectTest, TheListEndsAtItsFirstEmptyLine) {
  WriteEffects({{"@@end"}});
  harness.tree().Write("trial/script_list.txt", "trial/fx/0.txt\n\ntrial/fx/0.txt\n");
  StartBattle();
  EXPECT_EQ(battle().effects.effectScriptCount, 1);
}

// An empty first line loads no script. The battle still starts, and the debug text says how many
// lines went unread.
TEST_F(EffectTest, AListWhoseFirstLineIsEmptyLoadsNothingSaysSoAndTheBattleStarts) {
  WriteEffects({{"@@end"}});
  harness.tree().Write("trial/script_list.txt", "\ntrial/fx/0.txt\n");
  StartBattle();
  EXPECT_EQ(battle().effects.effectScriptCount, 0);
  EXPECT_EQ(harness.DebugText(),
            "trial/script_list.txt 1 行目: 空行で一覧が終わるため、後の 1 行は読みません\n"
            "trial/script_list.txt: 種類 0 (Attack) から 26 (HomingMagic) までのエフェクトに"
            "スクリプトがありません\n");
}

// tooLong is 258 characters; it is kept cut to 199 with an error. @@end:early is stored as an
// ordinary line. Storing stops at the bare @@end, so index 4 is empty rather than holding the
// print after it.
TEST_F(EffectTest, AScriptStopsAtItsEndLineButNotAtAnEndWithAnArgument) {
  const std::string tooLong = "@@print:" + std::string(250, 'x');
  WriteEffects({{"  @@print:a", "", "@@end:early", tooLong, "@@end", "@@print:after the end"}});
  StartBattle();
  const auto& script = battle().effects.effectScripts->scripts[0];
  EXPECT_STREQ(script[0], "@@print:a");  // leading blanks skipped, empty lines dropped
  EXPECT_STREQ(script[1], "@@end:early");
  EXPECT_EQ(std::string(script[2]), tooLong.substr(0, 199));
  EXPECT_STREQ(script[3], "@@end");
  EXPECT_STREQ(script[4], "");
  EXPECT_EQ(harness.DebugText(),
            "error: 文字数が多すぎます(LINE:2)\n"
            "trial/script_list.txt: 種類 1 (Magic) から 26 (HomingMagic) までのエフェクトに"
            "スクリプトがありません\n");
}

TEST_F(EffectTest, AMissingListLeavesABattleWithoutScripts) {
  // The battle comes from a script loaded after the list is gone: a script
  // naming the battle has the list read ahead as it is loaded.
  harness.WriteScript("trial/script/firstreade.txt", {"@@ChangeScript:trial/script/fight.txt"});
  harness.WriteScript("trial/script/fight.txt", {"@@AAAAAA", "@@CreateGame:sub", "@@waite:menu"});
  harness.Start();
  // Removing the list after Start means the read made when the battle script loads finds no file.
  std::filesystem::remove("trial/script_list.txt");
  harness.Step(2);
  EXPECT_EQ(battle().effects.effectScriptCount, 0);
  EXPECT_EQ(harness.DebugText(),
            "script_list.txt が開けません\n"
            "trial/script_list.txt: 種類 0 (Attack) から 26 (HomingMagic) までのエフェクトに"
            "スクリプトがありません\n");
}

// Each frame runs one line. Three frames pass the three @@AAAAAA lines, the fourth enters the wait
// (runState 6), and each later frame adds kFrame to waitCount.
TEST_F(EffectTest, ATimedWaitHoldsItsLineUntilTheTimeIsReached) {
  WriteEffects({{"@@AAAAAA", "@@AAAAAA", "@@AAAAAA", "@@waite:time,0.5", "@@print:four", "@@end"}});
  StartWithFewScripts();
  Play();
  battle().CreateEffect("player", "enemy", 0);
  EffectScriptObject& effect = Slot(0);
  harness.Step(3);
  EXPECT_EQ(effect.line, 3);
  harness.Step();  // frame 4 runs the wait
  EXPECT_EQ(effect.runState, 6);
  harness.Step(31);  // frames 5..35 count 31/64 s
  EXPECT_EQ(effect.line, 3);
  EXPECT_FLOAT_EQ(effect.waitCount, 31 * kFrame);
  // The 32nd counted frame makes 32/64 = 0.5 s, which meets the wait, so the line moves on. The
  // print itself runs only on the following frame.
  harness.Step();  // frame 36 reaches 0.5 s and moves on
  EXPECT_EQ(effect.line, 4);
  EXPECT_EQ(harness.DebugText(), "");
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "four\n");
  harness.Step();  // "@@end" frees the slot
  EXPECT_EQ(effect.visible, 0);
  // The freed slot becomes the first free one again.
  EXPECT_EQ(battle().FindFreeEffect(), 0);
}

// GameState 2 pauses only battle effects. Frame 1 runs @@AAAAAA and frame 2 enters the wait, so
// after five frames the battle effect has counted three. The story effect keeps counting through
// the ten paused frames and reaches 13.
TEST_F(EffectTest, APauseHoldsBattleEffectsButNotStoryEffects) {
  WriteEffects({{"@@AAAAAA", "@@waite:time,1", "@@end"}});
  StartBattle();
  Play();
  battle().CreateEffect("player", "enemy", 0);
  battle().SpawnAdvEffect("fx/,0,100,120");
  harness.Step(5);
  EffectScriptObject& fight = Slot(0);
  EffectScriptObject& story = AdvSlot(0);
  EXPECT_FLOAT_EQ(fight.waitCount, 3 * kFrame);
  battle().SetInt("GameState", 2);
  harness.Step(10);
  EXPECT_EQ(fight.visible, 1);
  EXPECT_EQ(fight.line, 1);
  EXPECT_FLOAT_EQ(fight.waitCount, 3 * kFrame);
  EXPECT_FLOAT_EQ(story.waitCount, 13 * kFrame);
  // The story effect starts at the x and y given in its argument.
  EXPECT_FLOAT_EQ(story.x, 100.0f);
  EXPECT_FLOAT_EQ(story.y, 120.0f);
  Play();
  harness.Step();
  EXPECT_FLOAT_EQ(fight.waitCount, 4 * kFrame);
}

// A wait on any word other than time halts the effect in runState 10 but keeps its slot busy, so
// the next free slot is 1.
TEST_F(EffectTest, AWaitOnAnyOtherWordHaltsTheEffectForGood) {
  WriteEffects({{"@@img:000", "@@waite:push", "@@end"}});
  StartBattle();
  Play();
  battle().CreateEffect("enemy", "player", 0);
  harness.Step(200);
  EXPECT_EQ(Slot(0).runState, 10);
  EXPECT_EQ(Slot(0).visible, 1);
  EXPECT_EQ(battle().FindFreeEffect(), 1);
}

// A time that is not a number is reported with the script and line numbers, and the next frame
// runs the following line.
TEST_F(EffectTest, AWaitWithoutATimeIsSaidAndTheScriptGoesOn) {
  WriteEffects({{"@@waite:time,nan", "@@print:after", "@@end"}});
  StartWithFewScripts();
  Play();
  battle().CreateEffect("player", "enemy", 0);
  harness.Step(2);
  EXPECT_EQ(harness.DebugText(),
            "エフェクトスクリプト 0 の 1 行目 @@waite:time,nan：秒数がないため無視します\n"
            "after\n");
}

TEST_F(EffectTest, AFullPoolRestartsSlotZero) {
  WriteEffects({{"@@waite:stop"}, {"@@print:new", "@@waite:stop"}});
  StartWithFewScripts();
  Play();
  for (int i = 0; i < 50; ++i) battle().CreateEffect("player", "enemy", 0);
  harness.Step(2);
  EXPECT_EQ(battle().FindFreeEffect(), -1);
  battle().CreateEffect("enemy", "player", 1);
  EXPECT_EQ(Slot(0).scriptIndex, 1);
  EXPECT_EQ(Slot(0).line, 0);
  EXPECT_EQ(Slot(0).runState, 0);
  EXPECT_EQ(Slot(0).target(), "player");
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "new\n");
}

// The pool holds the slot-0 effect plus 49 more, so the deflection's new effect must restart slot
// 0, the very slot running the @@Damage line. The next frame then runs script 6's first line, not
// the old script's print.
TEST_F(EffectTest, ASlotRestartedByItsOwnLineRunsTheNewFirstLine) {
  std::vector<std::vector<std::string>> scripts(7, {"@@waite:stop"});
  scripts[1] = {"@@Damage:0", "@@print:old second line", "@@end"};
  scripts[6] = {"@@print:new first line", "@@waite:stop"};
  WriteEffects(scripts);
  StartWithFewScripts();
  Play();
  Put(*battle().player.get(), "MagicStep", 6);  // every hit on the player is turned aside
  battle().CreateEffect("enemy", "player", 1);
  for (int i = 1; i < 50; ++i) battle().CreateEffect("enemy", "player", 2);
  harness.Step();  // slot 0 lands its hit: the deflection takes slot 0 over
  EXPECT_EQ(Slot(0).scriptIndex, 6);
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "new first line\n");
}

// Kind 23 takes its folder from the kind table, the caller's actor as owner, and the target's
// position.
TEST_F(EffectTest, KindsStartAtTheTargetWithTheirFolder) {
  WriteEffects({{"@@waite:stop"}});
  StartBattle();
  Play();
  Enemy& enemy = *battle().enemy.get();
  enemy.x = 480.0f;
  enemy.y = 200.0f;
  battle().CreateEffect("player", "enemy", 23);
  EffectScriptObject& effect = Slot(0);
  EXPECT_EQ(effect.scriptIndex, 23);
  EXPECT_EQ(effect.GetString("pathB"), "break_A/");
  EXPECT_EQ(effect.GetString("caller"), "player");
  EXPECT_EQ(effect.owner.get(), battle().player.get());
  EXPECT_FLOAT_EQ(effect.x, 480.0f);
  EXPECT_FLOAT_EQ(effect.y, 200.0f);

  battle().CreateEffect("someone", "nowhere", 27);  // no kind 27: script 0, no folder
  EffectScriptObject& other = Slot(1);
  EXPECT_EQ(other.scriptIndex, 0);
  EXPECT_EQ(other.GetString("pathB"), "");
  EXPECT_EQ(other.owner.get(), nullptr);
  // The kind table holds 27 entries, and asking for an unknown kind number does not add one.
  EXPECT_EQ(battle().effects.effectKinds.size(), 27u);
}

// Burst arguments read count, folder, script, centre x and y, radius, an unused word and a delay
// interval. Counts of 0 and -4 start nothing. A count of 40 stops at the 30 slots of the story
// pool, with the i-th effect delayed by i * 0.1 s.
TEST_F(EffectTest, ABurstScattersStaggeredStoryEffectsUntilThePoolIsFull) {
  WriteEffects({{"@@waite:stop"}});
  StartBattle();
  battle().BurstAdvEffects("0,fx/,0,320,240,50,x,0.1");
  battle().BurstAdvEffects("-4,fx/,0,320,240,50,x,0.1");
  EXPECT_EQ(BusyAdvEffects(), 0);
  battle().BurstAdvEffects("40,fx/,0,320,240,50,x,0.1");
  ASSERT_EQ(BusyAdvEffects(), 30);
  for (int i = 0; i < 30; ++i) {
    EffectScriptObject& effect = AdvSlot(i);
    EXPECT_EQ(effect.GetInt("Delay"), 1);
    EXPECT_FLOAT_EQ(effect.GetFloat("DelayTim"), static_cast<float>(i) * 0.1f);
    EXPECT_EQ(effect.GetString("pathB"), "fx/");
    // The small slack over 50 allows for float rounding of the scattered position.
    EXPECT_LE(std::hypot(effect.x - 320.0f, effect.y - 240.0f), 50.001f);
  }
  // Slot 0 has no delay and reaches @@waite:stop in the first frame, while slot 1 is still held by
  // its delay.
  harness.Step();  // the first has no delay and halts at once
  EXPECT_EQ(AdvSlot(0).runState, 10);
  EXPECT_EQ(AdvSlot(1).runState, 0);
}

TEST_F(EffectTest, ABurstOfRadiusZeroStartsEveryEffectOnItsCentre) {
  WriteEffects({{"@@waite:stop"}});
  StartBattle();
  battle().BurstAdvEffects("3,fx/,0,100,50,0,x,0");
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(AdvSlot(i).x, 100.0f);
    EXPECT_FLOAT_EQ(AdvSlot(i).y, 50.0f);
  }
}

// The rush spawns kind Magic three times on the enemy's position, with delays of 0, 0.1 and 0.2 s.
// Magic maps to script 1 and the magic/ folder. The owner is the actor passed in, and no caller is
// set.
TEST_F(EffectTest, ARushStartsKindsAroundItsTargetOneIntervalApart) {
  std::vector<std::vector<std::string>> scripts(2, {"@@waite:stop"});
  scripts[1] = {"@@print:rush", "@@waite:stop"};
  WriteEffects(scripts);
  StartWithFewScripts();
  Play();
  Enemy& enemy = *battle().enemy.get();
  enemy.x = 480.0f;
  enemy.y = 200.0f;
  battle().EffectRush("3,Magic,enemy,0,x,0.1", battle().player.get());
  for (int i = 0; i < 3; ++i) {
    EffectScriptObject& effect = Slot(i);
    EXPECT_FLOAT_EQ(effect.GetFloat("DelayTim"), static_cast<float>(i) * 0.1f);
    EXPECT_EQ(effect.scriptIndex, 1);
    EXPECT_EQ(effect.GetString("pathB"), "magic/");
    EXPECT_EQ(effect.target(), "enemy");
    EXPECT_EQ(effect.GetString("caller"), "");
    EXPECT_EQ(effect.owner.get(), battle().player.get());
    EXPECT_FLOAT_EQ(effect.x, 480.0f);
    EXPECT_FLOAT_EQ(effect.y, 200.0f);
  }
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "rush\n");  // the first runs at once, the others wait
  harness.Step(5);
  // Frames 2 to 6 bring the second effect's count to 6/64 s, short of 0.1 s, so only the first has
  // printed.
  EXPECT_EQ(CountOf(harness.DebugText(), "rush"), 1u);
  harness.Step();  // the delay passes 0.1 s in the 7th frame, which runs the line
  EXPECT_EQ(CountOf(harness.DebugText(), "rush"), 2u);
}

// A target that names no fighter gives a position of 0, and a 0 leaves the slot's existing x and y
// as they were.
TEST_F(EffectTest, ARushWithoutAFighterTargetKeepsTheSlotsPlaceAtTheOrigin) {
  WriteEffects({{"@@waite:stop"}});
  StartBattle();
  Slot(0).x = 7.0f;
  Slot(0).y = 9.0f;
  battle().EffectRush("1,Nameless,nowhere,0,x,0", nullptr);
  EXPECT_FLOAT_EQ(Slot(0).x, 7.0f);  // a computed 0 leaves the axis alone
  EXPECT_FLOAT_EQ(Slot(0).y, 9.0f);
  // An unknown kind name is added to the table with script 0 and no folder.
  ASSERT_EQ(battle().effects.effectKinds.count("Nameless"), 1u);
  EXPECT_EQ(battle().effects.effectKinds.find("Nameless")->second.scriptIndex, 0);
  EXPECT_EQ(Slot(0).GetString("pathB"), "");
  EXPECT_EQ(Slot(0).owner.get(), nullptr);
}

// 48 slots are busy, so only two of the five rush effects fit. Slot 49 holds the second one, with
// its 0.1 s delay.
TEST_F(EffectTest, ARushStopsWhenThePoolIsFull) {
  WriteEffects({{"@@waite:stop"}});
  StartBattle();
  for (int i = 0; i < 48; ++i) battle().CreateEffect("player", "enemy", 0);
  battle().EffectRush("5,Attack,enemy,10,x,0.1", nullptr);
  EXPECT_EQ(BusyEffects(battle()).size(), 50u);
  EXPECT_FLOAT_EQ(Slot(49).GetFloat("DelayTim"), 0.1f);
}

// Only scripts 0 and 1 load. Indexes 2 and -1 are refused with a message giving the valid range,
// and a non-number index is a script error on its line. Only the last call spawns an effect, and
// it uses script 1.
TEST_F(EffectTest, ScriptIndexesOfTheStorySideMustNameALoadedScript) {
  WriteEffects({{"@@waite:stop"}, {"@@waite:stop"}});
  StartBattle({"@@CallEffect:fx/,2,10,10", "@@EffectRush:3,fx/,-1,10,10,5,x,0",
               "@@CallEffect:fx/,one,1,1", "@@CallEffect:fx/,1,10,10", "@@waite:menu"});
  harness.Step(3);
  EXPECT_EQ(harness.DebugText(),
            "trial/script_list.txt: 種類 2 (Healing) から 26 (HomingMagic) までのエフェクトに"
            "スクリプトがありません\n"
            "@@CallEffect: エフェクトスクリプト 2 はありません(0..1)\n"
            "@@EffectRush: エフェクトスクリプト -1 はありません(0..1)\n"
            "ScriptError ScriptLine 4：@@CallEffect:fx/,one,1,1\n");
  EXPECT_EQ(BusyAdvEffects(), 1);
  EXPECT_EQ(AdvSlot(0).scriptIndex, 1);
}

// Delays grow as i * 1e38. Slot 3 gets 3e38, still a finite float, but slot 4's 4e38 overflows to
// infinity, which is refused with one message and stored as 0.
TEST_F(EffectTest, ABurstDelayBeyondAnyNumberIsRefusedAndReadsZero) {
  WriteEffects({{"@@waite:stop"}});
  StartWithFewScripts();
  battle().BurstAdvEffects("5,fx/,0,10,10,0,x,1e38");
  harness.Step();
  EXPECT_FLOAT_EQ(AdvSlot(3).GetFloat("DelayTim"), 3e38f);
  EXPECT_FLOAT_EQ(AdvSlot(4).GetFloat("DelayTim"), 0.0f);
  EXPECT_EQ(harness.DebugText(), "EffectRush: 秒数が有限ではありません、0 とします\n");
}

TEST_F(EffectTest, AScriptWithoutEndStopsPastItsLastLineAndSaysSoOnce) {
  WriteEffects({{"@@AAAAAA"}});
  StartWithFewScripts();
  Play();
  battle().CreateEffect("player", "enemy", 0);
  battle().CreateEffect("player", "enemy", 0);
  harness.Step(100);
  EXPECT_EQ(Slot(0).visible, 1);
  EXPECT_EQ(Slot(0).line, 100);
  // The next frame frees both effects, yet the message is written only once.
  harness.Step();
  EXPECT_EQ(BusyEffects(battle()).size(), 0u);
  EXPECT_EQ(harness.DebugText(), "エフェクトスクリプト 0 が @@end なしで終わりました\n");
}

// A fresh effect has scale 0.5. After three frames AddPosition, SetExRate and img have run, and
// the image path joins the kind-0 folder attack/ with the number.
TEST_F(EffectTest, SpriteCommandsPlaceScaleAndPaintTheEffect) {
  WriteEffects({{"@@AddPosition:5,0", "@@SetExRate:2", "@@img:001", "@@waite:stop"}});
  harness.tree().WritePng("trial/img/effect/attack/001.png", 8, 8);
  StartBattle();
  Play();
  battle().CreateEffect("player", "enemy", 0);
  EffectScriptObject& effect = Slot(0);
  EXPECT_FLOAT_EQ(effect.sprite->scale, 0.5f);
  harness.Step(3);
  EXPECT_FLOAT_EQ(effect.sprite->offset().x, 5.0f);
  EXPECT_FLOAT_EQ(effect.sprite->offset().y, 0.0001f);
  EXPECT_FLOAT_EQ(effect.sprite->scale, 2.0f);
  EXPECT_EQ(effect.GetString("path"), "trial/img/effect/attack/001.png");
  EXPECT_NE(effect.sprite->texture(), -1);
  // Reset drops the texture and restores the starting scale.
  effect.Reset();
  EXPECT_EQ(effect.sprite->texture(), -1);
  EXPECT_FLOAT_EQ(effect.sprite->scale, 0.5f);
}

// A story effect has no owner, so its SetInt and SetFloat change neither fighter. A battle effect
// started by the enemy changes only the enemy.
TEST_F(EffectTest, OwnerCommandsReachTheOwnerAndNothingWithoutOne) {
  WriteEffects({{"@@SetInt:Add_SP,3", "@@SetFloat:NowHP,Sub,10", "@@waite:stop"}});
  StartBattle();
  Play();
  const float playerHp = battle().player->GetFloat("NowHP");
  const float enemyHp = battle().enemy->GetFloat("NowHP");
  battle().SpawnAdvEffect("fx/,0,10,10");
  harness.Step(3);
  EXPECT_EQ(battle().player->GetInt("Add_SP"), 0);
  EXPECT_EQ(battle().enemy->GetInt("Add_SP"), 0);
  EXPECT_FLOAT_EQ(battle().player->GetFloat("NowHP"), playerHp);
  EXPECT_FLOAT_EQ(battle().enemy->GetFloat("NowHP"), enemyHp);
  battle().CreateEffect("enemy", "player", 0);
  harness.Step(3);
  EXPECT_EQ(battle().enemy->GetInt("Add_SP"), 3);
  EXPECT_FLOAT_EQ(battle().enemy->GetFloat("NowHP"), enemyHp - 10.0f);
  EXPECT_FLOAT_EQ(battle().player->GetFloat("NowHP"), playerHp);
}

// shownRow and shownPicture are the owner's row and picture before the effect runs, row and
// picture are the values after, and message is the expected debug text.
struct AnimationCase {
  const char* name;
  const char* argument;
  int shownRow;
  int shownPicture;
  int row;
  int picture;
  const char* message;
};

void PrintTo(const AnimationCase& c, std::ostream* out) { *out << c.argument; }

class SetImgTest : public EffectTest, public ::testing::WithParamInterface<AnimationCase> {};

// SetImg only moves the owner when it is on row 0 or already on the row the word names. Otherwise
// it leaves the action on screen alone.
TEST_P(SetImgTest, SetsTheOwnersRowOnlyFromIdleOrTheSameRow) {
  const AnimationCase& c = GetParam();
  WriteEffects({{std::string("@@SetImg:") + c.argument, "@@waite:stop"}});
  StartWithFewScripts();
  Play();
  Player& player = *battle().player.get();
  player.SetInt("ImgNumY", c.shownRow);
  player.SetInt("ImgNum", c.shownPicture);
  player.SetFloat("ImgCnt", 0.1f);  // the idle row does not move on within the frame
  battle().CreateEffect("player", "enemy", 0);
  harness.Step();
  EXPECT_EQ(player.GetInt("ImgNumY"), c.row);
  EXPECT_EQ(player.GetInt("ImgNum"), c.picture);
  // ImgCnt is only reset when the picture changes, so it is checked only then.
  if (c.picture != c.shownPicture) {
    EXPECT_FLOAT_EQ(player.GetFloat("ImgCnt"), 0.0f);
  }
  EXPECT_EQ(harness.DebugText(), c.message);
}

// The messages show the table offsets. Ult,6 gives 30 and Ult,2147483647 gives 2147483671, both 24
// past the argument, so the sum is not wrapped to an int. Magic,-5 gives -1.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetImgTest,
    ::testing::Values(AnimationCase{"CritFromIdle", "Crit,2", 0, 1, 5, 22, ""},
                      AnimationCase{"AnotherActionKeepsItsRow", "Crit,2", 2, 9, 2, 9, ""},
                      AnimationCase{"SameRowMovesOn", "Attack,3", 2, 9, 2, 11, ""},
                      AnimationCase{"UnknownWordUsesRowZero", "Critical,2", 0, 1, 0, 2,
                                    "EffectScriptObject::SetAnimation error\n"},
                      AnimationCase{"PictureBeyondTheTables", "Ult,6", 0, 1, 0, 1,
                                    "@@SetImg: 絵の番号 30 は表にありません\n"},
                      AnimationCase{"PictureBeforeTheTables", "Magic,-5", 0, 1, 0, 1,
                                    "@@SetImg: 絵の番号 -1 は表にありません\n"},
                      AnimationCase{"HugeFrame", "Ult,2147483647", 0, 1, 0, 1,
                                    "@@SetImg: 絵の番号 2147483671 は表にありません\n"}),
    [](const ::testing::TestParamInfo<AnimationCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
