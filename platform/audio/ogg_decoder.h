// Ogg Vorbis to interleaved 16-bit PCM, with libvorbisfile, from a file image
// held in memory (so the bytes may come from a folder or an archive alike).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "archive/loop_points.h"

struct OggVorbis_File;

namespace kit {

struct OggMemory;

// Limits of what the kit plays; anything beyond them is refused as damaged
// or not meant for it.
constexpr size_t kMaxSoundFileBytes = size_t{256} << 20;
constexpr int kMaxSoundChannels = 2;
constexpr int kMinSoundRate = 8000;
constexpr int kMaxSoundRate = 192000;
constexpr int64_t kMaxSoundSeconds = 30 * 60;

struct SoundFormat {
  int rate = 0;
  int channels = 0;
  int64_t frames = 0;  // the length the stream declares
};

class OggDecoder {
 public:
  // Reads the stream's headers and its declared length. Null for data that
  // is not Ogg Vorbis, is damaged before its audio starts, has no audio,
  // changes format between chained streams, or is beyond the limits above.
  static std::unique_ptr<OggDecoder> Open(std::vector<uint8_t> bytes);
  ~OggDecoder();
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;

  const SoundFormat& format() const { return format_; }
  // The loop its "LOOPSTART=" and "LOOPLENGTH=" comments give, if any.
  const std::optional<LoopPoints>& commentLoop() const { return commentLoop_; }

  // Decodes up to `maxFrames` further frames into `out`; returns how many.
  // 0 means the end: of the data, or of what damage leaves readable.
  int64_t Read(int16_t* out, int64_t maxFrames);

 private:
  OggDecoder();

  // Both stay where they are for the decoder's life: libvorbisfile keeps
  // pointers to them.
  std::unique_ptr<OggMemory> memory_;
  std::unique_ptr<OggVorbis_File> file_;
  bool open_ = false;
  SoundFormat format_;
  std::optional<LoopPoints> commentLoop_;
};

}  // namespace kit
