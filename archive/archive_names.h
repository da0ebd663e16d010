// Names inside an archive: the code page they are held in, the upper-cased
// form they are looked up by, and the name key (length in 4-byte units,
// 16-bit byte sum, padded bytes) that look-ups compare first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

constexpr int kArchiveDefaultCodePage = 932;
constexpr size_t kMaxArchiveNameBytes = 1024;

// The code page of an archive's names from its header: a value the format
// does not list is read as 932.
int ArchiveNameCodePage(uint32_t headerValue);

// Upper-cases a..z and nothing else.
std::string UpperCaseAscii(std::string_view text);

// The UTF-8 text in the code page. Empty when a character has no form there,
// the text is not UTF-8, or this build has no converter for the code page
// (32764, 32766 and 32767 have none).
std::optional<std::string> ConvertToCodePage(std::string_view utf8, int codePage);

// The byte length of a name held in the code page: up to its first zero
// character (two zero bytes in the UTF-16 code pages), at most `size`.
size_t NameByteLength(const uint8_t* bytes, size_t size, int codePage);

struct ArchiveNameKey {
  std::string bytes;  // the name and 1 to 4 zero bytes, `units` x 4 in all
  uint16_t sum = 0;   // 16-bit sum of the name's bytes
  uint16_t units = 0;
};

// The key of a name already upper-cased and in the archive's code page;
// empty for a name longer than kMaxArchiveNameBytes.
std::optional<ArchiveNameKey> ArchiveMakeNameKey(std::string_view name);

}  // namespace kit
