/*
 * Reads a small save file whole with stdio: it learns the size by seeking to the end, refuses
 * files over the limit, then reads with a further check in case the file has grown.
 */
#include "settings/small_file_reader.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/kit.h"

namespace {

// The size the file claims, or -1 when it cannot be learnt.
long FileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file);
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return -1;
  return size;
}

// Reads to the end, refusing anything beyond `maxBytes`: the file may have
// grown since its size was taken.
std::optional<std::string> ReadAtMost(std::FILE* file, std::uintmax_t maxBytes, long size) {
  std::string bytes(static_cast<size_t>(size), '\0');
  size_t total = std::fread(bytes.data(), 1, bytes.size(), file);
  char extra[256];
  // The loop runs only when the first read filled the claimed size; with a limit of 65536 and a
  // file that grew from 100 to 70000 bytes, 256-byte reads go on until the total passes 65536, and
  // the read is refused.
  while (!std::ferror(file) && total == bytes.size() && total <= maxBytes) {
    const size_t more = std::fread(extra, 1, sizeof extra, file);
    if (more == 0) break;
    bytes.append(extra, more);
    total += more;
  }
  if (std::ferror(file) || total > maxBytes) return std::nullopt;
  // A file that shrank after its size was taken is cut to what was read.
  bytes.resize(total);
  return bytes;
}

}  // namespace

std::optional<std::string> ReadSmallFile(const std::string& path, std::uintmax_t maxBytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  const long size = FileSize(file);
  std::optional<std::string> bytes;
  if (size < 0) {
    PrintDebugText("%sの大きさが分かりません\n", path.c_str());
  } else if (static_cast<std::uintmax_t>(size) > maxBytes) {
    PrintDebugText("%sが大きすぎます\n", path.c_str());
  } else {
    bytes = ReadAtMost(file, maxBytes, size);
    if (!bytes) PrintDebugText("%sが読めませんでした\n", path.c_str());
  }
  std::fclose(file);
  return bytes;
}

bool IsFileMissing(const std::string& path) {
  std::error_code status;
  // symlink_status looks at a link itself, so a link whose target is gone still counts as present.
  return std::filesystem::symlink_status(path, status).type() ==
         std::filesystem::file_type::not_found;
}
