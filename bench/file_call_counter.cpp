/*
 * Replaces the C library's file functions with wrappers of the same names, each forwarding to the
 * next definition that dlsym(RTLD_NEXT) finds. Every wrapper goes through Noted. On the main
 * thread, a call with a known path is timed and appended, with the current frame, to a list that
 * TakeMainThreadFileCalls hands over and empties. On other threads a call is only counted,
 * atomically. Opens on the main thread map each descriptor to its path; reads, writes and syncs
 * look that path up, and closes erase it. A thread-local flag lets the bookkeeping's own calls
 * pass straight through.
 */
#include "bench/file_call_counter.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {
namespace {

// Set during static initialization, which runs on the main thread; on Linux that thread's id
// equals the process id, so OnMainThread compares gettid against it.
const pid_t kMainThread = getpid();

// Only the main thread touches these; the other threads only count.
std::vector<NotedFileCall>& NotedCalls() {
  // A function-local static is built on first use, so a wrapper that runs during another file's
  // static initialization still finds it ready.
  static std::vector<NotedFileCall> noted;
  return noted;
}
std::map<int, std::string>& MainThreadFiles() {
  static std::map<int, std::string> files;
  return files;
}
// Only Noted reads this, and only on the main thread; -1 marks calls outside any frame.
int currentFrame = -1;
// Counts every call from other threads, including those on pipes or descriptors with no known
// path.
std::atomic<int> otherThreadCalls{0};
// Noting allocates; whatever that does is not the program's own call.
thread_local bool noting = false;

bool OnMainThread() { return gettid() == kMainThread; }

// Runs `call` and, on the main thread, notes it with its time under `path`
// (nothing when null: a descriptor not opened as a file, such as a pipe or
// the standard streams); on the other threads only counts it.
template <typename Call>
auto Noted(FileCall kind, const char* path, Call call) {
  // While this thread is updating the list or the map, any file call that work makes is passed
  // through uncounted and unnoted.
  if (noting) return call();
  if (!OnMainThread()) {
    ++otherThreadCalls;
    return call();
  }
  const auto start = std::chrono::steady_clock::now();
  auto result = call();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // On the main thread a call on an unknown descriptor still runs and is timed, but nothing is
  // kept.
  if (path) {
    noting = true;
    // The path is copied into the note's std::string here, so a pointer taken from the map only
    // has to live for this call.
    NotedCalls().push_back({currentFrame, kind, path, ms});
    noting = false;
  }
  return result;
}

// The path a descriptor of the main thread was opened with; null for any
// other descriptor.
const char* PathOf(int fd) {
  // The pointer returned points into the map; it stays valid until that descriptor is closed or
  // opened again.
  if (noting || !OnMainThread()) return nullptr;
  const auto found = MainThreadFiles().find(fd);
  return found != MainThreadFiles().end() ? found->second.c_str() : nullptr;
}

void Opened(int fd, const char* path) {
  // Failed opens return -1 and are skipped. When a descriptor number is reused, operator[]
  // overwrites the old path.
  if (fd < 0 || noting || !OnMainThread()) return;
  noting = true;
  MainThreadFiles()[fd] = path;
  noting = false;
}

void Closed(int fd) {
  if (noting || !OnMainThread()) return;
  noting = true;
  MainThreadFiles().erase(fd);
  noting = false;
}

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

mode_t ModeOf(int flags, va_list args) {
  // The mode argument is read only when the flags say one was passed; for example, open("x",
  // O_RDONLY) yields 0 and reads nothing. All O_TMPFILE bits must be set, not just any one of
  // them.
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

}  // namespace

const char* FileCallName(FileCall call) {
  static const char* const kNames[kFileCallKinds] = {"open", "read",   "write",
                                                     "sync", "rename", "remove"};
  // Indexes the table by enumerator value, so its order must follow the FileCall enum.
  return kNames[static_cast<int>(call)];
}

void SetFileCallFrame(int frame) { currentFrame = frame; }

std::vector<NotedFileCall> TakeMainThreadFileCalls(int* others) {
  *others = otherThreadCalls.exchange(0);
  noting = true;
  // A moved-from vector is valid but its contents are unspecified; the clear on the next line
  // makes it definitely empty.
  std::vector<NotedFileCall> taken = std::move(NotedCalls());
  NotedCalls().clear();
  noting = false;
  return taken;
}

}  // namespace bench_support

using bench_support::FileCall;
using bench_support::Noted;
using bench_support::PathOf;

// The C library's file calls, each noted and passed on to the real one.
extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = bench_support::ModeOf(flags, args);
  va_end(args);
  // Resolved once, on the first call through this wrapper.
  static const auto real = bench_support::Real<int (*)(const char*, int, ...)>("open");
  const int fd = Noted(FileCall::kOpen, path, [&] { return real(path, flags, mode); });
  // Called after the real open, so only a descriptor that actually opened is mapped.
  bench_support::Opened(fd, path);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = bench_support::ModeOf(flags, args);
  va_end(args);
  static const auto real = bench_support::Real<int (*)(const char*, int, ...)>("open64");
  const int fd = Noted(FileCall::kOpen, path, [&] { return real(path, flags, mode); });
  bench_support::Opened(fd, path);
  return fd;
}

