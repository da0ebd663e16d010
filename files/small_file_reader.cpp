/*
 * Reads a save file whole into a buffer of the caller's limit, capped at INT_MAX for the platform
 * reader's int size, then trims it to the bytes read; a missing file gives no bytes silently, any
 * other failure is refused and said.
 */
#include "files/small_file_reader.h"

#include <algorithm>
#include <climits>

#include "platform/kit.h"

SmallFile ReadSmallFile(const std::string& path, std::uintmax_t maxBytes) {
  std::string bytes(static_cast<size_t>(std::min<std::uintmax_t>(maxBytes, INT_MAX)), '\0');
  const int length = ReadFileWhole(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  SmallFile file;
  if (length >= 0) {
    bytes.resize(static_cast<size_t>(length));
    file.bytes = std::move(bytes);
  } else if (length != kFileMissing) {
    file.refused = true;
    if (length == kFileTooLarge) {
      PrintDebugText("%sが大きすぎます\n", path.c_str());
    } else {
      PrintDebugText("%sが読めませんでした\n", path.c_str());
    }
  }
  return file;
}

bool CanReadSmallFile(const std::string& path) {
  const int length = ReadFileWhole(path.c_str(), nullptr, 0);
  // A file over the size limit still counts as there.
  return length >= 0 || length == kFileTooLarge;
}
