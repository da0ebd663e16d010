// The save-slot records the battle object keeps as named values: for each
// slot the slot digit followed by a suffix, fourteen values in file order.
#pragma once

#include <climits>
#include <string>

#include "progress/upgrade_levels.h"

class Actor;

// Records registered on the battle object; the save file keeps the first
// three, the fourth is made and never used.
constexpr int kSaveSlotRecordCount = 4;
constexpr int kSaveSlotFieldCount = 14;

// The chapters of the story, as the save screen counts them; a story
// progress of 0 stands before the first.
constexpr int kStoryChapters = 11;
// A story may count one past them: 12 opens every row of the rematch list,
// a save keeps it and the save screen shows it as "12/11".
constexpr int kHighestStoryProgress = kStoryChapters + 1;

struct SaveSlotField {
  const char* suffix;
  bool isText;  // the date; every other field is an int
  // What a loaded number may be; anything else a game could not have saved.
  int least = INT_MIN;
  int most = INT_MAX;
};

inline constexpr SaveSlotField kSaveSlotFields[kSaveSlotFieldCount] = {
    {"_existence", false},
    {"_hor", false, 0},
    {"_min", false, 0},
    {"_storyProgress", false, 0, kHighestStoryProgress},
    {"_roundCnt", false, 0},
    {"_YearMonthDateTime", true},
    {"_gem", false, 0},
    {"_hp", false, 0, kUpgradeLevels},
    {"_mp", false, 0, kUpgradeLevels},
    {"_sp", false, 0, kUpgradeLevels},
    {"_atk", false, 0, kUpgradeLevels},
    {"_mgc", false, 0, kUpgradeLevels},
    {"_healingCnt", false, 0, kHealingUpgradeLevels},
    {"_healingPow", false, 0, kHealingUpgradeLevels},
};

// What a slot's date holds before anything was saved or loaded (a "/"
// between date and time, unlike a freshly created file's blank).
constexpr const char* kUnsetSlotDate = "0000/00/00/00:00:00";

// One slot's fourteen values, by field index; the date's number is unused.
struct SaveSlotRecord {
  int numbers[kSaveSlotFieldCount] = {};
  std::string date;
};

// The named value of `field` in slot `slot`, for example "1_gem".
std::string SaveSlotValueName(int slot, const SaveSlotField& field);

// Registers every slot value with its starting value: 0, the date text
// kUnsetSlotDate. The battle object calls it once, while it is made.
void RegisterSaveSlotValues(Actor& subGame);

SaveSlotRecord GetSaveSlot(const Actor& subGame, int slot);
void SetSaveSlot(Actor& subGame, int slot, const SaveSlotRecord& record);
