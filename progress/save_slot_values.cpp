/*
 * Moves a slot's fourteen values between a SaveSlotRecord and the battle object's named values,
 * with record field f matching entry f of kSaveSlotFields.
 */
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

// Uses the plain lookups, unlike the writer's kMayBeAbsent, so the values are expected to be
// registered; the date's entry in numbers stays 0.
SaveSlotRecord GetSaveSlot(const Actor& subGame, int slot) {
  SaveSlotRecord record;
  for (int f = 0; f < kSaveSlotFieldCount; ++f) {
    const std::string name = SaveSlotValueName(slot, kSaveSlotFields[f]);
    if (kSaveSlotFields[f].isText) {
      record.date = subGame.GetString(name);
    } else {
      record.numbers[f] = subGame.GetInt(name);
    }
  }
  return record;
}

// Every field is written, so a record from the reader replaces the whole slot.
void SetSaveSlot(Actor& subGame, int slot, const SaveSlotRecord& record) {
  for (int f = 0; f < kSaveSlotFieldCount; ++f) {
    const std::string name = SaveSlotValueName(slot, kSaveSlotFields[f]);
    if (kSaveSlotFields[f].isText) {
      subGame.SetString(name, record.date);
    } else {
      subGame.SetInt(name, record.numbers[f]);
    }
  }
}
