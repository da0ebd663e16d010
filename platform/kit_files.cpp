#include "platform/kit.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/kit_state.h"
#include "platform/path_text.h"

using kit::State;

// --- Files of the data tree -------------------------------------------------

int OpenReadFile(const char* path, int /*flags*/) {
  if (path == nullptr) {
    return 0;
  }
  kit::KitState& state = State();
  std::unique_ptr<kit::FileStream> stream;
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
  return open->stream->Tell() == open->stream->Size() ? 1 : 0;
}

int ReleaseHandle(int handle) {
  kit::KitState& state = State();
  const bool released = state.files.Remove(handle) || kit::ReleaseImage(handle) ||
                        state.fonts.Remove(handle) || kit::ReleaseSound(handle);
  return released ? 0 : -1;
}

