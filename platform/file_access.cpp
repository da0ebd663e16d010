#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/path_text.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

// A file read through its descriptor at the stream's own position, so a
// seek costs nothing. Large reads go straight into the caller's buffer;
// small ones (a line reader takes a byte at a time) are served from a block
// read ahead.
class PlainFileStream final : public FileStream {
 public:
  PlainFileStream(int descriptor, int64_t size) : descriptor_(descriptor), size_(size) {}
  ~PlainFileStream() override { close(descriptor_); }
  PlainFileStream(const PlainFileStream&) = delete;
  PlainFileStream& operator=(const PlainFileStream&) = delete;

  size_t Read(void* buffer, size_t size) override {
    auto* out = static_cast<uint8_t*>(buffer);
    // The size taken at open is the file's size for its readers, even if the
    // file grows meanwhile.
    const size_t wanted = std::min(size, static_cast<size_t>(size_ - position_));
    size_t done = 0;
    while (done < wanted) {
      size_t got = 0;
      if (BlockHolds(position_)) {
        got = std::min(wanted - done, static_cast<size_t>(blockStart_ + blockLength_ - position_));
        std::memcpy(out + done, block_.get() + (position_ - blockStart_), got);
      } else if (wanted - done >= kBlockSize) {
        got = ReadAt(out + done, wanted - done);
      } else {
        if (!block_) block_ = std::make_unique<uint8_t[]>(kBlockSize);
        blockStart_ = position_;
        blockLength_ = static_cast<int64_t>(ReadAt(block_.get(), kBlockSize));
        if (blockLength_ == 0) break;
        continue;
      }
      if (got == 0) break;
      done += got;
      position_ += static_cast<int64_t>(got);
    }
    return done;
  }

  int64_t Tell() const override { return position_; }
  int64_t Size() const override { return size_; }

  bool Seek(int64_t offset, int origin) override {
    int64_t base = 0;
    switch (origin) {
      case 0: base = 0; break;
      case 1: base = position_; break;
      case 2: base = size_; break;
      default: return false;
    }
    int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0 || target > size_) {
      return false;
    }
    position_ = target;
    return true;
  }

 private:
  static constexpr size_t kBlockSize = 4096;

  bool BlockHolds(int64_t position) const {
    return position >= blockStart_ && position < blockStart_ + blockLength_;
  }

  // Up to `size` bytes at the stream's position; fewer only at the end of
  // the file or on an error.
  size_t ReadAt(uint8_t* out, size_t size) const {
    size_t done = 0;
    while (done < size) {
      const ssize_t got = pread(descriptor_, out + done, size - done,
                                static_cast<off_t>(position_ + static_cast<int64_t>(done)));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    return done;
  }

  int descriptor_;
  int64_t size_;
  int64_t position_ = 0;
  std::unique_ptr<uint8_t[]> block_;  // made with the first small read
  int64_t blockStart_ = 0;
  int64_t blockLength_ = 0;
};

