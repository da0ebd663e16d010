// Arbitrary bytes as an archive: opened from memory (copied, un-keyed in
// place, kept keyed) and as a file through the archive-aware file access,
// then every file the seeds hold is read in pieces, from offsets and to the
// end. The key is the kit's default key text, as the seeds are keyed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_stream.h"
#include "archive/archive_tables.h"

namespace {

const char* const kPaths[] = {"a.txt", "d/b.txt", "d/e/c.txt", "d/h.txt", "D\\E\\C.TXT"};

void ReadStream(kit::ArchiveStream& stream) {
  char buffer[97];
  while (stream.Read(buffer, sizeof buffer) != 0) {
  }
  stream.Seek(stream.Size() / 2, 0);
  stream.Read(buffer, sizeof buffer);
  stream.Seek(-3, 2);
  stream.Read(buffer, 1);
}

void ReadArchive(const kit::Archive& archive) {
  for (const char* path : kPaths) {
    if (std::unique_ptr<kit::ArchiveStream> stream = kit::ArchiveStream::Open(archive, path)) {
      ReadStream(*stream);
    }
  }
}

void ReadThroughTheTables() {
  kit::ArchiveTables tables;
  char buffer[61];
  for (const char* path : kPaths) {
    const uint32_t handle = tables.ArchivedFileOpen(std::string("fz/") + path);
    if (handle == 0) continue;
    while (tables.ArchivedFileRead(buffer, 1, sizeof buffer, handle) > 0) {
    }
    tables.ArchivedFileSeek(handle, 5, 0);
    tables.ArchivedFileRead(buffer, 7, 3, handle);
    tables.ArchivedFileClose(handle);
  }
}

// The archive file goes into a folder of its own, which is the game's folder
// only while the file is read: libFuzzer's own paths stay relative to where
// it was started.
const std::string& ScratchFolder() {
  static std::string folder = [] {
    char pattern[] = "/tmp/archive-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    return std::string(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> image(data, data + size);
  if (auto archive = kit::Archive::OpenMemory(image.data(), image.size(), true, false, std::nullopt)) {
    ReadArchive(*archive);
  }
  if (auto archive = kit::Archive::OpenMemory(image.data(), image.size(), false, false, std::nullopt)) {
    ReadArchive(*archive);
  }
  if (auto archive = kit::Archive::OpenMemory(image.data(), image.size(), false, true, std::nullopt)) {
    ReadArchive(*archive);
  }
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr || chdir(ScratchFolder().c_str()) != 0) std::abort();
  if (std::FILE* file = std::fopen("fz.dxa", "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    ReadThroughTheTables();
  }
  if (chdir(here) != 0) std::abort();
  return 0;
}
