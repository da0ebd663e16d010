// Arbitrary bytes as an archive file, opened as the game opens one (its
// header and tables read from the open file, not from an image in memory),
// then every file the seeds hold is read in pieces, from offsets and to the
// end. The file lives in memory. The key is the kit's default key text, as
// the seeds are keyed. archive_memory_fuzz reads the same bytes as an image.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "archive/archive.h"
#include "tests/fuzz/archive_reading.h"

namespace {

// A file without a name, held in memory, rewritten for each input.
int MemoryFile() {
  static const int file = [] {
    const int made = memfd_create("archive-fuzz", MFD_CLOEXEC);
    if (made < 0) std::abort();
    return made;
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int file = MemoryFile();
  if (ftruncate(file, 0) != 0 ||
      pwrite(file, data, size, 0) != static_cast<ssize_t>(size)) {
    std::abort();
  }
  const int descriptor = dup(file);
  if (descriptor < 0) std::abort();
  if (std::unique_ptr<kit::Archive> archive =
          kit::Archive::OpenDescriptor(descriptor, "fz.dxa", std::nullopt)) {
    fuzzing::ReadArchive(*archive);
  }
  return 0;
}
