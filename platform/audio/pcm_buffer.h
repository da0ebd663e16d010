// A sound's decoded frames: interleaved 16-bit samples at the sound's own
// rate, written front to back by one decoder while mixers read the part
// already written. The memory is taken whole at the start, so readers never
// see it move.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace kit {

class PcmBuffer {
 public:
  // Room for `capacityFrames` frames; null when the memory cannot be had.
  static std::shared_ptr<PcmBuffer> Create(int rate, int channels, int64_t capacityFrames);

  int rate() const { return rate_; }
  int channels() const { return channels_; }
  int64_t capacity() const { return capacity_; }
  const int16_t* samples() const { return samples_.get(); }

  // Frames written so far. Once the buffer is finished this is the sound's
  // length; read Finished() first to rely on that.
  int64_t Written() const { return written_.load(std::memory_order_acquire); }
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Blocks until at least `frames` frames are written or the buffer is
  // finished (offline rendering only: never on the device's thread).
  void WaitFor(int64_t frames) const;

  // The writer's side. Frames go in at WriteCursor(), at most Room() of them;
  // Commit publishes them. Finish ends the sound where it stands.
  int16_t* WriteCursor() { return samples_.get() + Written() * channels_; }
  int64_t Room() const { return capacity_ - Written(); }
  void Commit(int64_t frames);
  void Finish();

 private:
  PcmBuffer(int rate, int channels, int64_t capacity, std::unique_ptr<int16_t[]> samples);

  const int rate_;
  const int channels_;
  const int64_t capacity_;
  const std::unique_ptr<int16_t[]> samples_;
  std::atomic<int64_t> written_{0};
  std::atomic<bool> finished_{false};
  mutable std::mutex progressMutex_;
  mutable std::condition_variable progressed_;
};

}  // namespace kit
