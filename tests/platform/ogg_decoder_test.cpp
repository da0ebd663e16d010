/*
 * Round-trips tones through the test support's Ogg Vorbis encoder and this decoder. Open parses
 * the headers into format(), which holds rate, channels and frame count, or gives null. Read fills
 * interleaved int16 frames and returns how many it wrote, 0 once there are no more. A
 * parameterised test checks that each format decodes every frame close to the tone. The other
 * tests check that input without whole headers is refused, and that damaged audio still opens,
 * gives some frames and stops by itself within the count it declared.
 */
#include "platform/audio/ogg_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include <ostream>

#include "tests/support/ogg_writer.h"

namespace {

using testing_support::EncodeOgg;
using testing_support::MakeTone;

// Copies the encoded file's characters into the byte vector Open takes.
std::vector<uint8_t> Bytes(const std::string& file) { return {file.begin(), file.end()}; }

// Every frame the decoder gives, read in uneven pieces like the worker's.
std::vector<int16_t> ReadAll(kit::OggDecoder& decoder) {
  const int channels = decoder.format().channels;
  std::vector<int16_t> pcm(static_cast<size_t>(decoder.format().frames) * channels);
  int64_t done = 0;
  while (done < decoder.format().frames) {
    // Never more than 777 frames and never more than remain, so the buffer sized from
    // format().frames is not overrun; 3001 frames are read as 777, 777, 777 and 670.
    const int64_t got = decoder.Read(pcm.data() + done * channels,
                                     std::min<int64_t>(777, decoder.format().frames - done));
    // A decoder that stops short returns 0 here; the result is then cut to what came, so a short
    // decode shows as a size mismatch.
    if (got == 0) break;
    done += got;
  }
  pcm.resize(static_cast<size_t>(done) * channels);
  return pcm;
}

struct FormatCase {
  int rate, channels, frames;
};

// Lets gtest print a case readably in parameter names and failure messages.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.rate << " Hz, " << c.channels << " channels, " << c.frames << " frames"; }

class OggFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(OggFormatTest, DecodesEveryFrameAtTheFilesRateAndChannels) {
  const FormatCase c = GetParam();
  const std::vector<int16_t> tone = MakeTone(c.frames, c.rate, c.channels);
  auto decoder = kit::OggDecoder::Open(Bytes(EncodeOgg(tone, c.rate, c.channels)));
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(decoder->format().rate, c.rate);
  EXPECT_EQ(decoder->format().channels, c.channels);
  EXPECT_EQ(decoder->format().frames, c.frames);
  const std::vector<int16_t> pcm = ReadAll(*decoder);
  ASSERT_EQ(pcm.size(), tone.size());
  // With every frame read, a read of zero frames into no buffer must return 0 without touching
  // memory.
  EXPECT_EQ(decoder->Read(nullptr, 0), 0);
  // Lossy, but the same tones on the same channels in the same byte order.
  double error = 0;
  // Compared sample by sample, so a channel swap or a wrong byte order would blow up the error.
  for (size_t i = 0; i < pcm.size(); ++i) error += std::pow(pcm[i] - tone[i], 2.0);
  // The root mean square error must stay under 2% of full scale, about 655 int16 steps.
  EXPECT_LT(std::sqrt(error / pcm.size()), 0.02 * 32768);
}

// A tenth of a second of stereo, an odd frame count in mono, and a longer stereo stream.
INSTANTIATE_TEST_SUITE_P(Formats, OggFormatTest,
                         ::testing::Values(FormatCase{48000, 2, 4800}, FormatCase{22050, 1, 3001},
                                           FormatCase{44100, 2, 50000}));

TEST(OggDecoderTest, RefusesWhatIsNotAWholeVorbisHeader) {
  const std::string file = EncodeOgg(MakeTone(4800, 48000, 1), 48000, 1);
  // As long as the real file, so its size alone cannot get it past Open.
  std::string notOgg(file.size(), 'x');
  std::string badCodebooks = file;  // the first codebook loses its sync pattern
  // find gives the first occurrence, so only the first codebook's pattern is broken.
  badCodebooks[badCodebooks.find("BCV")] = 'X';
  for (const std::string& bytes :
       {std::string(), notOgg, file.substr(0, 40), file.substr(0, 200), badCodebooks}) {
    // The bytes are not printable, so the failure message gives only their length.
    EXPECT_EQ(kit::OggDecoder::Open(Bytes(bytes)), nullptr) << bytes.size() << " bytes";
  }
}

TEST(OggDecoderTest, DamagedAudioDecodesWhatIsLeftAndStops) {
  constexpr int kFrames = 5 * 48000;
  const std::string file = EncodeOgg(MakeTone(kFrames, 48000, 2), 48000, 2);
  std::string scribbled = file;
  // XOR with 0xA5 over 64 bytes a third of the way in; the test expects Open still to succeed on
  // it.
  for (size_t i = file.size() / 3; i < file.size() / 3 + 64; ++i) scribbled[i] ^= 0xA5;
  for (const std::string& bytes : {file.substr(0, file.size() / 2), scribbled}) {
    auto decoder = kit::OggDecoder::Open(Bytes(bytes));
    ASSERT_NE(decoder, nullptr);
    const int64_t declared = decoder->format().frames;
    // A cut or damaged file may declare fewer frames than were encoded, never more.
    EXPECT_LE(declared, kFrames);
    // Room to spare: the decoder must stop by itself, within what it
    // declared.
    const int64_t room = kFrames + 4096;
    std::vector<int16_t> pcm(2 * room);
    int64_t total = 0;
    while (const int64_t got = decoder->Read(pcm.data() + 2 * total, room - total)) total += got;
    EXPECT_GT(total, 0);
    EXPECT_LE(total, declared);
  }
}

}  // namespace
