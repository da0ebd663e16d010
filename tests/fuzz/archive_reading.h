// What the archive fuzz targets do with an archive once it is open: every
// file the seeds hold, read in pieces, from offsets and to the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/archive.h"

namespace fuzzing {

// Inner paths of the seed archives' files, in several spellings.
extern const char* const kSeedArchivePaths[5];

void ReadArchive(const kit::Archive& archive);

// Opens the bytes from memory the three ways (copied, un-keyed in place,
// kept keyed) with the kit's default key text and reads each.
void ReadArchiveImage(const uint8_t* data, size_t size);

}  // namespace fuzzing