int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = bench_support::ModeOf(flags, args);
  va_end(args);
  static const auto real = bench_support::Real<int (*)(int, const char*, int, ...)>("openat");
  const int fd = Noted(FileCall::kOpen, path, [&] { return real(dir, path, flags, mode); });
  bench_support::Opened(fd, path);
  return fd;
}

FILE* fopen(const char* path, const char* mode) {
  static const auto real = bench_support::Real<FILE* (*)(const char*, const char*)>("fopen");
  FILE* file = Noted(FileCall::kOpen, path, [&] { return real(path, mode); });
  if (file) bench_support::Opened(fileno(file), path);
  return file;
}

FILE* fopen64(const char* path, const char* mode) {
  static const auto real = bench_support::Real<FILE* (*)(const char*, const char*)>("fopen64");
  FILE* file = Noted(FileCall::kOpen, path, [&] { return real(path, mode); });
  if (file) bench_support::Opened(fileno(file), path);
  return file;
}

int close(int fd) {
  static const auto real = bench_support::Real<int (*)(int)>("close");
  // Close is neither timed nor noted. The entry is dropped before the real call releases the
  // number, which a later open may reuse.
  bench_support::Closed(fd);
  return real(fd);
}

int fclose(FILE* file) {
  static const auto real = bench_support::Real<int (*)(FILE*)>("fclose");
  // fileno has to be read before the real fclose frees the stream.
  if (file) bench_support::Closed(fileno(file));
  return real(file);
}

ssize_t read(int fd, void* buffer, size_t size) {
  static const auto real = bench_support::Real<ssize_t (*)(int, void*, size_t)>("read");
  // Pipes, the standard streams and descriptors opened on other threads give a null path, so only
  // the other-thread count sees them.
  return Noted(FileCall::kRead, PathOf(fd), [&] { return real(fd, buffer, size); });
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  static const auto real = bench_support::Real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  return Noted(FileCall::kRead, PathOf(fd), [&] { return real(fd, buffer, size, offset); });
}

ssize_t readv(int fd, const struct iovec* parts, int count) {
  static const auto real = bench_support::Real<ssize_t (*)(int, const iovec*, int)>("readv");
  return Noted(FileCall::kRead, PathOf(fd), [&] { return real(fd, parts, count); });
}

size_t fread(void* buffer, size_t size, size_t count, FILE* file) {
  static const auto real = bench_support::Real<size_t (*)(void*, size_t, size_t, FILE*)>("fread");
  // Noted under the path of the stream's underlying descriptor.
  return Noted(FileCall::kRead, PathOf(fileno(file)),
               [&] { return real(buffer, size, count, file); });
}

ssize_t write(int fd, const void* bytes, size_t size) {
  static const auto real = bench_support::Real<ssize_t (*)(int, const void*, size_t)>("write");
  return Noted(FileCall::kWrite, PathOf(fd), [&] { return real(fd, bytes, size); });
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  static const auto real = bench_support::Real<ssize_t (*)(int, const iovec*, int)>("writev");
  return Noted(FileCall::kWrite, PathOf(fd), [&] { return real(fd, parts, count); });
}

size_t fwrite(const void* bytes, size_t size, size_t count, FILE* file) {
  static const auto real =
      bench_support::Real<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
  return Noted(FileCall::kWrite, PathOf(fileno(file)),
               [&] { return real(bytes, size, count, file); });
}

int fsync(int fd) {
  static const auto real = bench_support::Real<int (*)(int)>("fsync");
  return Noted(FileCall::kSync, PathOf(fd), [&] { return real(fd); });
}

int fdatasync(int fd) {
  static const auto real = bench_support::Real<int (*)(int)>("fdatasync");
  return Noted(FileCall::kSync, PathOf(fd), [&] { return real(fd); });
}

int rename(const char* from, const char* to) {
  static const auto real = bench_support::Real<int (*)(const char*, const char*)>("rename");
  // For example, rename("a", "b") is noted as "a -> b". The string is built on every thread, even
  // though only the main thread keeps it.
  const std::string both = std::string(from) + " -> " + to;
  return Noted(FileCall::kRename, both.c_str(), [&] { return real(from, to); });
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static const auto real =
      bench_support::Real<int (*)(int, const char*, int, const char*)>("renameat");
  // Paths are kept as given, relative to their directory descriptors and not resolved.
  const std::string both = std::string(from) + " -> " + to;
  return Noted(FileCall::kRename, both.c_str(), [&] { return real(fromDir, from, toDir, to); });
}

int unlink(const char* path) {
  static const auto real = bench_support::Real<int (*)(const char*)>("unlink");
  // Removals take no descriptor, so the path itself is noted, whether or not this process opened
  // the file.
  return Noted(FileCall::kRemove, path, [&] { return real(path); });
}

int unlinkat(int dir, const char* path, int flags) {
  static const auto real = bench_support::Real<int (*)(int, const char*, int)>("unlinkat");
  return Noted(FileCall::kRemove, path, [&] { return real(dir, path, flags); });
}

int remove(const char* path) {
  static const auto real = bench_support::Real<int (*)(const char*)>("remove");
  return Noted(FileCall::kRemove, path, [&] { return real(path); });
}

}  // extern "C"
