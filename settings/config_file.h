// The settings files under "save/": whole numbers one a line, closed by a
// "HASH=" line that guards them against damage and casual editing. The
// volumes ("save/config.txt") are read and written by Game::LoadConfig and
// Game::SaveConfig; the button map ("save/CC.txt") uses the same format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* kConfigFilePath = "save/config.txt";
// The float settings the file holds, in file order.
constexpr const char* kVolumeSettings[3] = {"MasterVolume", "BGMVolume", "SEVolume"};

// The volumes of kVolumeSettings, in that order.
using Volumes = std::array<float, 3>;

// The integrity hash of a settings file: h = (h * M) xor (value + A) over the
// values in file order, in unsigned 32-bit arithmetic, each value taken as
// its two's-complement bit pattern.
uint32_t HashValues(const int* values, size_t count);

// The values of a settings file's text, when it holds exactly `count`
// numbers followed by a hash line that matches them; nothing otherwise (a
// missing, malformed or wrong hash, a line that is not a number, a number
// beyond the int range, too few or too many values).
std::optional<std::vector<int>> ParseHashedValues(std::string_view text, size_t count);

// The same for the file at `path`; nothing also when there is no file.
std::optional<std::vector<int>> ReadHashedValues(const char* path, size_t count);

// The file text for `values`: one decimal number a line, then the hash line.
std::string FormatHashedValues(const int* values, size_t count);

// A volume and the step the file keeps for it: a tenth of the step, and the
// integer part of volume x 10, in float, held to the int range so any loaded
// value can be written back.
float VolumeOfStep(int step);
int StepOfVolume(float volume);

// The volumes "save/config.txt" keeps, when it is a good file. The file holds
// them in tenths.
std::optional<Volumes> ReadConfigFile();
// Replaces "save/config.txt" whole with `volumes` or, saying so on the debug
// text, not at all.
void WriteConfigFile(const Volumes& volumes);
