// The play-through's progression as the battle object keeps it: play time,
// story progress, gems, story round and round count, the battle's state,
// clock and judge delay and the two jump labels. They are the battle
// object's named values, where scripts, the save screen and the shop reach
// them by name; this type registers them, starts a new game and runs the
// clocks. The save slots' records, registered right after them, are
// progress/'s (ProgressHooks).
#pragma once

class Actor;

class Progression {
 public:
  // The values live in `holder`'s maps.
  explicit Progression(Actor& holder) : holder_(holder) {}

  // Every value at its starting value; once, while the battle object is made.
  void Register();
  // "@@NewGame": a fresh play-through; the pose label and the save slots stay.
  void StartNewGame();
  // The battle's clock back to 0 and the judge's delay to one second.
  void ResetBattleClock();

  // The play clock runs in every state; the battle clock only while the
  // fight is in play, which the caller decides. A second is counted once
  // more than a whole one has gathered, the excess dropped; seconds and
  // minutes carry past 60.
  void CountPlayTime(float deltaTime);
  void CountBattleTime(float deltaTime);
  // Counts the delay between a fighter's death and the judge's jump; true
  // once the delay is exceeded, which starts the count again.
  bool JudgeDelayPassed(float deltaTime);

 private:
  Actor& holder_;
};
