#include <string>
#include <string_view>

#include "files/save_file_writer.h"
#include "framework/actor.h"
#include "framework/fixed_text.h"
#include "progress/save_file.h"
#include "progress/save_scramble.h"
#include "progress/save_slot_values.h"

namespace {

// "//14", a full-width colon in Shift-JIS, the field names: a comment the
// reader skips, there for whoever unscrambles the file by hand.
constexpr std::string_view kCommentLine =
    "//14\x81\x46"
    "existence,hor,min,storyProgress,roundCnt,YMDT,gem,hp,mp,sp,atk,mgc,healingcnt,healingpow\n";
constexpr std::string_view kEmptySlotLine = "0,0,0,0,0,0000/00/00 00:00:00,0,0,0,0,0,0,0,0\n";
constexpr std::string_view kEndLine = "end\n";

// The date as a field that reads back as it was written: it ends before any
// byte that would end the field or the line, and is cut to the date limit;
// an empty field would merge with the next, so it is written as an absent
// text reads.
std::string DateField(const std::string& date) {
  std::string_view text(date);
  text = text.substr(0, text.find_first_of(std::string_view(",\n\0", 3)));
  text = text.substr(0, Utf8PrefixLength(text, kSaveDateMaxBytes));
  return text.empty() ? std::string("none") : std::string(text);
}

// A value the actor lacks is written as it reads absent, and read back so.
std::string SlotLine(const Actor& subGame, int slot) {
  constexpr Lookup kAbsent = Lookup::kMayBeAbsent;
  std::string line;
  for (const SaveSlotField& field : kSaveSlotFields) {
    if (!line.empty()) line += ',';
    const std::string name = SaveSlotValueName(slot, field);
    line += field.isText ? DateField(subGame.GetString(name, kAbsent))
                         : std::to_string(subGame.GetInt(name, kAbsent));
  }
  return line + '\n';
}

}  // namespace

std::string SaveFileBytes(const Actor& subGame) {
  std::string text(kCommentLine);
  for (int slot = 0; slot < kSaveFileSlotCount; ++slot) text += SlotLine(subGame, slot);
  text += kEndLine;
  ScrambleSaveText(text);
  return text;
}

int WriteSaveFile(const Actor& subGame) {
  return WriteSaveFileWhole(kSaveFilePath, SaveFileBytes(subGame));
}

void EnsureSaveFile() {
  std::string text(kCommentLine);
  for (int slot = 0; slot < kSaveFileSlotCount; ++slot) text += kEmptySlotLine;
  text += kEndLine;
  ScrambleSaveText(text);
  CreateSaveFileWhole(kSaveFilePath, text);
}
