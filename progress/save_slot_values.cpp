#include "progress/save_slot_values.h"

#include "framework/actor.h"

std::string SaveSlotValueName(int slot, const SaveSlotField& field) {
  return std::to_string(slot) + field.suffix;
}

void RegisterSaveSlotValues(Actor& subGame) {
  for (int slot = 0; slot < kSaveSlotRecordCount; ++slot) {
    for (const SaveSlotField& field : kSaveSlotFields) {
      const std::string name = SaveSlotValueName(slot, field);
      if (field.isText) {
        subGame.AddString(name, kUnsetSlotDate);
      } else {
        subGame.AddInt(name, 0);
      }
    }
  }
}
