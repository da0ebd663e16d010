// Arbitrary bytes as an Ogg Vorbis sound of the data tree, with the page
// checksums set right first, loaded from memory the way the kit loads one:
// headers, loop comments and the first second at once, the rest on the
// decode worker. A sound that loads has a format within the kit's limits, a
// loop (when its comments give one) inside its declared length, and never
// more frames than its buffer holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/decode_worker.h"
#include "platform/audio/sound_loader.h"
#include "tests/fuzz/checksum_repair.h"
#include "tests/fuzz/memory_files.h"

namespace {

constexpr const char* kPath = "trial/sound/se/fuzz.ogg";

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  fuzzing::RepairOggPageCrcs(file);
  fuzzing::MemoryFiles files;
  files.Put(kPath, std::string(file.begin(), file.end()));
  // Kept for the run: its thread starts with the first long sound.
  static kit::DecodeWorker* worker = new kit::DecodeWorker;

  kit::PreparedSound prepared = kit::PrepareOggSound(files, kPath);
  const std::shared_ptr<kit::PcmBuffer> pcm = prepared.sound.pcm;
  if (!pcm) {
    Check(!prepared.rest && !prepared.sound.loop);
    return 0;
  }
  Check(pcm->channels() >= 1 && pcm->channels() <= kit::kMaxSoundChannels);
  Check(pcm->rate() >= kit::kMinSoundRate && pcm->rate() <= kit::kMaxSoundRate);
  if (const auto& loop = prepared.sound.loop) {
    Check(loop->start >= 0 && loop->start < loop->end && loop->end <= pcm->capacity());
  }
  if (prepared.rest) worker->Add(std::move(prepared.rest), pcm);
  // One frame past the capacity, so this returns once the sound is finished:
  // the worker finishes it a step after the step that fills the buffer.
  pcm->WaitFor(pcm->capacity() + 1);
  Check(pcm->Finished() && pcm->Written() >= 1 && pcm->Written() <= pcm->capacity());
  return 0;
}
