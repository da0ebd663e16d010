/*
 * Adapts the ArchiveTables' handle-based calls to the kit's FileStream interface. Open asks the
 * shared tables for a handle, treating 0 as not found, and wraps it in a stream that holds the
 * tables by shared pointer and closes the handle in its destructor. InstallDefaultFileAccess
 * chooses between this access and the plain one.
 */
#include "archive/archive_file_access.h"

namespace kit {
namespace {

class ArchivedFileStream final : public FileStream {
 public:
  ArchivedFileStream(std::shared_ptr<ArchiveTables> tables, uint32_t handle)
      : tables_(std::move(tables)), handle_(handle) {}
  ~ArchivedFileStream() override { tables_->ArchivedFileClose(handle_); }
  ArchivedFileStream(const ArchivedFileStream&) = delete;
  ArchivedFileStream& operator=(const ArchivedFileStream&) = delete;

  size_t Read(void* buffer, size_t size) override {
    // Element size 1 with count `size` makes the returned count a byte count; a negative result is
    // reported as 0 bytes read.
    const int64_t got = tables_->ArchivedFileRead(buffer, 1, size, handle_);
    return got < 0 ? 0 : static_cast<size_t>(got);
  }
  int64_t Tell() const override { return tables_->ArchivedFileTell(handle_); }
  int64_t Size() const override { return tables_->ArchivedFileSize(handle_); }

  // Like the plain files: a position outside the file is refused.
  bool Seek(int64_t offset, int origin) override {
    int64_t base = 0;
    switch (origin) {
      case 0: base = 0; break;
      case 1: base = Tell(); break;
      case 2: base = Size(); break;
      default: return false;
    }
    int64_t target = 0;
    // The target is absolute and checked for overflow; 0 through Size() is allowed, so origin 2
    // with offset 0 lands exactly at the end.
    if (__builtin_add_overflow(base, offset, &target) || target < 0 || target > Size()) {
      return false;
    }
    // The absolute target is handed on with origin 0; only a return of 0 counts as success.
    return tables_->ArchivedFileSeek(handle_, target, 0) == 0;
  }

 private:
  std::shared_ptr<ArchiveTables> tables_;
  uint32_t handle_;
};

}  // namespace

std::unique_ptr<FileStream> ArchiveFileAccess::Open(const std::string& path) {
  const uint32_t handle = tables_->ArchivedFileOpen(path);
  if (handle == 0) return nullptr;
  return std::make_unique<ArchivedFileStream>(tables_, handle);
}

void InstallDefaultFileAccess(bool useArchive) {
  // An access a program installed itself is left in place; only the kit's own default is replaced.
  if (!CurrentFileAccess().IsKitDefault()) return;
  if (useArchive) {
    InstallFileAccess(std::make_unique<ArchiveFileAccess>());
  } else {
    InstallFileAccess(MakePlainFileAccess());
  }
}

}  // namespace kit
