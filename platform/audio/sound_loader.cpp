#include "platform/audio/sound_loader.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace kit {
namespace {

// Every sound is looked at, not only music: the side file is found by the
// sound's name alone, and the game decides only later how it plays a sound.
std::optional<LoopPoints> AuthoredLoop(FileAccess& access, const std::string& path,
                                       const OggDecoder& decoder) {
  std::optional<LoopPoints> loop;
  if (std::optional<std::string> sideFile = MakeLoopPointFilePath(path)) {
    loop = ReadLoopPointFile(access, *sideFile);
  }
  return loop ? loop : decoder.commentLoop();
}

}  // namespace

PreparedSound PrepareOggSound(FileAccess& access, const std::string& path) {
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(access, path);
  if (!bytes) {
    return {};
  }
  std::unique_ptr<OggDecoder> decoder = OggDecoder::Open(std::move(*bytes));
  if (!decoder) {
    return {};
  }
  const SoundFormat& format = decoder->format();
  std::shared_ptr<PcmBuffer> pcm = PcmBuffer::Create(format.rate, format.channels, format.frames);
  if (!pcm) {
    return {};
  }
  // A second of audio decodes in a few milliseconds.
  const int64_t head = std::min<int64_t>(format.rate, format.frames);
  const int64_t got = decoder->Read(pcm->WriteCursor(), head);
  if (got == 0) {
    return {};  // headers, but no audio that decodes
  }
  pcm->Commit(got);
  PreparedSound prepared{{pcm, AuthoredLoop(access, path, *decoder)}, nullptr};
  if (got < head || pcm->Room() == 0) {
    pcm->Finish();
  } else {
    prepared.rest = std::move(decoder);
  }
  return prepared;
}

LoadedSound LoadOggSound(const std::string& path, DecodeWorker& worker) {
  PreparedSound prepared = PrepareOggSound(CurrentFileAccess(), path);
  if (prepared.rest) {
    worker.Add(std::move(prepared.rest), prepared.sound.pcm);
  }
  return std::move(prepared.sound);
}

}  // namespace kit
