/*
 * Lets file calls be served from archives. A path below the game's folder is matched against
 * archives named after each of its folders, and opened archives are shared through counted slots.
 * ResolveArchivePath finds the archive and the inner path, ArchiveOpenShared opens or reuses a
 * slot, and ArchivedFileOpen wraps either an ArchiveStream or a plain file in a record whose
 * handle is its index tagged with kHandleTag. Closing a file lowers its slot's count, and unused
 * slots are freed only by Sweep, which runs when the table is full. The calls that change the
 * tables hold a recursive lock, because they call one another while holding it.
 */
#include "archive/archive_tables.h"

#include <cerrno>
#include <new>

#include "archive/full_path.h"
#include "platform/kit_log.h"
#include "platform/kit_settings.h"
#include "platform/path_text.h"

namespace kit {
namespace {

constexpr char kTooManyFiles[] = "同時に開けるファイルの数が限界を超えました\n";
constexpr char kNoRecordMemory[] = "ファイルの情報を格納するメモリの確保に失敗しました\n";
// Path limits of the format, in UTF-16 units with the terminating zero.
constexpr size_t kMaxFullPath = 1536;
constexpr size_t kMaxArchivePath = 520;
constexpr const char* kBuiltInExtension = "DXA";

}  // namespace

ArchiveTables::ArchiveTables() : plain_(MakePlainFileAccess()) {}

ArchiveTables::~ArchiveTables() = default;

// Returns a slot index with one use counted for the caller, or -1. The cache of the last archive
// found lets later paths under the same folder skip probing.
int ArchiveTables::ResolveArchivePath(const std::string& path, std::string* innerPath) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  const std::optional<std::string> folder = GameFolder();
  if (!folder) return -1;
  const std::string full = MakeFullPath(*folder, path);
  // Only folders below the game's own are candidates: no archive beside an
  // ancestor of the game's folder can capture its reads.
  if (Utf16Length(full) >= kMaxFullPath || full.size() <= folder->size() + 1 ||
      full.compare(0, folder->size(), *folder) != 0 || full[folder->size()] != '/') {
    return -1;
  }

  int index = -1;
  size_t innerStart = 0;
  const size_t prefix = cache_.prefixLength;
  // The cached archive applies when the path starts with its folder, compared up to prefixLength
  // ignoring ASCII case, followed by '/'. For example, a cached folder /g/data of length 7 matches
  // /g/data/a.png and gives the inner path A.PNG.
  if (prefix > folder->size() + 1 && full.size() > prefix && full[prefix] == '/' &&
      EqualIgnoringAsciiCase(std::string_view(full).substr(0, prefix),
                             std::string_view(cache_.archivePath).substr(0, prefix))) {
    index = ArchiveOpenShared(cache_.archivePath, cache_.index);
    if (index < 0) return -1;
    innerStart = prefix + 1;
  } else {
    const StartupSettings& settings = CurrentStartupSettings();
    const std::string& extension = settings.archiveExtension;
    // The set of names known to have no archive holds only for the extension and key it was built
    // with, so a change to either empties it.
    if (extension != absentExtension_ || settings.archiveKey != absentKey_) {
      absent_.clear();
      absentExtension_ = extension;
      absentKey_ = settings.archiveKey;
    }
    // The file's own name (after the last "/") is never tried as an archive.
    std::string candidate;
    size_t start = folder->size() + 1;
    // Folders are tried from the game's own downward, shortest first, so the outermost archive
    // wins; under /g, the path /g/a/b/c.txt tries /g/a and then /g/a/b, each with the extension
    // appended.
    for (size_t end = full.find('/', start); end != std::string::npos;
         start = end + 1, end = full.find('/', start)) {
      // An empty folder name, as in //, ends the search with no archive.
      if (end == start) return -1;
      candidate.assign(full, 0, end);
      candidate += '.';
      candidate += extension.empty() ? kBuiltInExtension : extension.c_str();
      if (absent_.count(candidate) != 0) continue;
      // Counts only real open attempts; names skipped as known to be absent are not counted.
      ++probes_;
      index = ArchiveOpenShared(candidate, -1);
      if (index >= 0) {
        cache_ = {std::move(candidate), index, end};
        innerStart = end + 1;
        break;
      }
      // A full table is no answer about the name.
      if (liveArchives_ < kMaxArchives) absent_.insert(std::move(candidate));
    }
    if (index < 0) return -1;
  }
  if (innerPath != nullptr) *innerPath = UpperCaseAscii(std::string_view(full).substr(innerStart));
  return index;
}

