#include "archive/full_path.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace kit {

std::optional<std::string> GameFolder() {
  // Asked on every open: most folders fit the stack, a deeper one is read
  // into the heap.
  char onStack[1024];
  const char* got = getcwd(onStack, sizeof onStack);
  std::vector<char> buffer;
  while (got == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::nullopt;
    buffer.resize(buffer.empty() ? 4096 : buffer.size() * 2);
    got = getcwd(buffer.data(), buffer.size());
  }
  std::string folder(got);
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

namespace {

// True when the text has a "\" or a "." or ".." component, which joining
// must resolve.
bool NeedsResolving(std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == '\\') return true;
    if (i < text.size() && text[i] != '/') continue;
    const std::string_view part = text.substr(start, i - start);
    if (part == "." || part == "..") return true;
    start = i + 1;
  }
  return false;
}

}  // namespace

std::string MakeFullPath(std::string_view folder, std::string_view path) {
  // Most paths are relative and plain: joined without taking them apart.
  if (!path.empty() && path[0] != '/' && !NeedsResolving(path) && !NeedsResolving(folder) &&
      (folder.empty() || (folder[0] == '/' && folder.back() != '/'))) {
    std::string full;
    full.reserve(folder.size() + 1 + path.size());
    full.append(folder).append("/").append(path);
    return full;
  }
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
