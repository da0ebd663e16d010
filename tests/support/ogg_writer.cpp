/*
 * Produces Ogg Vorbis data in memory for tests. MakeTone synthesizes interleaved 16-bit sine
 * waves, and EncodeOgg passes such samples through libvorbis's VBR encoder and libogg's page
 * packer into one string. The encoder needs a fixed order: headers first on pages of their own,
 * then audio blocks, then an end-of-stream signal. Encoding runs until a page carries the
 * end-of-stream flag.
 */
#include "tests/support/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace testing_support {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// The most frames handed to the encoder per analysis buffer.
constexpr int kBlockFrames = 1024;

void AppendPage(const ogg_page& page, std::string& out) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

// Channel c plays 440·(c+1) Hz, so at 44100 Hz channel 1 is at 880 Hz. The amplitude is 16000 of a
// possible 32767.
std::vector<int16_t> MakeTone(int frames, int rate, int channels) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      const double hertz = 440.0 * (c + 1);
      samples[static_cast<size_t>(i) * channels + c] =
          static_cast<int16_t>(std::lround(16000.0 * std::sin(kTwoPi * hertz * i / rate)));
    }
  }
  return samples;
}

std::string EncodeOgg(const std::vector<int16_t>& samples, int rate, int channels,
                      const std::vector<std::string>& comments) {
  vorbis_info info;
  vorbis_info_init(&info);
  // The quality is 0.5 on libvorbis's VBR scale.
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) {
    std::abort();  // a rate or channel count the encoder has no mode for
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  for (const std::string& text : comments) vorbis_comment_add(&comment, text.c_str());
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The stream serial is fixed at 1, and the output holds one logical stream only.
  ogg_stream_init(&stream, 1);

  std::string out;
  ogg_packet header, commentHeader, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

  // Integer division drops a trailing partial frame if the sample count is not a multiple of
  // channels.
  const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
  int64_t done = 0;
  bool ended = false;
  while (!ended) {
    // count falls to 0 once every frame is fed. For empty input that happens on the first pass, so
    // the end is signalled at once.
    const int count = static_cast<int>(std::min<int64_t>(kBlockFrames, frames - done));
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) {
          // Dividing by 32768 maps the int16 range onto [-1, 1) for the float analysis buffer.
          buffer[c][i] = samples[static_cast<size_t>(done + i) * channels + c] / 32768.0f;
        }
      }
      done += count;
    }
    vorbis_analysis_wrote(&dsp, count);  // 0 marks the end
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        // Pages are taken as soon as they are full. The loop ends only when the encoder, having
        // been told of the end, emits the page with the eos flag.
        while (ogg_stream_pageout(&stream, &page) != 0) {
          AppendPage(page, out);
          ended = ogg_page_eos(&page) != 0;
        }
      }
    }
  }
  // Each state is cleared in the reverse order of its initialization.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace testing_support