int ArchiveTables::ArchiveOpenShared(const std::string& archivePath, int hint) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  // The hint is taken only when its slot still holds an archive of exactly this path, compared
  // with case, unlike the scan below.
  if (hint >= 0 && hint < static_cast<int>(slots_.size()) && slots_[hint].archive &&
      slots_[hint].path == archivePath) {
    ++slots_[hint].useCount;
    return hint;
  }
  int lastEmptyPassed = -1;
  // The scan stops once every live archive has been seen, and it remembers the last empty slot it
  // passed so that slot can be reused.
  for (int i = 0, live = 0; i < static_cast<int>(slots_.size()) && live < liveArchives_; ++i) {
    if (!slots_[i].archive) {
      lastEmptyPassed = i;
      continue;
    }
    ++live;
    if (EqualIgnoringAsciiCase(slots_[i].path, archivePath)) {
      ++slots_[i].useCount;
      return i;
    }
  }
  // A longer path would not fit a slot; it is refused rather than cut.
  if (Utf16Length(archivePath) >= kMaxArchivePath) return -1;
  if (liveArchives_ == kMaxArchives) {
    Sweep();
    if (liveArchives_ == kMaxArchives) return -1;
    // Sweep may have freed slots before the remembered one, so the search for a free slot starts
    // again from zero.
    lastEmptyPassed = -1;
  }
  std::string failure;
  std::unique_ptr<Archive> archive =
      Archive::OpenFile(archivePath, CurrentStartupSettings().archiveKey, &failure);
  if (!archive) {
    // Loose files stand in for it; whoever packed it needs to know why.
    if (!failure.empty() && reportedFailures_.insert(archivePath).second) {
      AddLogText(("archive " + archivePath + ": " + failure + "; reading loose files instead\n")
                     .c_str());
    }
    return -1;
  }
  int slot = lastEmptyPassed;
  if (slot < 0) {
    slot = 0;
    while (slot < static_cast<int>(slots_.size()) && slots_[slot].archive) ++slot;
    if (slot == static_cast<int>(slots_.size())) slots_.emplace_back();
  }
  // The new slot starts with one use, which is the caller's.
  slots_[slot] = {1, std::move(archive), archivePath};
  ++liveArchives_;
  return slot;
}

// The count never goes below zero; an archive at zero stays open until Sweep frees it.
int ArchiveTables::ArchiveRelease(int index) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (index < 0 || index >= static_cast<int>(slots_.size()) || !slots_[index].archive ||
      slots_[index].useCount <= 0) {
    return -1;
  }
  --slots_[index].useCount;
  return 0;
}

int ArchiveTables::UseCount(int index) const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (index < 0 || index >= static_cast<int>(slots_.size()) || !slots_[index].archive) {
    return -1;
  }
  return slots_[index].useCount;
}

void ArchiveTables::Sweep() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  for (ArchiveSlot& slot : slots_) {
    if (slot.archive && slot.useCount < 1) {
      slot = ArchiveSlot{};
      --liveArchives_;
    }
  }
}

