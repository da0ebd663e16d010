#include "settings/save_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/kit.h"

namespace {

bool WriteAll(int file, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(file, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// The temporary file is made new by this call: a link at its name is never
// written through, and anything else there makes the open fail.
bool WriteTemporary(const std::string& temporary, std::string_view text) {
  const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
  if (file < 0) return false;
  // The text must be on the disk, not only in the system's cache, before the
  // rename lets it replace the old file; a full disk may only show here.
  const bool synced = WriteAll(file, text) && fsync(file) == 0;
  const bool closed = close(file) == 0;
  if (synced && closed) return true;
  unlink(temporary.c_str());
  return false;
}

// Whether the file at `path` holds exactly `text`, read no further than one
// byte past its length; a file that cannot be read does not.
bool FileHolds(const std::string& path, std::string_view text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::string kept(text.size() + 1, '\0');
  file.read(kept.data(), static_cast<std::streamsize>(kept.size()));
  return static_cast<size_t>(file.gcount()) == text.size() && kept.compare(0, text.size(), text) == 0;
}

}  // namespace

void RemoveStaleSaveTemporary(const std::string& path) {
  // unlink takes away a file or a link (never what the link points at) and
  // leaves a folder alone.
  unlink((path + ".tmp").c_str());
}

bool WriteSaveFileWhole(const std::string& path, std::string_view text) {
  // A file that already holds these bytes is left as it is: the screens save
  // on closing whether or not anything changed, and a synced write is a
  // stall a player can see.
  if (FileHolds(path, text)) return true;

  // Without its folder every setting would be lost without a word; a failure
  // here shows as the failed open below.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);

  const std::string temporary = path + ".tmp";
  RemoveStaleSaveTemporary(path);
  bool saved = false;
  if (WriteTemporary(temporary, text)) {
    saved = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!saved) unlink(temporary.c_str());
  }
  if (!saved) PrintDebugText("%sが書き込めませんでした\n", path.c_str());
  return saved;
}
