// The save file "save/a": the three save slots between runs, kept as the
// battle object's named values (progress/save_slot_values.h) while the game
// runs. A comment line, one line of fourteen comma-separated fields per
// slot, then "end", all stored scrambled (progress/save_scramble.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Actor;

// Relative to the game's folder, like the settings files.
constexpr const char* kSaveFilePath = "save/a";
constexpr int kSaveFileSlotCount = 3;

// A save keeps at most this many bytes of its date text (a clock's text is
// 19), so that every line the writer makes fits the reader's line limit.
constexpr size_t kSaveDateMaxBytes = 32;
// The longest slot line the writer can make: thirteen numbers as long as
// "-2147483648", thirteen commas and the longest date.
constexpr size_t kSaveLineMaxLength = 13 * 11 + 13 + kSaveDateMaxBytes;
// Three slot lines take a few hundred bytes; anything far larger is not a
// save file.
constexpr std::uintmax_t kSaveFileMaxBytes = 64 * 1024;

// Copies the three slots of "save/a" into `subGame`'s slot values, numbers
// a game cannot have saved brought into range with a message. Returns 0, or
// -1 with every value unchanged when there is no file (silently) or when the
// file is refused: damaged, too large or unreadable, which the debug text
// says, and then moved aside so that no save writes over it
// (KeepRefusedSaveFile).
int ReadSaveFile(Actor& subGame);
// The same for the file's bytes, still scrambled, already in memory (a
// refusal only says so).
int ReadSaveBytes(std::string_view scrambled, Actor& subGame);

// The bytes WriteSaveFile stores for `subGame`'s three slots, scrambled.
std::string SaveFileBytes(const Actor& subGame);

// Hands over `subGame`'s three slots to replace "save/a" whole, making
// "save/" when missing (files/save_file_writer.h): the ticket of the
// write. On failure the old file stays and the debug text says so.
int WriteSaveFile(const Actor& subGame);

// Has a file of three empty slots made when nothing is at "save/a" (and
// "save/" when missing); a file that is there is left as it is, readable or
// not. A failure says so on the debug text.
void EnsureSaveFile();

// The local date and time, "%Y/%m/%d/%H:%M:%S", as a save stores it.
std::string NowDateTimeText();
