#include "platform/file_access.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/path_text.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

class PlainFileStream final : public FileStream {
 public:
  PlainFileStream(std::FILE* file, int64_t size) : file_(file), size_(size) {}
  ~PlainFileStream() override { std::fclose(file_); }
  PlainFileStream(const PlainFileStream&) = delete;
  PlainFileStream& operator=(const PlainFileStream&) = delete;

  size_t Read(void* buffer, size_t size) override {
    // The size taken at open is the file's size for its readers, even if the
    // file grows meanwhile.
    const size_t left = static_cast<size_t>(size_ - position_);
    const size_t got = std::fread(buffer, 1, std::min(size, left), file_);
    position_ += static_cast<int64_t>(got);
    return got;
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
    if (fseeko(file_, static_cast<off_t>(target), SEEK_SET) != 0) {
      return false;
    }
    position_ = target;
    return true;
  }

 private:
  std::FILE* file_;
  int64_t size_;
  int64_t position_ = 0;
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
    const std::string resolved = ResolvePlainPath(path);
    if (resolved.empty()) {
      return nullptr;
    }
    std::FILE* file = std::fopen(resolved.c_str(), "rb");
    if (file == nullptr) {
      return nullptr;
    }
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
      std::fclose(file);
      return nullptr;
    }
    return std::make_unique<PlainFileStream>(file, static_cast<int64_t>(info.st_size));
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
