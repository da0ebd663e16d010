#include "story/script_buffer.h"

#include <cstring>

#include "files/split_fields.h"
#include "platform/kit.h"

namespace {

const ScriptRules kStoryRules = {"@@leadEnd", kScriptLineLongest, ScriptOverflow::kStop};

// The index of the first counted line "@@label:<label>", or -1. `fields` is
// left holding the split of the last line examined.
int ScanForLabel(const ScriptBuffer& buffer, const char* label, char (*fields)[kFieldSize]) {
  for (int i = 0; i < buffer.lineCount && i < kScriptLines; ++i) {
    SplitFields(buffer.lines[i], fields, ':', 2);
    if (std::strcmp(fields[0], "@@label") == 0 &&
        std::strncmp(fields[1], label, kScriptLineSize) == 0) {
      return i;
    }
  }
  return -1;
}

// Every field but the lines and returnPoint to its start value.
void ResetFields(ScriptBuffer& buffer) {
  buffer.mode = 2;
  buffer.waitCnt = 0.0f;
  buffer.waitTime = 0.0f;
  buffer.state = 0;
  buffer.line = 0;
  buffer.lineCount = 0;
  buffer.fileName.clear();
}

}  // namespace

void ScriptBuffer::Init() {
  ResetFields(*this);
  std::memset(lines, 0, sizeof lines);
  filledSlots = 0;
}

void ScriptBuffer::Free() { std::string().swap(fileName); }

int ScriptBuffer::Load(const std::string& path) {
  ResetFields(*this);
  // Only the slots the last load wrote hold anything.
  const ScriptSlots slots(lines, kScriptLines);
  EmptyScriptSlots(slots, filledSlots);
  const ScriptLoad loaded = LoadScriptLines(path, kStoryRules, slots);
  filledSlots = loaded.filled;
  if (loaded.counted < 0) return -1;
  lineCount = loaded.counted;
  fileName = path;
  return 1;
}

void Goto_Line(ScriptBuffer& buffer, const char* label) {
  buffer.state = 0;
  if (buffer.lineCount == 0) return;
  char fields[2][kFieldSize];
  const int found = ScanForLabel(buffer, label, fields);
  if (found < 0) {
    PrintDebugText("エラーGoto_Line：ラベルが見つかりませんでした：%s：%s\n", fields[1], label);
  }
  buffer.line = found < 0 ? 0 : found;
}

int FindLabel(const ScriptBuffer& buffer, const char* label) {
  char fields[2][kFieldSize];
  return ScanForLabel(buffer, label, fields);
}
