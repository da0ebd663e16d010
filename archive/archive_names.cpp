/*
 * Maps the code-page value in an archive's header to one the format lists, converts UTF-8 names
 * into that code page through iconv, measures names held in it up to their zero terminator, and
 * builds the name key with its 4-byte unit count, 16-bit byte sum and zero padding.
 * ArchiveMakeNameKey does not upper-case or convert, so a caller runs UpperCaseAscii and
 * ConvertToCodePage on the name first.
 */
#include "archive/archive_names.h"

#include <iconv.h>

#include <algorithm>

namespace kit {
namespace {

// Only these code pages have an iconv name; 65001 is handled before this is asked, and 32764,
// 32766 and 32767 get null, so they cannot be converted.
const char* IconvName(int codePage) {
  switch (codePage) {
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 1252: return "CP1252";
    default: return nullptr;
  }
}

bool IsUtf16(int codePage) { return codePage == 1200 || codePage == 1201; }

}  // namespace

// Listed values pass through unchanged, including those with no converter; any other value, 0
// among them, falls back to 932.
int ArchiveNameCodePage(uint32_t headerValue) {
  switch (headerValue) {
    case 932: case 936: case 949: case 950: case 1200: case 1201: case 1252:
    case 32764: case 32766: case 32767: case 65001:
      return static_cast<int>(headerValue);
    default:
      return kArchiveDefaultCodePage;
  }
}

std::string UpperCaseAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::optional<std::string> ConvertToCodePage(std::string_view utf8, int codePage) {
  if (codePage == 65001) return std::string(utf8);
  const char* name = IconvName(codePage);
  if (name == nullptr) return std::nullopt;
  // The byte code pages keep ASCII as it is, and the game's paths are ASCII.
  const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii && !IsUtf16(codePage)) return std::string(utf8);
  iconv_t converter = iconv_open(name, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Four bytes out for every byte in is more than any of these code pages needs.
  std::string out(utf8.size() * 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* to = out.data();
  size_t outLeft = out.size();
  // One call converts the whole text; an invalid or unconvertible sequence makes it return -1, and
  // input left over means the buffer filled, so either case gives an empty result.
  const size_t done = iconv(converter, &in, &inLeft, &to, &outLeft);
  iconv_close(converter);
  if (done == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

size_t NameByteLength(const uint8_t* bytes, size_t size, int codePage) {
  if (IsUtf16(codePage)) {
    size_t length = 0;
    while (length + 1 < size && (bytes[length] != 0 || bytes[length + 1] != 0)) length += 2;
    return length + 1 < size ? length : size;
  }
  size_t length = 0;
  while (length < size && bytes[length] != 0) ++length;
  return length;
}

std::optional<ArchiveNameKey> ArchiveMakeNameKey(std::string_view name) {
  if (name.size() > kMaxArchiveNameBytes) return std::nullopt;
  ArchiveNameKey key;
  // A 5-byte name gives 5/4+1 = 2 units, which is 8 bytes with 3 zeros; a 4-byte name also gives 2
  // units, so at least one zero byte always follows the name. The sum wraps modulo 65536.
  key.units = static_cast<uint16_t>(name.size() / 4 + 1);
  key.bytes.assign(name);
  key.bytes.resize(size_t{key.units} * 4, '\0');
  for (unsigned char c : name) key.sum = static_cast<uint16_t>(key.sum + c);
  return key;
}

}  // namespace kit
