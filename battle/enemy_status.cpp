// Enemy status files: "<key>,<value>" lines, read into the enemy's named
// values before the reset works out the round's figures from them.
#include <cstring>
#include <string_view>

#include "battle/enemy.h"
#include "files/script_lines.h"
#include "files/split_fields.h"
#include "framework/number_text.h"
#include "platform/kit.h"

namespace {

// Status files are read (and looked through ahead) one at a time on the
// game thread, so one table (too large for the stack) serves them all; each
// load empties only the lines the one before filled.
MiniScript& StatusLines() {
  static MiniScript lines;
  return lines;
}

}  // namespace

void Enemy::PrefetchLooks(const char* path, std::string_view statusText) {
  // Split as LoadStatus splits the file, so the sheets decoded are the ones
  // it sets.
  MiniScript& status = StatusLines();
  const ScriptSlots slots(status.lines, kScriptLines);
  EmptyScriptSlots(slots, status.filledSlots);
  status.filledSlots =
      SplitScriptLines(statusText, path, kMoveScriptRules, slots, ScriptProblems::kQuiet).filled;
  for (int i = 0; i < status.filledSlots; ++i) {
    char fields[2][kShortFieldSize];
    SplitShortFields(status.lines[i], fields, ',', 2);
    if (std::strcmp(fields[0], "img") == 0) PrefetchCharaImage(fields[1]);
  }
}

void Enemy::LoadStatus(const char* path) {
  MiniScript& status = StatusLines();
  // An unreadable file has said so and holds no line; one refused part way
  // has said why and keeps the lines before its fault, which are read.
  status.Load(path);
  for (int i = 0; i < status.filledSlots; ++i) {
    char fields[2][kShortFieldSize];
    SplitShortFields(status.lines[i], fields, ',', 2);
    const char* key = fields[0];
    const char* value = fields[1];
    if (std::strcmp(key, "img") == 0 && !SetCharaImage(value)) {
      PrintDebugText("%s %d 行目: img の %s は表にないため、今の絵のままです\n", path, i + 1, value);
    }
    float* floatCell = GetFloatPtr(key, Lookup::kMayBeAbsent);
    auto intCell = intValues.find(std::string_view(key));
    if (!floatCell && intCell == intValues.end()) continue;
    // Read as 0, a typo would quietly empty a value the reset keeps.
    if (!StartsWithFloat(value)) {
      PrintDebugText("%s: %sの値が数ではありません(%s)\n", path, key, value);
      continue;
    }
    const float number = ReadFloatPrefix(value);
    // No hit points to fight with: a maximum of 0 or less, or a level that
    // gives one when the reset works it out.
    const bool isHitPointLevel = std::strcmp(key, "Add_HP") == 0;
    if (!IsUsableHitPoint(key, number) ||
        (isHitPointLevel && !IsUsableHitPoint("MaxHP", MaxHPAt(SaturatingInt(number))))) {
      PrintDebugText("%s %d 行目: %s の %s では HP が残らないため読みません\n", path, i + 1, key,
                     value);
      continue;
    }
    if (floatCell) *floatCell = number;
    if (intCell != intValues.end()) *intCell->second = SaturatingInt(number);
  }
  ResetStatus();
  status.Free();
}
