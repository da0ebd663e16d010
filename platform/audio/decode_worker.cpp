#include "platform/audio/decode_worker.h"

#include <algorithm>
#include <iterator>

namespace kit {
namespace {

// Frames decoded for one job before the next job gets its turn: small
// enough that a second track starts decoding at once, large enough that
// turn-taking costs nothing.
constexpr int64_t kStepFrames = 8192;

}  // namespace

DecodeWorker::~DecodeWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) {
    thread_.join();
  }
  for (Job& job : pending_) {
    Abandon(job);
  }
}

void DecodeWorker::Add(std::unique_ptr<OggDecoder> decoder, std::weak_ptr<PcmBuffer> pcm) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(Job{std::move(decoder), std::move(pcm)});
    if (!thread_.joinable()) {
      thread_ = std::thread(&DecodeWorker::Run, this);
    }
  }
  wake_.notify_all();
}

void DecodeWorker::Run() {
  std::vector<Job> active;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !pending_.empty() || !active.empty(); });
      if (stopping_) {
        break;
      }
      std::move(pending_.begin(), pending_.end(), std::back_inserter(active));
      pending_.clear();
    }
    // One piece of each in turn: a track loaded second does not wait for the
    // first one's whole decode.
    active.erase(std::remove_if(active.begin(), active.end(), [](Job& job) { return !Step(job); }),
                 active.end());
  }
  for (Job& job : active) {
    Abandon(job);
  }
}

bool DecodeWorker::Step(Job& job) {
  const std::shared_ptr<PcmBuffer> pcm = job.pcm.lock();
  if (!pcm) {
    return false;
  }
  const int64_t want = std::min(kStepFrames, pcm->Room());
  const int64_t got = want > 0 ? job.decoder->Read(pcm->WriteCursor(), want) : 0;
  if (got > 0) {
    pcm->Commit(got);
    return true;
  }
  pcm->Finish();
  return false;
}

void DecodeWorker::Abandon(Job& job) {
  if (const std::shared_ptr<PcmBuffer> pcm = job.pcm.lock()) {
    pcm->Finish();
  }
}

}  // namespace kit
