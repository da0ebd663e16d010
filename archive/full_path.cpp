#include "archive/full_path.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace kit {

std::optional<std::string> GameFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  std::string folder(buffer.data());
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string MakeFullPath(std::string_view folder, std::string_view path) {
  std::string joined(path);
  std::replace(joined.begin(), joined.end(), '\\', '/');
  if (joined.empty() || joined[0] != '/') joined = std::string(folder) + "/" + joined;
  // joined starts with "/": the first component is the empty one before it.
  std::vector<std::string_view> parts;
  const std::string_view whole(joined);
  size_t start = 1;
  for (size_t i = 1; i <= whole.size(); ++i) {
    if (i < whole.size() && whole[i] != '/') continue;
    const std::string_view part = whole.substr(start, i - start);
    start = i + 1;
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string full;
  for (const std::string_view part : parts) {
    full += '/';
    full += part;
  }
  return full.empty() ? "/" : full;
}

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (const unsigned char c : utf8) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += c >= 0xF0 ? 2 : 1;       // four-byte sequences need a surrogate pair
  }
  return units;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return upper(static_cast<unsigned char>(x)) == upper(static_cast<unsigned char>(y));
         });
}

}  // namespace kit
