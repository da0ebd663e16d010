// One loaded script: up to 1000 lines of at most 498 bytes, the runner's line
// index and wait state. The same loader rules serve every script of the game
// (story, enemy moves, enemy status, effects), so they live here once.
#pragma once

#include <cstdint>
#include <string>

constexpr int kScriptLines = 1000;
constexpr int kScriptLineSize = 500;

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

  // Every field to its start value except returnPoint.
  void Init();
  void Free();
  // Resets (returnPoint excepted) and reads the file; 1 on success, -1 on
  // failure (with its message on the debug text). A failed load leaves an
  // empty buffer.
  int Load(const std::string& path);
};

// Reads a script file by the common loader rules into `lines` (kScriptLines
// slots of kScriptLineSize bytes). Returns the number of counted lines (the
// end line excluded), or -1 after printing the loader's message. On failure
// every slot is left empty.
int LoadScriptLines(const std::string& path, const char* endLine, char (*lines)[kScriptLineSize],
                    int slotCount);

// Jumps to the line "@@label:<label>": line = its index, state = 0. A label
// that is not there prints a message and goes to line 0.
void Goto_Line(ScriptBuffer& buffer, const char* label);

// The index of the first counted line "@@label:<label>", or -1.
int FindLabel(const ScriptBuffer& buffer, const char* label);
