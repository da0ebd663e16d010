// Arbitrary bytes as an enemy move script, loaded from memory. A failed load
// counts no line and keeps only the lines before its fault; every line kept
// fits the runner's splitter and nothing of an earlier input is left; every
// label it holds can be jumped to and every wait form it holds gives a
// finite wait.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "battle/mini_script.h"
#include "files/split_fields.h"
#include "platform/kit.h"
#include "tests/fuzz/memory_files.h"
#include "tests/fuzz/memory_kit.h"

namespace {

constexpr const char* kPath = "trial/script/move/fuzz.txt";

MiniScript& TheScript() {
  static MiniScript* script = new MiniScript;
  return *script;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto files = std::make_unique<fuzzing::MemoryFiles>();
  files->Put(kPath, std::string(reinterpret_cast<const char*>(data), size));
  const fuzzing::MemoryTree tree(std::move(files));
  MiniScript& script = TheScript();
  const int result = script.Load(kPath);
  ClearDebugText();
  Check(result == 1 || result == -1);
  Check(script.lineCount >= 0 && script.lineCount <= kScriptLines);
  Check(script.filledSlots >= script.lineCount && script.filledSlots <= kScriptLines);
  for (int i = 0; i < script.filledSlots; ++i) {
    Check(strnlen(script.lines[i], kScriptLineSize) <= static_cast<size_t>(kMoveLineLimit));
  }
  if (script.filledSlots < kScriptLines) Check(script.lines[script.filledSlots][0] == '\0');
  if (result == -1) {
    Check(script.lineCount == 0 && script.fileName.empty());
    return 0;
  }
  for (int i = 0; i < script.lineCount; ++i) {
    const char* line = script.lines[i];
    char fields[2][kFieldSize];
    SplitFields(line, fields, ':', 2);
    if (std::strcmp(fields[0], "@@label") == 0) {
      script.GotoLabel(fields[1], 0);
      Check(script.line <= i && script.state == kScriptRun);
      char found[2][kFieldSize];
      SplitFields(script.lines[script.line], found, ':', 2);
      Check(std::strcmp(found[0], "@@label") == 0 && std::strcmp(found[1], fields[1]) == 0);
    } else if (std::strcmp(fields[0], "@@waite") == 0) {
      script.state = kScriptRun;
      script.Wait(fields[1]);
      Check(std::isfinite(script.waitTime));
      Check(script.state == kScriptRun || script.state == kScriptTimedWait ||
            script.state == kScriptHalted);
    }
  }
  return 0;
}
