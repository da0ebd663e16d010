// A fighter's move script: up to 1000 stored lines run one a frame, a timed
// wait, and label jumps searched from a given line. Enemy status files are
// read through it too.
#pragma once

#include <cstdint>
#include <string>

#include "battle/script_step.h"
#include "story/script_buffer.h"

// Bytes of a stored line the runner's splitter takes; a longer line is cut
// there when it is loaded.
constexpr int kMoveLineLimit = 159;

// How move scripts and enemy status files are read: up to "@@ReadEnd", and
// a line too long for its slot stops the load.
inline constexpr ScriptRules kMoveScriptRules = {"@@ReadEnd", kScriptLineLongest,
                                                 ScriptOverflow::kStop};

struct MiniScript {
  // 2 after Init and Load, as in the story's buffers; running a script does
  // not read it.
  int32_t mode = 2;
  float waitTime = 0.0f;
  float waitCnt = 0.0f;
  int32_t state = kScriptRun;
  int32_t line = 0;
  char lines[kScriptLines][kScriptLineSize] = {};
  int32_t lineCount = 0;
  std::string fileName;
  // Slots the last load wrote, which the next load empties.
  int32_t filledSlots = 0;

  // Every field to its start value, every slot emptied.
  void Init();
  void Free();
  // Reads the file up to "@@ReadEnd"; 1 on success, -1 on failure, with the
  // loader's message. A failed load counts no line, but the lines read
  // before its fault stay and run.
  int Load(const char* path);
  // Jumps to the first "@@label:<name>" at or after `from`. A label that is
  // not there prints a message and restarts at line 0. Always 0.
  int GotoLabel(const char* name, int from);
  // "@@waite": "none", "time,<seconds>", "rand,<lo>,<hi>" in tenths; any
  // other word halts the script.
  void Wait(const char* form);
  // The line the index points at; null at or past the end of the table.
  const char* CurrentLine() const;

  // One frame: `runLine` on the current line, or a frame of the wait; then
  // on to the next line.
  template <typename RunLine>
  void Step(float deltaTime, RunLine runLine) {
    StepScript({waitTime, waitCnt, state, line}, kScriptLines, deltaTime, [&runLine] {
      runLine();
      return true;
    });
  }
};
