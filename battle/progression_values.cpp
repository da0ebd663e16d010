/*
 * Adds the battle object's progression values to an Actor's named maps and sets them back to their
 * start values for a new game. Both functions read one table, the first adding entries in its
 * order and the second overwriting them. The pose label is added after the table, so a reset never
 * touches it.
 */
#include "battle/progression_values.h"

#include <string>

#include "battle/game_state.h"
#include "framework/actor.h"

namespace {

enum class Kind { kInt, kFloat, kText };

// The number holds the start value for ints and floats alike; the text is read only for kText.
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

}  // namespace

// Has to run once before the first reset, because ResetProgressionValues sets entries and does not
// add them.
void RegisterProgressionValues(Actor& subGame) {
  for (const Value& value : kProgression) {
    switch (value.kind) {
      case Kind::kInt: subGame.AddInt(value.name, static_cast<int>(value.number)); break;
      case Kind::kFloat: subGame.AddFloat(value.name, value.number); break;
      case Kind::kText: subGame.AddString(value.name, value.text); break;
    }
  }
  // Left out of the table, so ResetProgressionValues keeps whatever a script has set here.
  subGame.AddString("SetPoseLabel", "pose");
}

// Each entry goes back to the start value in the table, including GameState, which becomes
// kGameIdle.
void ResetProgressionValues(Actor& subGame) {
  for (const Value& value : kProgression) {
    switch (value.kind) {
      case Kind::kInt: subGame.SetInt(value.name, static_cast<int>(value.number)); break;
      case Kind::kFloat: subGame.SetFloat(value.name, value.number); break;
      case Kind::kText: subGame.SetString(value.name, value.text); break;
    }
  }
}
