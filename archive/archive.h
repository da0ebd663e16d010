// One open archive: its header, its decoded header block (names, files,
// folders) and either its file's path or its image in memory. Every offset
// read from the archive is checked before use: a damaged archive fails to
// open, and a damaged entry is simply not found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_format.h"
#include "archive/archive_key.h"
#include "archive/archive_names.h"

namespace kit {

class Archive {
 public:
  // A file found by FindFileEntry, with the folder record it lies in.
  struct Entry {
    ArchiveFileHead head;
    uint64_t folder = 0;
  };

  // The key text is cut to 63 bytes; none means the default key text.
  // Opens the file through the plain file rule (a path not found as written
  // is matched ignoring case); null when it cannot be opened or read, or is
  // no archive of version 8. When the file is there but cannot be used,
  // `failure` (when given) says why in a few words.
  static std::unique_ptr<Archive> OpenFile(const std::string& path,
                                           const std::optional<std::string>& keyText,
                                           std::string* failure = nullptr);
  // The same for a file already open as `descriptor`, which the archive takes
  // over (it is closed however the open ends); `path` is only its name.
  static std::unique_ptr<Archive> OpenDescriptor(int descriptor, const std::string& path,
                                                 const std::optional<std::string>& keyText,
                                                 std::string* failure = nullptr);
  // Opens an image in memory. With `copy` the archive works on a copy of its
  // own; otherwise the caller's image must outlive the archive. A keyed
  // image is un-keyed in place at once (and keyed again when the archive
  // closes) unless it is the caller's own and `keepKeyed` is set, in which
  // case each file is un-keyed as it is read. Names are read in code page
  // 932 whatever the header says.
  static std::unique_ptr<Archive> OpenMemory(uint8_t* image, size_t size, bool copy,
                                             bool keepKeyed,
                                             const std::optional<std::string>& keyText);
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Looks a file up by its path inside the archive (UTF-8, "/" or "\"
  // between folders, any letter case). A path that names a folder, runs
  // through a missing folder or is longer than the format's 1535 bytes
  // finds nothing.
  std::optional<Entry> FindFileEntry(std::string_view path) const;

  // The file's key text: the key text, then the file's name and its
  // folders' names from the innermost outward. Empty when that is longer
  // than the format allows or the folder records are damaged.
  std::optional<std::string> BuildFileKeyText(const Entry& entry) const;

  bool keyed() const { return (header_.flags & kArchiveFlagNotKeyed) == 0; }
  const ArchiveHeader& header() const { return header_; }
  int codePage() const { return codePage_; }
  // The archive file's path as it was opened; empty for an image.
  const std::string& path() const { return path_; }
  // The archive file's size, or the image's.
  uint64_t size() const { return size_; }
  // The memory image, null for an archive read from its file.
  const uint8_t* image() const { return image_; }
  // Reads up to `size` bytes at `offset` of the archive's file, which stays
  // open while the archive does; safe from several threads at once. Returns
  // the bytes read, fewer when the file ends first.
  size_t ReadFileAt(uint64_t offset, uint8_t* out, size_t size) const;
  // The archive file's size now (it may have changed since it was opened);
  // -1 when it cannot be read.
  int64_t CurrentFileSize() const;
  // True when files of the image still have to be un-keyed as they are read.
  bool imageKeyed() const { return keyed() && image_ != nullptr && !imageUnkeyed_; }

 private:
  Archive() = default;

  // Takes the header from the archive's first 64 bytes (size_ already set).
  bool TakeHeader(const uint8_t* bytes);
  // Un-keys and decodes the stored header block and checks its tables.
  bool DecodeHeaderBlock(std::vector<uint8_t> stored);

  std::optional<ArchiveDirectory> ReadDirectory(uint64_t offset) const;
  std::optional<ArchiveFileHead> ReadFileHead(uint64_t offset) const;
  // The upper-cased name of an entry, without its padding.
  std::optional<std::string_view> NameOf(const ArchiveFileHead& head) const;
  bool NameMatches(const ArchiveFileHead& head, const ArchiveNameKey& key) const;
  // Calls `visit` for each entry of a folder in order; stops early when
  // `visit` returns true or the table ends. Returns what `visit` returned last.
  template <typename Visit>
  bool ForEachEntry(uint64_t folder, Visit visit) const;
  std::optional<uint64_t> EnterFolder(uint64_t folder, const ArchiveNameKey& key) const;
  // XORs every keyed file of the image with its key (ArchiveConvertImageKeys);
  // doing it twice gives the image back.
  void ConvertImageKeys();

  ArchiveHeader header_;
  int codePage_ = kArchiveDefaultCodePage;
  std::string path_;
  uint64_t size_ = 0;
  std::string keyText_;
  std::vector<uint8_t> block_;  // the decoded header block

  int descriptor_ = -1;  // the archive's file
  uint8_t* image_ = nullptr;
  std::vector<uint8_t> ownImage_;
  bool imageUnkeyed_ = false;     // un-keyed at open
  bool rekeyOnClose_ = false;     // the caller's image, un-keyed in place
};

}  // namespace kit
