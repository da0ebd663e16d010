#include "battle/progression.h"

#include "battle/progression_values.h"
#include "framework/actor.h"
#include "framework/number_text.h"

namespace {

// Adds the counted time; true once more than a whole second has gathered,
// which starts the count again (the excess is dropped).
bool CountSecond(float& counter, float deltaTime) {
  counter += deltaTime;
  if (!(counter > 1.0f)) return false;
  counter = 0.0f;
  return true;
}

// Past 60 a clock unit turns to 0 and carries one into the next.
void CarryPast60(int& unit, int& next) {
  if (unit <= 60) return;
  unit = 0;
  next = SaturatingAdd(next, 1);
}

}  // namespace

void Progression::Register() { RegisterProgressionValues(holder_); }

void Progression::StartNewGame() { ResetProgressionValues(holder_); }

void Progression::ResetBattleClock() {
  holder_.SetInt("GameTimMin", 0);
  holder_.SetInt("GameTimSec", 0);
  holder_.SetFloat("GameTimCnt", 0.0f);
  holder_.SetFloat("GameJudgeTim", 1.0f);
  holder_.SetFloat("GameJudgeCnt", 0.0f);
}

void Progression::CountPlayTime(float deltaTime) {
  if (!CountSecond(*holder_.GetFloatPtr("TimCnt"), deltaTime)) return;
  int& seconds = *holder_.GetIntPtr("TimSec");
  int& minutes = *holder_.GetIntPtr("TimMin");
  seconds = SaturatingAdd(seconds, 1);
  CarryPast60(seconds, minutes);
  CarryPast60(minutes, *holder_.GetIntPtr("TimHor"));
}

void Progression::CountBattleTime(float deltaTime) {
  if (!CountSecond(*holder_.GetFloatPtr("GameTimCnt"), deltaTime)) return;
  int& seconds = *holder_.GetIntPtr("GameTimSec");
  seconds = SaturatingAdd(seconds, 1);
  CarryPast60(seconds, *holder_.GetIntPtr("GameTimMin"));
}

bool Progression::JudgeDelayPassed(float deltaTime) {
  float& count = *holder_.GetFloatPtr("GameJudgeCnt");
  count += deltaTime;
  if (!(count > holder_.GetFloat("GameJudgeTim"))) return false;
  count = 0.0f;
  return true;
}
