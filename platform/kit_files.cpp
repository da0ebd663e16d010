/*
 * Carries out the kit's file calls in two groups. Reads from the data tree go through handles in
 * the shared state's file table. Opening a file first uses bytes the loader already read ahead for
 * that load key, and otherwise opens it through the current file access. Every later read looks
 * the handle up again and gives -1 when it names no open file. Writes are never done here: each
 * becomes a job, keyed by the absolute normalised path, queued on the state's writer.
 * ReadFileWhole waits on that key, so it sees what the game last queued for that file.
 */
#include "platform/kit.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/kit_state.h"
#include "platform/path_text.h"
#include "platform/saved_file.h"
#include "platform/utf8_cut.h"

using kit::State;

// --- Files of the data tree -------------------------------------------------

int OpenReadFile(const char* path, int /*flags*/) {
  if (path == nullptr) {
    return 0;
  }
  kit::KitState& state = State();
  std::unique_ptr<kit::FileStream> stream;
  // Bytes from an earlier PrefetchFile of the same load key are used when the loader has them;
  // only opens that miss are counted in filesOpened.
  std::optional<kit::LoadResult> ahead =
      state.loader->TakeAsked(kit::LoadKind::Bytes, kit::LoadKey(path));
  if (ahead && ahead->bytes) {
    stream = kit::MakeMemoryFileStream(std::move(*ahead->bytes));
  } else {
    ++state.filesOpened;
    stream = kit::CurrentFileAccess().Open(path);
  }
  if (!stream) {
    return 0;
  }
  const int handle = state.files.Add(kit::OpenFile{std::move(stream), {}});
  // Every failure is reported as 0, so a negative result from the table is folded into 0 as well.
  return handle < 0 ? 0 : handle;
}

int PrefetchFile(const char* path) {
  if (path == nullptr) {
    return -1;
  }
  State().loader->Prefetch(kit::LoadKind::Bytes, kit::LoadKey(path), path);
  return 0;
}

int PeekReadAheadFile(const char* path, char* buffer, int bufferSize) {
  if (path == nullptr || buffer == nullptr || bufferSize <= 0) {
    return -1;
  }
  std::optional<std::vector<uint8_t>> bytes = State().loader->PeekBytes(kit::LoadKey(path));
  if (!bytes) {
    return -1;
  }
  // One byte is kept for the terminator: with bufferSize 8 and 20 bytes ready, 7 are copied and 7
  // is returned.
  const size_t copied = std::min(bytes->size(), static_cast<size_t>(bufferSize - 1));
  std::copy_n(bytes->begin(), copied, buffer);
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}

int ReadTextLine(char* buffer, int bufferSize, int file) {
  kit::OpenFile* open = State().files.Find(file);
  return open != nullptr ? open->lines.ReadLine(*open->stream, buffer, bufferSize) : -1;
}

int ReadFileByte(int file) {
  kit::OpenFile* open = State().files.Find(file);
  uint8_t byte = 0;
  // An unknown handle and a read that yields no byte both give -1; real bytes come back as 0 to
  // 255.
  if (open == nullptr || open->stream->Read(&byte, 1) != 1) {
    return -1;
  }
  return byte;
}

int ReadFileBlock(void* buffer, int size, int file) {
  kit::OpenFile* open = State().files.Find(file);
  if (open == nullptr || buffer == nullptr || size < 0) {
    return -1;
  }
  return static_cast<int>(open->stream->Read(buffer, static_cast<size_t>(size)));
}

int IsFileAtEnd(int file) {
  const kit::OpenFile* open = State().files.Find(file);
  if (open == nullptr) {
    return -1;
  }
  // 1 only when the position equals the size, 0 before that, -1 for an unknown handle.
  return open->stream->Tell() == open->stream->Size() ? 1 : 0;
}

int ReleaseHandle(int handle) {
  kit::KitState& state = State();
  // The short-circuit stops at the first table that frees the handle; -1 when none of the four
  // does.
  const bool released = state.files.Remove(handle) || kit::ReleaseImage(handle) ||
                        state.fonts.Remove(handle) || kit::ReleaseSound(handle);
  return released ? 0 : -1;
}


// --- Files the game writes --------------------------------------------------

namespace {

// The file a path names whatever the current folder is when the writer
// thread comes to it.
std::string FileKey(const char* path) {
  std::error_code failed;
  // When the path cannot be made absolute, the text as given is the key. Otherwise
  // "save/../save/x.dat" and "save/x.dat" get one key.
  const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
  return failed ? std::string(path) : absolute.lexically_normal().string();
}

kit::FileJob JobFor(kit::FileJobKind kind, const char* path) {
  kit::FileJob job;
  job.kind = kind;
  job.path = path;
  job.key = FileKey(path);
  return job;
}

// An empty path is refused like a null one.
bool IsPath(const char* path) { return path != nullptr && *path != '\0'; }

}  // namespace

int WriteFileWhole(const char* path, const void* bytes, int size, int flags) {
  // A null buffer is accepted only with size 0, which queues an empty file.
  if (!IsPath(path) || size < 0 || (bytes == nullptr && size > 0)) {
    return -1;
  }
  const kit::FileJobKind kind =
      (flags & kWriteIfMissing) != 0 ? kit::FileJobKind::kCreate : kit::FileJobKind::kReplace;
  kit::FileJob job = JobFor(kind, path);
  job.bytes.assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
  return State().writer->Queue(std::move(job));
}

int KeepFileAs(const char* path, const char* keptPath) {
  if (!IsPath(path) || !IsPath(keptPath)) {
    return -1;
  }
  kit::FileJob job = JobFor(kit::FileJobKind::kKeepAside, path);
  job.keptPath = keptPath;
  // The kept path gets its own key, computed now like the source's.
  job.keptKey = FileKey(keptPath);
  return State().writer->Queue(std::move(job));
}

int RemoveUnfinishedWrites(const char* path) {
  if (!IsPath(path)) {
    return -1;
  }
  return State().writer->Queue(JobFor(kit::FileJobKind::kRemoveTemporaries, path));
}

int GetFileWriteResult(int ticket) { return State().writer->Outcome(ticket); }

int TakeFailedFileWrite(char* path, int pathSize) {
  std::string failed;
  // The buffer is checked before TakeFailure, so no failure is taken out of the writer when there
  // is nowhere to put it.
  if (path == nullptr || pathSize <= 0 || !State().writer->TakeFailure(&failed)) {
    return 0;
  }
  const size_t room = static_cast<size_t>(pathSize) - 1;
  // A path longer than the room is cut at a UTF-8 boundary: with pathSize 5 and "abcé" (5 bytes),
  // room is 4, and the two-byte "é" cannot fit whole.
  const size_t kept =
      failed.size() <= room ? failed.size() : kit::Utf8CompleteLength(failed.c_str(), room);
  std::copy_n(failed.begin(), kept, path);
  path[kept] = '\0';
  return 1;
}

int WaitForFileWrites() {
  State().writer->WaitForAll();
  return 0;
}

int ReadFileWhole(const char* path, char* buffer, int bufferSize) {
  if (!IsPath(path) || bufferSize < 0 || (buffer == nullptr && bufferSize > 0)) {
    return kFileUnreadable;
  }
  const std::string key = FileKey(path);
  // Only jobs on this key are waited for; writes to other files may still be pending.
  State().writer->WaitFor(key);
  return kit::ReadFileUpTo(key, buffer, bufferSize);
}