// Returns 0 on every failure.
uint32_t ArchiveTables::ArchivedFileOpen(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (openFiles_ >= kMaxOpenFiles) {
    AddLogText(kTooManyFiles);
    return 0;
  }
  // The search starts at the lowest index that may be free, and Record makes chunks as it goes.
  int index = firstFreeFile_;
  while (Record(index)) ++index;
  std::unique_ptr<ArchivedFile> record(new (std::nothrow) ArchivedFile);
  if (!record) {
    AddLogText(kNoRecordMemory);
    return 0;
  }
  std::string inner;
  const int archive = ResolveArchivePath(path, &inner);
  // When the archive does not have the file, the use taken by ResolveArchivePath is given back and
  // the file is looked for loose on disk.
  if (archive >= 0) {
    record->stream = ArchiveStream::Open(*slots_[archive].archive, inner);
    if (record->stream) {
      record->inArchive = true;
      record->archive = archive;
    } else {
      ArchiveRelease(archive);
    }
  }
  if (!record->inArchive) {
    // errno is cleared first, so a value left by an earlier call is not taken for this open's
    // failure.
    errno = 0;
    record->plain = plain_->Open(path);
    if (!record->plain) {
      // The system's own limit on open files is reported like the table's.
      if (errno == EMFILE || errno == ENFILE) AddLogText(kTooManyFiles);
      return 0;
    }
  }
  Record(index) = std::move(record);
  ++openFiles_;
  // The next search starts past this record; Close moves the mark back down when a lower record is
  // freed.
  firstFreeFile_ = index + 1;
  return kHandleTag | static_cast<uint32_t>(index);
}

// Chunks of records are made on first use, so the table takes memory only up to the highest index
// reached.
std::unique_ptr<ArchiveTables::ArchivedFile>& ArchiveTables::Record(int index) {
  std::unique_ptr<FileChunk>& chunk = fileChunks_[index / kFileChunk];
  if (!chunk) chunk = std::make_unique<FileChunk>();
  return (*chunk)[index % kFileChunk];
}

// Find makes nothing, so a handle whose index falls in a chunk that was never made gives null.
ArchiveTables::ArchivedFile* ArchiveTables::Find(uint32_t handle) const {
  if ((handle & kHandleTag) != kHandleTag) return nullptr;
  const uint32_t index = handle & ~kHandleTag;
  if (index >= static_cast<uint32_t>(kMaxOpenFiles)) return nullptr;
  const FileChunk* chunk = fileChunks_[index / kFileChunk].get();
  return chunk != nullptr ? (*chunk)[index % kFileChunk].get() : nullptr;
}

int ArchiveTables::ArchivedFileClose(uint32_t handle) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  ArchivedFile* record = Find(handle);
  if (record == nullptr) return -1;
  if (record->inArchive) ArchiveRelease(record->archive);
  const int index = static_cast<int>(handle & ~kHandleTag);
  Record(index).reset();
  --openFiles_;
  // Keeping firstFreeFile_ at or below the lowest free index lets Open find that index without
  // scanning from zero.
  if (index < firstFreeFile_) firstFreeFile_ = index;
  return 0;
}

int64_t ArchiveTables::ArchivedFileTell(uint32_t handle) const {
  const ArchivedFile* record = Find(handle);
  if (record == nullptr) return -1;
  return record->inArchive ? record->stream->Tell() : record->plain->Tell();
}

int64_t ArchiveTables::ArchivedFileSize(uint32_t handle) const {
  const ArchivedFile* record = Find(handle);
  if (record == nullptr) return -1;
  return record->inArchive ? record->stream->Size() : record->plain->Size();
}

int ArchiveTables::ArchivedFileSeek(uint32_t handle, int64_t offset, int origin) {
  ArchivedFile* record = Find(handle);
  if (record == nullptr) return -1;
  if (record->inArchive) {
    record->stream->Seek(offset, origin);
    return 0;
  }
  return record->plain->Seek(offset, origin) ? 0 : -1;
}

int64_t ArchiveTables::ArchivedFileRead(void* buffer, size_t size, size_t count,
                                        uint32_t handle) {
  ArchivedFile* record = Find(handle);
  if (record == nullptr) return -1;
  if (size == 0 || count == 0) return 0;
  // More than fits in memory cannot be asked for; the file ends long before.
  size_t bytes = 0;
  // On overflow the request becomes the largest multiple of size that fits, so the byte count
  // still divides evenly by size.
  if (__builtin_mul_overflow(size, count, &bytes)) bytes = SIZE_MAX - SIZE_MAX % size;
  const size_t got = record->inArchive ? record->stream->Read(buffer, bytes)
                                       : record->plain->Read(buffer, bytes);
  // Only whole items count, so 10 bytes read with size 4 returns 2.
  return static_cast<int64_t>(got / size);
}

}  // namespace kit
