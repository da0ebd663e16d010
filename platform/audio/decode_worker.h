// Finishes decoding long sounds on a thread of its own, so loading a music
// track never holds up a frame for its whole decode.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/ogg_decoder.h"
#include "platform/audio/pcm_buffer.h"

namespace kit {

class DecodeWorker {
 public:
  DecodeWorker() = default;
  // Stops the thread. Sounds it had not finished end where their decode
  // stands, so nobody waits for them for ever.
  ~DecodeWorker();
  DecodeWorker(const DecodeWorker&) = delete;
  DecodeWorker& operator=(const DecodeWorker&) = delete;

  // Decodes the rest of `decoder` into `pcm` and finishes it. A sound that
  // nobody holds any more is dropped half way.
  void Add(std::unique_ptr<OggDecoder> decoder, std::weak_ptr<PcmBuffer> pcm);

 private:
  struct Job {
    std::unique_ptr<OggDecoder> decoder;
    std::weak_ptr<PcmBuffer> pcm;
  };

  void Run();
  // Decodes one piece of the job; false once it is done.
  static bool Step(Job& job);
  static void Abandon(Job& job);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> pending_;
  bool stopping_ = false;
  std::thread thread_;  // started with the first job
};

}  // namespace kit
