// The kit's archive-aware file access: every read of the data tree maps its
// path onto an archive (see ArchiveTables) and falls back to the plain file.
#pragma once

#include <memory>
#include <string>

#include "archive/archive_tables.h"
#include "platform/file_access.h"

namespace kit {

class ArchiveFileAccess final : public FileAccess {
 public:
  std::unique_ptr<FileStream> Open(const std::string& path) override;
  bool IsKitDefault() const override { return true; }
  ArchiveTables& tables() { return *tables_; }

 private:
  // Shared with the open streams, which may outlive the access.
  std::shared_ptr<ArchiveTables> tables_ = std::make_shared<ArchiveTables>();
};

// Puts the kit's default access for the archive setting in place (the
// archive-aware one or the plain one), unless a program installed an access
// of its own.
void InstallDefaultFileAccess(bool useArchive);

}  // namespace kit
