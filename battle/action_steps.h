// The steps of the player's five action machines. Each machine is a named
// int ("AttackStep", "GuardStep", ...) because the effect scripts move the
// waiting steps on with "@@SetInt" and the hit resolution reads them; these
// names are what the numbers mean.
#pragma once

namespace attack_step {
enum : int {
  kIdle = 0,
  kStart = 1,            // set by the button
  kLaunch = 2,           // a normal attack: its effect starts
  kRunning = 3,          // waits for its effect script
  kClosing = 4,          // the closing wait of "AttackTim"
  kCriticalLaunch = 5,   // the enemy's gauge is overheated: a critical attack
  kCriticalRunning = 6,  // waits for its effect script
  kEnd = 7,
};
}  // namespace attack_step

namespace guard_step {
enum : int {
  kIdle = 0,
  kStart = 1,      // set by the button, or again by a renewed press
  kJustGuard = 2,  // the first "JustGuardTim" seconds
  kGuarding = 3,
  kEnd = 4,
  kBroken = 5,    // set from outside: a broken guard enters its recovery
  kRecovery = 6,  // "GuardRatio" runs down from 1 to 0
};
}  // namespace guard_step

namespace dodge_step {
enum : int {
  kIdle = 0,
  kStart = 1,       // set by the button
  kFirstPart = 2,   // also held by an attack whose effect starts
  kSecondPart = 3,  // set by the dodge's effect script, and by a running attack
  kEnd = 4,         // set by the dodge's effect script
};
}  // namespace dodge_step

namespace heal_step {
enum : int {
  kIdle = 0,
  kStart = 1,  // set by the button
  kCast = 2,   // the heal's effect starts and a charge is spent
  kWait = 3,   // "HealingTim"
  kEnd = 4,
};
}  // namespace heal_step

namespace magic_step {
enum : int {
  kIdle = 0,
  kStart = 1,  // set by the button
  kLaunch = 2,
  kRunning = 3,  // waits for its effect script
  kEnd = 4,      // also: too little MP
  kSkillStart = 5,
  kSkillRunning = 6,  // waits for its effect script
  kSkillEnd = 7,      // set by the skill's effect script
  kCoolDown = 8,      // the charge drains
  kCoolDownOver = 9,
};
}  // namespace magic_step
