/*
 * Backs SaveFileTest: a headless kit and a plain actor, subGame, holding the slot values the save
 * code reads and writes. Tests run that code on subGame, then FinishWrites drains the kit's writer
 * and posts its failures to the debug text. WritePlainSave and ReadPlainSave let tests build and
 * inspect the file as plain text.
 */
#include "tests/progress/save_fixture.h"

#include <cstdint>

#include "files/save_file_writer.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "progress/save_file.h"
#include "progress/save_scramble.h"
#include "progress/save_slot_values.h"

namespace progress_testing {

// The literal is split after the escaped bytes because a following 'e' would otherwise be read as
// one more hex digit of \x46.
const char kFreshSaveText[] =
    "//14\x81\x46"
    "existence,hor,min,storyProgress,roundCnt,YMDT,gem,hp,mp,sp,atk,mgc,healingcnt,healingpow\n"
    "0,0,0,0,0,0000/00/00 00:00:00,0,0,0,0,0,0,0,0\n"
    "0,0,0,0,0,0000/00/00 00:00:00,0,0,0,0,0,0,0,0\n"
    "0,0,0,0,0,0000/00/00 00:00:00,0,0,0,0,0,0,0,0\n"
    "end\n";

SaveFileTest::SaveFileTest() {
  headless::Install();
  StartKit();
  RegisterSaveSlotValues(subGame);
}

std::string SaveFileTest::DebugText() const { return kit::State().debugText; }

// Waiting comes first, so every queued write has its result before the failures are reported.
void SaveFileTest::FinishWrites() const {
  WaitForFileWrites();
  ReportFailedSaveWrites();
}

void SaveFileTest::WritePlainSave(const std::string& plain) const {
  std::string bytes = plain;
  ScrambleSaveText(bytes);
  tree.Write(kSaveFilePath, bytes);
}

// Scrambling twice gives the text back, so the same call unscrambles what was read.
std::string SaveFileTest::ReadPlainSave() const {
  std::string bytes = tree.Read(kSaveFilePath);
  ScrambleSaveText(bytes);
  return bytes;
}

// Walks every record, not only the three file slots, so a change to any record shows in a
// comparison.
SlotSnapshot SaveFileTest::Snapshot() const {
  SlotSnapshot values;
  for (int slot = 0; slot < kSaveSlotRecordCount; ++slot) {
    for (const SaveSlotField& field : kSaveSlotFields) {
      const std::string name = SaveSlotValueName(slot, field);
      values[name] = field.isText ? subGame.GetString(name) : std::to_string(subGame.GetInt(name));
    }
  }
  return values;
}

void SaveFileTest::FillSlots() {
  for (int slot = 0; slot < kSaveFileSlotCount; ++slot) {
    for (int f = 0; f < kSaveSlotFieldCount; ++f) {
      const std::string name = SaveSlotValueName(slot, kSaveSlotFields[f]);
      if (kSaveSlotFields[f].isText) {
        subGame.SetString(name, "filled " + std::to_string(slot));
      } else {
        // Kept within what a save may hold, so the values read back as set.
        const SaveSlotField& field = kSaveSlotFields[f];
        const int64_t value = 100 * slot + f + 1;
        // Computed in 64 bits because a field spanning INT_MIN to INT_MAX has a span of 2^32. For
        // slot 2, field 3 (0 to 12): value 204 is above 12, span is 13, and kept is 204 % 13 = 9.
        const int64_t span = int64_t{field.most} - field.least + 1;
        const int64_t kept = value <= field.most ? value : field.least + value % span;
        subGame.SetInt(name, static_cast<int>(kept));
      }
    }
  }
}

// Text fields get `date` exactly as passed, so a caller can put any text in that column.
std::string SlotLine(int value, const std::string& date) {
  std::string line;
  for (int f = 0; f < kSaveSlotFieldCount; ++f) {
    if (f > 0) line += ',';
    line += kSaveSlotFields[f].isText ? date : std::to_string(value);
  }
  return line;
}

}  // namespace progress_testing
