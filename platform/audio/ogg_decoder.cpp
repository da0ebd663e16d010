#include "platform/audio/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace kit {

// libvorbisfile's view of the bytes: a file it reads, seeks and tells in.
struct OggMemory {
  std::vector<uint8_t> bytes;
  size_t position = 0;
};

namespace {

size_t ReadSource(void* buffer, size_t size, size_t count, void* source) {
  OggMemory& in = *static_cast<OggMemory*>(source);
  if (size == 0) {
    return 0;
  }
  const size_t items = std::min(count, (in.bytes.size() - in.position) / size);
  std::memcpy(buffer, in.bytes.data() + in.position, items * size);
  in.position += items * size;
  return items;
}

int SeekSource(void* source, ogg_int64_t offset, int whence) {
  OggMemory& in = *static_cast<OggMemory*>(source);
  const int64_t size = static_cast<int64_t>(in.bytes.size());
  int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(in.position); break;
    case SEEK_END: base = size; break;
    default: return -1;
  }
  int64_t target = 0;
  if (__builtin_add_overflow(base, offset, &target) || target < 0 || target > size) {
    return -1;
  }
  in.position = static_cast<size_t>(target);
  return 0;
}

long TellSource(void* source) {
  return static_cast<long>(static_cast<OggMemory*>(source)->position);
}

constexpr bool kHostBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// Every chained stream must sound alike: the buffer has one rate and one
// channel count.
bool UniformFormat(OggVorbis_File& file, int rate, int channels) {
  const long links = ov_streams(&file);
  for (long link = 0; link < links; ++link) {
    const vorbis_info* info = ov_info(&file, static_cast<int>(link));
    if (info == nullptr || info->rate != rate || info->channels != channels) {
      return false;
    }
  }
  return true;
}

}  // namespace

OggDecoder::OggDecoder()
    : memory_(std::make_unique<OggMemory>()), file_(std::make_unique<OggVorbis_File>()) {}

OggDecoder::~OggDecoder() {
  if (open_) {
    ov_clear(file_.get());
  }
}

std::unique_ptr<OggDecoder> OggDecoder::Open(std::vector<uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > kMaxSoundFileBytes) {
    return nullptr;
  }
  std::unique_ptr<OggDecoder> decoder(new OggDecoder());
  decoder->memory_->bytes = std::move(bytes);
  // No close callback: the decoder owns the bytes.
  const ov_callbacks callbacks{ReadSource, SeekSource, nullptr, TellSource};
  if (ov_open_callbacks(decoder->memory_.get(), decoder->file_.get(), nullptr, 0, callbacks) != 0) {
    return nullptr;
  }
  decoder->open_ = true;
  OggVorbis_File& file = *decoder->file_;
  const vorbis_info* info = ov_info(&file, -1);
  const ogg_int64_t frames = ov_pcm_total(&file, -1);
  if (info == nullptr || info->channels < 1 || info->channels > kMaxSoundChannels ||
      info->rate < kMinSoundRate || info->rate > kMaxSoundRate || frames <= 0 ||
      frames > info->rate * kMaxSoundSeconds ||
      !UniformFormat(file, static_cast<int>(info->rate), info->channels)) {
    return nullptr;
  }
  decoder->format_ = {static_cast<int>(info->rate), info->channels, frames};
  // Read now: once decoding moves into a later chained stream, ov_comment
  // answers for that one.
  if (const vorbis_comment* comments = ov_comment(&file, -1)) {
    decoder->commentLoop_ = ReadLoopPointComments(*comments, frames);
  }
  return decoder;
}

int64_t OggDecoder::Read(int16_t* out, int64_t maxFrames) {
  const int frameBytes = format_.channels * static_cast<int>(sizeof(int16_t));
  char* cursor = reinterpret_cast<char*>(out);
  int64_t done = 0;
  while (done < maxFrames) {
    // libvorbisfile takes an int length; ask in pieces it can express.
    const int64_t want = std::min<int64_t>(maxFrames - done, 1 << 16);
    int bitstream = 0;
    const long got = ov_read(file_.get(), cursor, static_cast<int>(want * frameBytes),
                             kHostBigEndian ? 1 : 0, 2, 1, &bitstream);
    if (got == OV_HOLE) {
      continue;  // a gap in the data: the audio goes on after it
    }
    if (got <= 0) {
      break;  // the end, or damage that nothing can be read past
    }
    cursor += got;
    done += got / frameBytes;
  }
  return done;
}

}  // namespace kit
