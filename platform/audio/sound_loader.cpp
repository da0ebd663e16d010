#include "platform/audio/sound_loader.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/audio/ogg_decoder.h"
#include "platform/file_access.h"

namespace kit {

std::shared_ptr<PcmBuffer> LoadOggSound(const std::string& path, DecodeWorker& worker) {
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) {
    return nullptr;
  }
  std::unique_ptr<OggDecoder> decoder = OggDecoder::Open(std::move(*bytes));
  if (!decoder) {
    return nullptr;
  }
  const SoundFormat& format = decoder->format();
  std::shared_ptr<PcmBuffer> pcm = PcmBuffer::Create(format.rate, format.channels, format.frames);
  if (!pcm) {
    return nullptr;
  }
  // A second of audio decodes in a few milliseconds.
  const int64_t head = std::min<int64_t>(format.rate, format.frames);
  const int64_t got = decoder->Read(pcm->WriteCursor(), head);
  if (got == 0) {
    return nullptr;  // headers, but no audio that decodes
  }
  pcm->Commit(got);
  if (got < head || pcm->Room() == 0) {
    pcm->Finish();
  } else {
    worker.Add(std::move(decoder), pcm);
  }
  return pcm;
}

}  // namespace kit
