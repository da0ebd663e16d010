/*
 * Registers the play-through's values in the holder's named maps, sets them back for a new game
 * and runs the play clock, the battle clock and the judge delay on them. Every entry comes from
 * one table, read in order by both Register and StartNewGame, plus a pose label that only Register
 * adds. The clock methods work through pointers to entries that Register added, so Register has to
 * run first.
 */
#include "battle/progression.h"

#include "battle/game_state.h"
#include "framework/actor.h"
#include "framework/number_text.h"

namespace {

// Picks which of the holder's three maps a value goes into.
enum class Kind { kInt, kFloat, kText };

// One float carries both int and float start values, so kGameIdle is converted to float here and
// back to int on registration; the text is used only for kText.
struct Value {
  const char* name;
  Kind kind;
  float number;
  const char* text;
};

// What a new play-through starts from, in the order of registration; a new
// game sets every one of these back.
constexpr Value kProgression[] = {
    {"TimSec", Kind::kInt, 0, nullptr},        {"TimMin", Kind::kInt, 0, nullptr},
    {"TimHor", Kind::kInt, 0, nullptr},        {"TimCnt", Kind::kFloat, 0, nullptr},
    {"UseDataNum", Kind::kInt, 0, nullptr},    {"StoryProgress", Kind::kInt, 0, nullptr},
    {"RoundCnt", Kind::kInt, 0, nullptr},      {"SaveRoundCnt", Kind::kInt, 0, nullptr},
    {"HaveEXP", Kind::kInt, 0, nullptr},       {"GameState", Kind::kInt, kGameIdle, nullptr},
    {"GameJudgeTim", Kind::kFloat, 3, nullptr}, {"GameJudgeCnt", Kind::kFloat, 0, nullptr},
    {"GameTimSec", Kind::kInt, 0, nullptr},    {"GameTimMin", Kind::kInt, 0, nullptr},
    {"GameTimCnt", Kind::kFloat, 0, nullptr},  {"YMDT", Kind::kText, 0, "0000/00/00 00:00:00"},
    {"SetGotoLabel", Kind::kText, 0, "none"},
};

// Adds the counted time; true once more than a whole second has gathered,
// which starts the count again (the excess is dropped).
bool CountSecond(float& counter, float deltaTime) {
  // Worked example: a counter at 0.95 with a 0.1 step reaches 1.05, goes back to 0 and returns
  // true, and the 0.05 is lost. A counter at exactly 1.0 does not count yet.
  counter += deltaTime;
  if (!(counter > 1.0f)) return false;
  counter = 0.0f;
  return true;
}

// Past 60 a clock unit turns to 0 and carries one into the next.
void CarryPast60(int& unit, int& next) {
  // Example: 61 seconds become 0 and add one minute, while 60 is left as it is.
  if (unit <= 60) return;
  unit = 0;
  next = SaturatingAdd(next, 1);
}

}  // namespace

// Adds rather than sets, and in the table's order, so it belongs to the battle object's
// construction.
void Progression::Register() {
  for (const Value& value : kProgression) {
    switch (value.kind) {
      case Kind::kInt: holder_.AddInt(value.name, static_cast<int>(value.number)); break;
      case Kind::kFloat: holder_.AddFloat(value.name, value.number); break;
      case Kind::kText: holder_.AddString(value.name, value.text); break;
    }
  }
  // Outside the table, so StartNewGame leaves the pose label alone.
  holder_.AddString("SetPoseLabel", "pose");
}

// Overwrites entries that Register created; the pose label is not in the table.
void Progression::StartNewGame() {
  for (const Value& value : kProgression) {
    switch (value.kind) {
      case Kind::kInt: holder_.SetInt(value.name, static_cast<int>(value.number)); break;
      case Kind::kFloat: holder_.SetFloat(value.name, value.number); break;
      case Kind::kText: holder_.SetString(value.name, value.text); break;
    }
  }
}

// A one-second judge delay, against the table's three seconds for a new game.
void Progression::ResetBattleClock() {
  holder_.SetInt("GameTimMin", 0);
  holder_.SetInt("GameTimSec", 0);
  holder_.SetFloat("GameTimCnt", 0.0f);
  holder_.SetFloat("GameJudgeTim", 1.0f);
  holder_.SetFloat("GameJudgeCnt", 0.0f);
}

// The minute carry is checked after the second carry, so a single tick can cascade: 60 minutes and
// 60 seconds become 0 and 0 with one more hour.
void Progression::CountPlayTime(float deltaTime) {
  if (!CountSecond(*holder_.GetFloatPtr("TimCnt"), deltaTime)) return;
  int& seconds = *holder_.GetIntPtr("TimSec");
  int& minutes = *holder_.GetIntPtr("TimMin");
  seconds = SaturatingAdd(seconds, 1);
  CarryPast60(seconds, minutes);
  CarryPast60(minutes, *holder_.GetIntPtr("TimHor"));
}

// There is no hour unit, so battle minutes keep growing and saturate instead of wrapping.
void Progression::CountBattleTime(float deltaTime) {
  if (!CountSecond(*holder_.GetFloatPtr("GameTimCnt"), deltaTime)) return;
  int& seconds = *holder_.GetIntPtr("GameTimSec");
  seconds = SaturatingAdd(seconds, 1);
  CarryPast60(seconds, *holder_.GetIntPtr("GameTimMin"));
}

// The limit is read on every call, so a change from ResetBattleClock or a script applies at once.
// With a limit of 1 and 0.4 s frames the count goes 0.4, 0.8, 1.2, and the third frame returns
// true and resets it.
bool Progression::JudgeDelayPassed(float deltaTime) {
  float& count = *holder_.GetFloatPtr("GameJudgeCnt");
  count += deltaTime;
  if (!(count > holder_.GetFloat("GameJudgeTim"))) return false;
  count = 0.0f;
  return true;
}
