/*
 * Opens archive bytes from memory three ways and, for each archive that opens, reads every seed
 * path that opens as a stream: whole in 97-byte pieces until a read gives 0, then a piece from the
 * middle and one byte after a seek from origin 2.
 */
#include "tests/fuzz/archive_reading.h"

#include <memory>
#include <optional>
#include <vector>

#include "archive/archive_stream.h"

namespace fuzzing {
namespace {

void ReadStream(kit::ArchiveStream& stream) {
  char buffer[97];
  while (stream.Read(buffer, sizeof buffer) != 0) {
  }
  stream.Seek(stream.Size() / 2, 0);
  stream.Read(buffer, sizeof buffer);
  stream.Seek(-3, 2);
  stream.Read(buffer, 1);
}

}  // namespace

const char* const kSeedArchivePaths[5] = {"a.txt", "d/b.txt", "d/e/c.txt", "d/h.txt",
                                          "D\\E\\C.TXT"};

void ReadArchive(const kit::Archive& archive) {
  for (const char* path : kSeedArchivePaths) {
    if (std::unique_ptr<kit::ArchiveStream> stream = kit::ArchiveStream::Open(archive, path)) {
      ReadStream(*stream);
    }
  }
}

void ReadArchiveImage(const uint8_t* data, size_t size) {
  // A writable copy, as the ways that do not copy un-key the image in place.
  std::vector<uint8_t> image(data, data + size);
  struct Way {
    bool copy, keepKeyed;
  };
  for (const Way way : {Way{true, false}, Way{false, false}, Way{false, true}}) {
    if (auto archive =
            kit::Archive::OpenMemory(image.data(), image.size(), way.copy, way.keepKeyed, std::nullopt)) {
      ReadArchive(*archive);
    }
  }
}

}  // namespace fuzzing
