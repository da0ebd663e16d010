// PNG chunks and Ogg pages carry checksums, and a decoder drops what fails
// them: nearly every mutation of a file would be thrown out before the code
// behind the check ever saw it. The targets set the checksums right first, so
// mutations reach the chunk and packet readers.
#pragma once

#include <cstdint>
#include <vector>

namespace fuzzing {

// Rewrites the CRC of every whole chunk after the PNG signature, up to the
// first chunk that runs past the end.
void RepairPngChunkCrcs(std::vector<uint8_t>& file);

// Rewrites the CRC of every whole page found by its "OggS" capture pattern.
void RepairOggPageCrcs(std::vector<uint8_t>& file);

}  // namespace fuzzing
