// One file inside an open archive, read like a plain read-only file. A
// compressed file is un-keyed and decoded whole when the stream opens, so
// reads are memory copies; a stored file is read from the archive on demand
// through a handle of the stream's own and un-keyed as it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "archive/archive.h"
#include "platform/file_access.h"

namespace kit {

class ArchiveStream {
 public:
  // Null when the archive does not hold the file (see
  // Archive::FindFileEntry) or its data cannot be read or decoded. The
  // archive must outlive the stream.
  static std::unique_ptr<ArchiveStream> Open(const Archive& archive, std::string_view innerPath);

  // Reads up to `length` bytes from the position; returns how many were read
  // (fewer when the archive file comes up short). At the end returns 0 and
  // sets the end-of-file flag.
  size_t Read(void* buffer, size_t length);
  // origin 0 start, 1 position, 2 end; the result is clamped to 0..Size()
  // and clears the end-of-file flag.
  void Seek(int64_t offset, int origin);
  int64_t Tell() const { return static_cast<int64_t>(position_); }
  int64_t Size() const { return static_cast<int64_t>(head_.dataSize); }
  // -1 once a read was tried at the end, else 0.
  int Eof() const { return endOfFile_ ? -1 : 0; }

 private:
  ArchiveStream(const Archive& archive, const Archive::Entry& entry);
  bool Decode(const uint8_t* stored, size_t size);
  size_t ReadStoredFromFile(uint8_t* out, size_t length);

  const Archive& archive_;
  ArchiveFileHead head_;
  uint64_t dataOffset_;  // of the stored bytes, in the archive file or image
  bool keyed_ = false;
  ArchiveKey key_{};
  std::vector<uint8_t> decoded_;       // a compressed file, whole
  uint64_t position_ = 0;
  bool endOfFile_ = false;
};

}  // namespace kit
