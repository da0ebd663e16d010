#include "settings/save_file_writer.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/kit.h"

namespace {

bool WriteTemporary(const std::string& temporary, std::string_view text) {
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The text must be on the disk, not only in the system's cache, before the
  // rename lets it replace the old file; a full disk may only show here.
  const bool synced = written && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  return synced && closed;
}

}  // namespace

bool WriteSaveFileWhole(const std::string& path, std::string_view text) {
  // Without its folder every setting would be lost without a word; a failure
  // here shows as the failed open below.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);

  const std::string temporary = path + ".tmp";
  bool saved = false;
  if (WriteTemporary(temporary, text)) {
    saved = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!saved) std::remove(temporary.c_str());
  } else {
    // Only a file this call made may be removed: what blocks the name may be
    // something else entirely.
    std::error_code status;
    if (std::filesystem::is_regular_file(temporary, status)) std::remove(temporary.c_str());
  }
  if (!saved) PrintDebugText("%sが書き込めませんでした\n", path.c_str());
  return saved;
}
