#include "settings/config_file.h"

#include <string_view>

#include "files/save_file_writer.h"
#include "files/small_file_reader.h"
#include "framework/number_text.h"

namespace {

// This file format's two hash constants. Every saved settings file depends
// on them: changing either makes every existing file read as damaged.
constexpr uint32_t kHashMultiplier = 0x9E3779B1u;  // M
constexpr uint32_t kHashAddend = 0x7F4A7C15u;      // A

constexpr std::string_view kHashPrefix = "HASH=";

// A few lines of numbers; anything far larger is not a settings file.
constexpr std::uintmax_t kSettingsFileMaxBytes = 64 * 1024;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What follows "HASH=": digits only, at most 2^32 - 1. No sign, no blanks,
// no empty value.
std::optional<uint32_t> ParseHash(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

uint32_t HashValues(const int* values, size_t count) {
  uint32_t hash = 0;
  for (size_t i = 0; i < count; ++i) {
    hash = (hash * kHashMultiplier) ^ (static_cast<uint32_t>(values[i]) + kHashAddend);
  }
  return hash;
}

std::optional<std::vector<int>> ParseHashedValues(std::string_view text, size_t count) {
  std::vector<int> values;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Files edited on another system may end their lines with CR LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (line.substr(0, kHashPrefix.size()) == kHashPrefix) {
      const std::optional<uint32_t> stored = ParseHash(line.substr(kHashPrefix.size()));
      if (!stored || values.size() != count || *stored != HashValues(values.data(), count)) {
        return std::nullopt;
      }
      return values;
    }
    const std::optional<int> value = ReadCheckedIntPrefix(line);
    if (!value || values.size() == count) return std::nullopt;
    values.push_back(*value);
  }
  return std::nullopt;  // no hash line
}

std::optional<std::vector<int>> ReadHashedValues(const char* path, size_t count) {
  const std::optional<std::string> text = ReadSmallFile(path, kSettingsFileMaxBytes).bytes;
  if (!text) return std::nullopt;
  return ParseHashedValues(*text, count);
}

std::string FormatHashedValues(const int* values, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += std::to_string(values[i]) + "\n";
  text += std::string(kHashPrefix) + std::to_string(HashValues(values, count)) + "\n";
  return text;
}

float VolumeOfStep(int step) { return static_cast<float>(step) * 0.1f; }

int StepOfVolume(float volume) { return SaturatingInt(volume * 10.0f); }

std::optional<Volumes> ReadConfigFile() {
  const std::optional<std::vector<int>> values = ReadHashedValues(kConfigFilePath, 3);
  if (!values) return std::nullopt;
  Volumes volumes;
  for (int i = 0; i < 3; ++i) volumes[i] = VolumeOfStep((*values)[i]);
  return volumes;
}

void WriteConfigFile(const Volumes& volumes) {
  int values[3];
  for (int i = 0; i < 3; ++i) {
    values[i] = StepOfVolume(volumes[i]);
  }
  WriteSaveFileWhole(kConfigFilePath, FormatHashedValues(values, 3));
}
