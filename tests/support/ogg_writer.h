// Ogg Vorbis files made on the spot, so tests and benchmarks need no sound
// files of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A tone per channel (a different pitch on each, so a swap shows) at about
// half of full scale, interleaved.
std::vector<int16_t> MakeTone(int frames, int rate, int channels);

// Encodes interleaved 16-bit PCM as an Ogg Vorbis file image, with the
// given user comments ("KEY=value") in its header.
std::string EncodeOgg(const std::vector<int16_t>& samples, int rate, int channels,
                      const std::vector<std::string>& comments = {});

}  // namespace testing_support
