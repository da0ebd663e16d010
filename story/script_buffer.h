// One loaded script: up to 1000 lines of at most 498 bytes, the runner's line
// index and wait state. The same loader rules serve every script of the game
// (story, enemy moves, enemy status, effects), so they live here once.
#pragma once

#include <cstdint>
#include <string>

#include "files/script_lines.h"

constexpr int kScriptLines = 1000;
constexpr int kScriptLineSize = 500;
// The longest line the story and move scripts keep: one that reaches 499
// bytes stops the load.
constexpr size_t kScriptLineLongest = kScriptLineSize - 2;

struct ScriptBuffer {
  int32_t mode = 2;
  float waitCnt = 0.0f;
  float waitTime = 0.0f;
  int32_t state = 0;
  int32_t line = 0;
  int32_t returnPoint = 0;
  char lines[kScriptLines][kScriptLineSize] = {};
  int32_t lineCount = 0;
  std::string fileName;
  // Slots the last load wrote, which the next load empties.
  int32_t filledSlots = 0;

  // Every field to its start value except returnPoint.
  void Init();
  void Free();
  // Resets (returnPoint excepted) and reads the file up to "@@leadEnd"; 1 on
  // success, -1 on failure (with its message on the debug text). A failed
  // load counts no line; the lines read before its fault stay.
  int Load(const std::string& path);
};

// Jumps to the line "@@label:<label>": line = its index, state = 0. A label
// that is not there prints a message and goes to line 0.
void Goto_Line(ScriptBuffer& buffer, const char* label);

// The index of the first counted line "@@label:<label>", or -1.
int FindLabel(const ScriptBuffer& buffer, const char* label);
