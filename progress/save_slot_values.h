// The save-slot records the battle object keeps as named values: for each
// slot the slot digit followed by a suffix, fourteen values in file order.
#pragma once

#include <string>

class Actor;

// Records registered on the battle object; the save file keeps the first
// three, the fourth is made and never used.
constexpr int kSaveSlotRecordCount = 4;
constexpr int kSaveSlotFieldCount = 14;

struct SaveSlotField {
  const char* suffix;
  bool isText;  // the date; every other field is an int
};

inline constexpr SaveSlotField kSaveSlotFields[kSaveSlotFieldCount] = {
    {"_existence", false}, {"_hor", false},         {"_min", false},
    {"_storyProgress", false}, {"_roundCnt", false}, {"_YearMonthDateTime", true},
    {"_gem", false},       {"_hp", false},          {"_mp", false},
    {"_sp", false},        {"_atk", false},         {"_mgc", false},
    {"_healingCnt", false}, {"_healingPow", false},
};

// What a slot's date holds before anything was saved or loaded (a "/"
// between date and time, unlike a freshly created file's blank).
constexpr const char* kUnsetSlotDate = "0000/00/00/00:00:00";

// The named value of `field` in slot `slot`, for example "1_gem".
std::string SaveSlotValueName(int slot, const SaveSlotField& field);

// Registers every slot value with its starting value: 0, the date text
// kUnsetSlotDate. The battle object calls it once, while it is made.
void RegisterSaveSlotValues(Actor& subGame);
