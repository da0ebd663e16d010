// Arbitrary bytes as an archive: opened from memory (copied, un-keyed in
// place, kept keyed) and as a file through the archive-aware file access,
// then every file the seeds hold is read in pieces, from offsets and to the
// end. The key is the kit's default key text, as the seeds are keyed. The
// file makes this target slow; archive_memory_fuzz covers the reader alone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "archive/archive_tables.h"
#include "tests/fuzz/archive_reading.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

void ReadThroughTheTables() {
  kit::ArchiveTables tables;
  char buffer[61];
  for (const char* path : fuzzing::kSeedArchivePaths) {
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
  static const std::string folder = fuzzing::MakeScratchFolder("archive-fuzz");
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::ReadArchiveImage(data, size);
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
