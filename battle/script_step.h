// The one step of the battle's small scripts, which run one line a frame:
// the fighters' move scripts and the effects.
#pragma once

#include <cstdint>

// Run states of such a script.
enum ScriptRunState : int32_t {
  kScriptRun = 0,        // the current line runs this frame
  kScriptTimedWait = 6,  // a timed wait
  kScriptHalted = 10,    // stands until a jump or a reset
};

// Where a script stands: its timed wait and its line. A move script keeps
// these in its `MiniScript`, an effect in fields of its own.
struct ScriptPosition {
  float& waitTime;
  float& waitCount;
  int32_t& state;
  int32_t& line;
};

// One frame. Running, the current line runs (`runLine`); in a timed wait,
// the frame counts towards it, and the frame the wait ends in runs no line.
// Then, when the script runs on, its index moves to the next line (never
// past `lineLimit`), so the line after a wait runs in the next frame.
// `runLine` returns false when the line ended or restarted its own script,
// whose position then stays as that left it.
template <typename RunLine>
void StepScript(const ScriptPosition& at, int32_t lineLimit, float deltaTime, RunLine runLine) {
  if (at.state == kScriptRun) {
    if (!runLine()) return;
  } else if (at.state == kScriptTimedWait) {
    at.waitCount += deltaTime;
    if (at.waitCount >= at.waitTime) {
      at.waitCount = 0.0f;
      at.state = kScriptRun;
    }
  }
  if (at.state == kScriptRun && at.line < lineLimit) ++at.line;
}