class MemoryFileStream final : public FileStream {
 public:
  explicit MemoryFileStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  size_t Read(void* buffer, size_t size) override {
    const size_t n = std::min(size, bytes_.size() - position_);
    if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }
  int64_t Tell() const override { return static_cast<int64_t>(position_); }
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  bool Seek(int64_t offset, int origin) override {
    const int64_t base = origin == 0 ? 0 : origin == 1 ? Tell() : origin == 2 ? Size() : -1;
    int64_t target = 0;
    if (base < 0 || __builtin_add_overflow(base, offset, &target) || target < 0 ||
        target > Size()) {
      return false;
    }
    position_ = static_cast<size_t>(target);
    return true;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

class PlainFileAccess final : public FileAccess {
 public:
  bool IsKitDefault() const override { return true; }

  std::unique_ptr<FileStream> Open(const std::string& path) override {
    const int descriptor = OpenReadOnly(path);
    if (descriptor < 0) {
      return nullptr;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
      close(descriptor);
      return nullptr;
    }
    return std::make_unique<PlainFileStream>(descriptor, static_cast<int64_t>(info.st_size));
  }

 private:
  // The path as written is tried first: matching ignoring case lists a
  // folder per component. Any failure but a missing name keeps its errno,
  // so a caller can tell the system's limit on open files.
  static int OpenReadOnly(const std::string& path) {
    std::string written = path;
    std::replace(written.begin(), written.end(), '\\', '/');
    if (written.empty()) {
      return -1;
    }
    const int descriptor = open(written.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0 || (errno != ENOENT && errno != ENOTDIR)) {
      return descriptor;
    }
    const std::string resolved = ResolvePlainPath(written);
    if (resolved.empty() || resolved == written) {
      errno = ENOENT;
      return -1;
    }
    return open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  }
};

// The entry of `folder` whose name equals `name` ignoring ASCII case; of
// several, the first in byte order, so the choice never depends on the order
// the file system lists them in. Empty when none matches.
std::string MatchIgnoringCase(const std::string& folder, const std::string& name) {
  std::vector<std::string> matches;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (EqualIgnoringAsciiCase(entry, name)) {
      matches.push_back(std::move(entry));
    }
  }
  if (matches.empty()) {
    return {};
  }
  return *std::min_element(matches.begin(), matches.end());
}

std::shared_ptr<FileAccess>& InstalledAccess() {
  static std::shared_ptr<FileAccess> access = MakePlainFileAccess();
  return access;
}

}  // namespace

bool ReadFully(FileStream& stream, void* buffer, size_t size) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t total = 0;
  while (total < size) {
    const size_t got = stream.Read(out + total, size - total);
    if (got == 0) {
      return false;
    }
    total += got;
  }
  return true;
}

std::unique_ptr<FileStream> MakeMemoryFileStream(std::vector<uint8_t> bytes) {
  return std::make_unique<MemoryFileStream>(std::move(bytes));
}

std::unique_ptr<FileAccess> MakePlainFileAccess() { return std::make_unique<PlainFileAccess>(); }

void InstallFileAccess(std::unique_ptr<FileAccess> access) {
  InstalledAccess() = access ? std::move(access) : MakePlainFileAccess();
}

FileAccess& CurrentFileAccess() { return *InstalledAccess(); }

std::shared_ptr<FileAccess> SharedFileAccess() { return InstalledAccess(); }

std::string ResolvePlainPath(const std::string& path) {
  std::string written = path;
  std::replace(written.begin(), written.end(), '\\', '/');
  if (written.empty()) {
    return {};
  }
  std::error_code error;
  if (fs::exists(written, error)) {
    return written;
  }
  // Walk the path a component at a time: a component that exists as written
  // is kept, any other is looked up ignoring case in the folder reached.
  std::string resolved = written[0] == '/' ? "/" : "";
  size_t start = 0;
  while (start < written.size()) {
    size_t end = written.find('/', start);
    if (end == std::string::npos) {
      end = written.size();
    }
    const std::string component = written.substr(start, end - start);
    start = end + 1;
    if (component.empty()) {
      continue;
    }
    std::string next = resolved + component;
    if (!fs::exists(next, error)) {
      const std::string match = MatchIgnoringCase(resolved.empty() ? "." : resolved, component);
      if (match.empty()) {
        return {};
      }
      next = resolved + match;
    }
    resolved = next + "/";
  }
  if (resolved.size() > 1) {
    resolved.pop_back();
  }
  return resolved;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  return ReadWholeFile(CurrentFileAccess(), path);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(FileAccess& access, const std::string& path) {
  std::unique_ptr<FileStream> stream = access.Open(path);
  if (!stream) {
    return std::nullopt;
  }
  const int64_t size = stream->Size() - stream->Tell();
  if (size < 0) {
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!ReadFully(*stream, bytes.data(), bytes.size())) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace kit
