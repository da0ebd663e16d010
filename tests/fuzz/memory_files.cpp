/*
 * MemoryFiles::Open hands out a MemoryStream holding its own copy of a stored file's bytes. So
 * each open starts at byte 0, streams never move each other, and an unknown path gives null.
 */
#include "tests/fuzz/memory_files.h"

#include <algorithm>
#include <cstring>

namespace fuzzing {
namespace {

class MemoryStream : public kit::FileStream {
 public:
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

  size_t Read(void* buffer, size_t size) override {
    // The count is clipped to the bytes left, so a read at the end returns 0. Seek keeps position_
    // within 0..size, so the subtraction cannot wrap.
    size_t count = std::min(size, bytes_.size() - static_cast<size_t>(position_));
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += static_cast<int64_t>(count);
    return count;
  }
  int64_t Tell() const override { return position_; }
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  bool Seek(int64_t offset, int origin) override {
    // Origin 0 counts from the start, 1 from the position, and any other value from the end.
    int64_t base = origin == 0 ? 0 : origin == 1 ? position_ : Size();
    // The target must lie in 0..Size(). The test is written as comparisons against Size() - base
    // and -base, so even an extreme offset cannot overflow. With size 10 and position 4, an offset
    // of -5 from origin 1 fails because -5 < -4.
    if (offset > Size() - base || offset < -base) return false;
    position_ = base + offset;
    return true;
  }

 private:
  std::string bytes_;
  int64_t position_ = 0;
};

}  // namespace

std::unique_ptr<kit::FileStream> MemoryFiles::Open(const std::string& path) {
  auto found = files_.find(path);
  if (found == files_.end()) return nullptr;
  return std::make_unique<MemoryStream>(found->second);
}

}  // namespace fuzzing
