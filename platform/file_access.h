// Read-only access to the game's data tree. Every read of the tree (lists,
// scripts, images, sounds) goes through the file access in force, so packed
// archives can stand in for folders without the callers knowing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class FileStream {
 public:
  virtual ~FileStream() = default;
  // Reads up to `size` bytes; returns the number actually read.
  virtual size_t Read(void* buffer, size_t size) = 0;
  virtual int64_t Tell() const = 0;
  virtual int64_t Size() const = 0;
  // origin: 0 start, 1 current, 2 end. False when the position would leave
  // 0..Size().
  virtual bool Seek(int64_t offset, int origin) = 0;
};

// Reads exactly `size` bytes; false when the stream ends or fails first.
bool ReadFully(FileStream& stream, void* buffer, size_t size);

class FileAccess {
 public:
  virtual ~FileAccess() = default;
  // Null when the file cannot be opened.
  virtual std::unique_ptr<FileStream> Open(const std::string& path) = 0;
  // True for the kit's own accesses (plain and archive-aware), which the
  // archive setting swaps; an access a program installs itself stays.
  virtual bool IsKitDefault() const { return false; }
};

// The plain file system under the current directory (the game's folder).
// "\" is a separator; a path that does not exist as written is matched
// component by component ignoring ASCII case.
std::unique_ptr<FileAccess> MakePlainFileAccess();

// Puts a file access in place; null restores the plain one.
void InstallFileAccess(std::unique_ptr<FileAccess> access);
FileAccess& CurrentFileAccess();
// The access in force, for a loader thread: held, it outlives a swap made
// meanwhile. Taken on the game thread.
std::shared_ptr<FileAccess> SharedFileAccess();

// The path as it exists on disk, after the separator and case rules; empty
// when no such file or folder exists.
std::string ResolvePlainPath(const std::string& path);

// A stream over bytes already read.
std::unique_ptr<FileStream> MakeMemoryFileStream(std::vector<uint8_t> bytes);

// Reads a whole file of the data tree through the file access in force, or
// through `access`.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);
std::optional<std::vector<uint8_t>> ReadWholeFile(FileAccess& access, const std::string& path);

}  // namespace kit
