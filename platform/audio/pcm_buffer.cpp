/*
 * Creates the fixed-size sample store and publishes the writer's progress to readers. Commit and
 * Finish change their atomics under progressMutex_ and only then wake every waiter, so WaitFor,
 * which checks under the same mutex, cannot miss a wake-up between its check and its sleep.
 */
#include "platform/audio/pcm_buffer.h"

#include <new>

namespace kit {

PcmBuffer::PcmBuffer(int rate, int channels, int64_t capacity, std::unique_ptr<int16_t[]> samples)
    : rate_(rate), channels_(channels), capacity_(capacity), samples_(std::move(samples)) {}

std::shared_ptr<PcmBuffer> PcmBuffer::Create(int rate, int channels, int64_t capacityFrames) {
  if (rate <= 0 || channels <= 0 || capacityFrames < 0) {
    return nullptr;
  }
  // Left uninitialised: a long track's pages are only touched as it decodes.
  std::unique_ptr<int16_t[]> samples(new (std::nothrow)
                                         int16_t[static_cast<size_t>(capacityFrames) * channels]);
  // The nothrow form gives null rather than throwing when the allocation fails.
  if (!samples) {
    return nullptr;
  }
  return std::shared_ptr<PcmBuffer>(
      new PcmBuffer(rate, channels, capacityFrames, std::move(samples)));
}

void PcmBuffer::WaitFor(int64_t frames) const {
  std::unique_lock<std::mutex> lock(progressMutex_);
  progressed_.wait(lock, [&] { return Finished() || Written() >= frames; });
}

void PcmBuffer::Commit(int64_t frames) {
  {
    std::lock_guard<std::mutex> lock(progressMutex_);
    // Load, add and store instead of fetch_add: this holds only while a single writer commits.
    written_.store(Written() + frames, std::memory_order_release);
  }
  progressed_.notify_all();
}

void PcmBuffer::Finish() {
  {
    std::lock_guard<std::mutex> lock(progressMutex_);
    finished_.store(true, std::memory_order_release);
  }
  progressed_.notify_all();
}

}  // namespace kit
