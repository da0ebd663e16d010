#include <optional>
#include <string>

#include "framework/actor.h"
#include "framework/number_text.h"
#include "platform/kit.h"
#include "progress/save_file.h"
#include "progress/save_lines.h"
#include "progress/save_scramble.h"
#include "progress/save_slot_values.h"
#include "settings/small_file_reader.h"
#include "story/split_fields.h"

namespace {

// One slot line's values, checked before any of them is set.
struct SlotValues {
  int numbers[kSaveSlotFieldCount] = {};
  std::string date;
};

// A slot line's fourteen fields, or nothing after a message when one is
// missing or a number field does not hold an int.
std::optional<SlotValues> ParseSlotLine(const std::string& line, int slot) {
  char fields[kSaveSlotFieldCount][kFieldSize];
  const int count = SplitFields(line.c_str(), fields, ',', kSaveSlotFieldCount);
  if (count < kSaveSlotFieldCount) {
    PrintDebugText("%s: スロット%dの項目が足りません(%d/%d)\n", kSaveFilePath, slot, count,
                   kSaveSlotFieldCount);
    return std::nullopt;
  }
  SlotValues values;
  for (int f = 0; f < kSaveSlotFieldCount; ++f) {
    if (kSaveSlotFields[f].isText) {
      values.date = fields[f];
      continue;
    }
    const std::optional<int> number = ReadCheckedIntPrefix(fields[f]);
    if (!number) {
      PrintDebugText("%s: スロット%dの%d番目の値が整数ではありません(%s)\n", kSaveFilePath, slot,
                     f + 1, fields[f]);
      return std::nullopt;
    }
    values.numbers[f] = *number;
  }
  return values;
}

void SetSlot(Actor& subGame, int slot, const SlotValues& values) {
  for (int f = 0; f < kSaveSlotFieldCount; ++f) {
    const std::string name = SaveSlotValueName(slot, kSaveSlotFields[f]);
    if (kSaveSlotFields[f].isText) {
      subGame.SetString(name, values.date);
    } else {
      subGame.SetInt(name, values.numbers[f]);
    }
  }
}

}  // namespace

int ReadSaveBytes(std::string_view scrambled, Actor& subGame) {
  std::string plain(scrambled);
  ScrambleSaveText(plain);
  const std::optional<std::vector<std::string>> lines = CutSaveLines(plain);
  if (!lines) return -1;
  if (lines->size() < static_cast<size_t>(kSaveFileSlotCount)) {
    PrintDebugText("%s: スロットの行が足りません(%d/%d)\n", kSaveFilePath,
                   static_cast<int>(lines->size()), kSaveFileSlotCount);
    return -1;
  }
  // All three slots are checked first: a damaged file changes nothing.
  SlotValues slots[kSaveFileSlotCount];
  for (int slot = 0; slot < kSaveFileSlotCount; ++slot) {
    std::optional<SlotValues> values = ParseSlotLine((*lines)[slot], slot);
    if (!values) return -1;
    slots[slot] = std::move(*values);
  }
  for (int slot = 0; slot < kSaveFileSlotCount; ++slot) SetSlot(subGame, slot, slots[slot]);
  return 0;
}

int ReadSaveFile(Actor& subGame) {
  const std::optional<std::string> bytes = ReadSmallFile(kSaveFilePath, kSaveFileMaxBytes);
  if (!bytes) return -1;
  return ReadSaveBytes(*bytes, subGame);
}
