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

}  // namespace kit
