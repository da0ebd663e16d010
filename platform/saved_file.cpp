#include "platform/saved_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/kit.h"

namespace kit {
namespace {

// Where a write puts its temporary file: the first name that can be cleared.
constexpr const char* kTemporarySuffixes[] = {".tmp", ".tmp2"};

bool WriteAll(int file, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Takes away a file or a link (never what the link points at), or a folder
// when it is empty: a folder with something in it is not ours to remove.
void Clear(const std::string& name) {
  if (unlink(name.c_str()) != 0 && (errno == EISDIR || errno == EPERM)) rmdir(name.c_str());
}

// A new temporary file beside `path`, open for writing, and its name; -1
// when neither name can be cleared and made. A link at the name is never
// written through, and anything else left there makes the open fail.
int MakeTemporary(const std::string& path, std::string* name) {
  for (const char* suffix : kTemporarySuffixes) {
    *name = path + suffix;
    Clear(*name);
    const int file = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    if (file >= 0) return file;
  }
  return -1;
}

bool WriteTemporary(const std::string& path, std::string_view bytes, std::string* name) {
  const int file = MakeTemporary(path, name);
  if (file < 0) return false;
  // The bytes must be on the disk, not only in the system's cache, before the
  // rename lets them replace the old file; a full disk may only show here.
  const bool synced = WriteAll(file, bytes) && fsync(file) == 0;
  const bool closed = close(file) == 0;
  if (synced && closed) return true;
  unlink(name->c_str());
  return false;
}

// Makes a rename in the folder of `path` survive a power cut. The file is in
// place whatever this says, so a failure here is not a failed write.
void SyncFolder(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return;
  fsync(handle);
  close(handle);
}

bool NothingAt(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// Whether the file at `path` holds exactly `bytes`.
bool FileHolds(const std::string& path, std::string_view bytes) {
  std::string held(bytes.size(), '\0');
  const int size = static_cast<int>(held.size());
  return ReadFileUpTo(path, held.data(), size) == size && held == bytes;
}

}  // namespace

bool ReplaceFileWhole(const std::string& path, std::string_view bytes, bool onlyIfMissing) {
  if (onlyIfMissing && !NothingAt(path)) return true;
  // The screens save on closing whether or not anything changed, and a
  // synced write costs the disk more than this read.
  if (!onlyIfMissing && FileHolds(path, bytes)) return true;

  // Without its folder every save would be lost without a word; a failure
  // here shows as the failed open below.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);

  std::string temporary;
  if (!WriteTemporary(path, bytes, &temporary)) return false;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(path);
  return true;
}

bool MoveFileAside(const std::string& path, const std::string& keptPath) {
  if (std::rename(path.c_str(), keptPath.c_str()) != 0) return errno == ENOENT;
  SyncFolder(path);
  return true;
}

void RemoveWriteTemporaries(const std::string& path) {
  for (const char* suffix : kTemporarySuffixes) Clear(path + suffix);
}

int ReadFileUpTo(const std::string& path, char* buffer, int size) {
  // Not blocking, so that a pipe at the name cannot hold the caller.
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return errno == ENOENT || errno == ENOTDIR ? kFileMissing : kFileUnreadable;
  struct stat status {};
  int result = kFileUnreadable;
  if (fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
    // One byte past the buffer tells a file that does not fit; the size the
    // file claims is not trusted, as it may grow meanwhile.
    int total = 0;
    char past = 0;
    for (;;) {
      char* into = total < size ? buffer + total : &past;
      const size_t room = total < size ? static_cast<size_t>(size - total) : 1;
      const ssize_t got = read(file, into, room);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      if (got == 0) {
        result = total;
        break;
      }
      if (total == size) {
        result = kFileTooLarge;
        break;
      }
      total += static_cast<int>(got);
    }
  }
  close(file);
  return result;
}

}  // namespace kit
