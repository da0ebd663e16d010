// The archive-aware file layer's tables: the archives open at a time (shared
// by their files, kept open when idle), the files open at a time with their
// handles, the last path that mapped onto an archive, and the lock that
// guards them. Opening a file maps its path onto the outermost archive that
// stands for one of its folders, and falls back to the plain file when there
// is none or the archive lacks the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_stream.h"
#include "platform/file_access.h"

namespace kit {

class ArchiveTables {
 public:
  static constexpr int kMaxArchives = 4096;
  static constexpr int kMaxOpenFiles = 32768;
  static constexpr uint32_t kHandleTag = 0xF0000000u;

  ArchiveTables();
  // Closes every archive; the files must be closed first.
  ~ArchiveTables();
  ArchiveTables(const ArchiveTables&) = delete;
  ArchiveTables& operator=(const ArchiveTables&) = delete;

  // The archive that stands for one of the path's folders below the game's
  // folder, the outermost first: its index (its use raised by one; give it
  // back with ArchiveRelease) and the path inside it, upper-cased. -1 when
  // the path lies under no archive.
  int ResolveArchivePath(const std::string& path, std::string* innerPath);
  // The index of the archive at `archivePath`, opening it when no slot holds
  // it yet, its use raised by one; -1 when it cannot be opened. `hint` is the
  // slot to try first. An archive that is there but cannot be used is named
  // in the kit's log with the reason, once.
  int ArchiveOpenShared(const std::string& archivePath, int hint);
  // 0, or -1 when the slot is empty or not in use.
  int ArchiveRelease(int index);

  // A handle (never 0), or 0 when neither the archive nor the folder has
  // the file, or too many files are open (said in the kit's log).
  uint32_t ArchivedFileOpen(const std::string& path);
  // The operations below return -1 for a handle that names no open file.
  int ArchivedFileClose(uint32_t handle);
  int64_t ArchivedFileTell(uint32_t handle) const;
  int64_t ArchivedFileSize(uint32_t handle) const;
  // In an archive, clamped to the file; a plain file refuses a position
  // outside it (-1).
  int ArchivedFileSeek(uint32_t handle, int64_t offset, int origin);
  // Reads up to size x count bytes; returns the whole items read.
  int64_t ArchivedFileRead(void* buffer, size_t size, size_t count, uint32_t handle);

  // How many candidate archive names the mapping has looked for; the path
  // cache and the names known absent exist to keep this low.
  size_t probes() const { return probes_; }
  // The use count of a slot, -1 when it is empty.
  int UseCount(int index) const;

 private:
  struct ArchiveSlot {
    int useCount = 0;
    std::unique_ptr<Archive> archive;
    std::string path;
  };
  struct ArchivedFile {
    bool inArchive = false;
    std::unique_ptr<FileStream> plain;
    int archive = -1;
    std::unique_ptr<ArchiveStream> stream;
  };
  struct ArchivePathCache {
    std::string archivePath;
    int index = -1;
    size_t prefixLength = 0;  // 0: nothing cached
  };

  // Records live in chunks made as the table fills, so that a record never
  // moves: reads find theirs without the lock while opens add others.
  static constexpr int kFileChunk = 1024;
  using FileChunk = std::array<std::unique_ptr<ArchivedFile>, kFileChunk>;

  std::unique_ptr<ArchivedFile>& Record(int index);
  ArchivedFile* Find(uint32_t handle) const;
  // Closes the archives that no file uses.
  void Sweep();

  mutable std::recursive_mutex lock_;
  std::vector<ArchiveSlot> slots_;  // grows to kMaxArchives
  int liveArchives_ = 0;
  std::array<std::unique_ptr<FileChunk>, kMaxOpenFiles / kFileChunk> fileChunks_;
  int openFiles_ = 0;
  int firstFreeFile_ = 0;  // no record below it is free
  ArchivePathCache cache_;
  // Candidate archive names that did not open, so each folder is probed once
  // a run; forgotten when the extension or the key changes.
  std::set<std::string> absent_;
  std::string absentExtension_;
  std::optional<std::string> absentKey_;
  size_t probes_ = 0;
  std::set<std::string> reportedFailures_;  // archive paths already logged
  std::unique_ptr<FileAccess> plain_;
};

}  // namespace kit
