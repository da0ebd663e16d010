#include <algorithm>
#include <optional>
#include <string>

#include "files/save_file_writer.h"
#include "files/small_file_reader.h"
#include "files/split_fields.h"
#include "framework/actor.h"
#include "framework/debug_quote.h"
#include "framework/number_text.h"
#include "platform/kit.h"
#include "progress/save_file.h"
#include "progress/save_lines.h"
#include "progress/save_scramble.h"
#include "progress/save_slot_values.h"

namespace {

// A slot line's fourteen fields, or nothing after a message when one is
// missing or a number field does not hold an int. `shownSlot` is the slot's
// number as the save and load screens show it, from 1.
std::optional<SaveSlotRecord> ParseSlotLine(const std::string& line, int shownSlot) {
  char fields[kSaveSlotFieldCount][kFieldSize];
  const int count = SplitFields(line.c_str(), fields, ',', kSaveSlotFieldCount);
  if (count < kSaveSlotFieldCount) {
    PrintDebugText("%s: スロット%dの項目が足りません(%d/%d)\n", kSaveFilePath, shownSlot, count,
                   kSaveSlotFieldCount);
    return std::nullopt;
  }
  SaveSlotRecord record;
  for (int f = 0; f < kSaveSlotFieldCount; ++f) {
    if (kSaveSlotFields[f].isText) {
      record.date = fields[f];
      continue;
    }
    const std::optional<int> number = ReadCheckedIntPrefix(fields[f]);
    if (!number) {
      PrintDebugText("%s: スロット%dの%d番目の値が整数ではありません(%s)\n", kSaveFilePath,
                     shownSlot, f + 1, QuoteForDebugText(fields[f]).c_str());
      return std::nullopt;
    }
    record.numbers[f] = *number;
  }
  return record;
}

// Brings every number into what a game can have saved (the shop would show
// "-4/10" and sell a level for nothing), saying which.
void ClampSlot(SaveSlotRecord& record, int shownSlot) {
  for (int f = 0; f < kSaveSlotFieldCount; ++f) {
    const SaveSlotField& field = kSaveSlotFields[f];
    int& number = record.numbers[f];
    const int kept = std::clamp(number, field.least, field.most);
    if (field.isText || kept == number) continue;
    // The suffix without its "_" is the field's name in the file's header.
    PrintDebugText("%s: スロット%dの%sが範囲外なので%dを%dにしました\n", kSaveFilePath, shownSlot,
                   field.suffix + 1, number, kept);
    number = kept;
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
  SaveSlotRecord slots[kSaveFileSlotCount];
  for (int slot = 0; slot < kSaveFileSlotCount; ++slot) {
    std::optional<SaveSlotRecord> record = ParseSlotLine((*lines)[slot], slot + 1);
    if (!record) return -1;
    slots[slot] = std::move(*record);
  }
  for (int slot = 0; slot < kSaveFileSlotCount; ++slot) {
    ClampSlot(slots[slot], slot + 1);
    SetSaveSlot(subGame, slot, slots[slot]);
  }
  return 0;
}

int ReadSaveFile(Actor& subGame) {
  const SmallFile file = ReadSmallFile(kSaveFilePath, kSaveFileMaxBytes);
  const bool refused = file.refused || (file.bytes && ReadSaveBytes(*file.bytes, subGame) != 0);
  // The next save would write over what the player can still mend by hand.
  if (refused) KeepRefusedSaveFile(kSaveFilePath);
  return file.bytes && !refused ? 0 : -1;
}
