/*
 * Runs reads and decodes ahead on a pool of loader threads and hands each result to the caller
 * that later asks for the same kind and key. Prefetch queues one job per key. Take either waits
 * for that job, moving it to the front of the queue, or decodes on the caller's thread. mutex_
 * guards all job and queue state, wake_ signals queued work and done_ signals finished jobs.
 */
#include "platform/file_loader.h"

#include <algorithm>

#include "platform/png_codec.h"

namespace kit {
namespace {

// One decode of `path` through `access`, as a loader thread runs it.
LoadResult DecodeFile(LoadKind kind, FileAccess& access, const std::string& path) {
  LoadResult result;
  if (kind == LoadKind::Bytes) {
    result.bytes = ReadWholeFile(access, path);
    return result;
  }
  if (kind == LoadKind::Sound) {
    result.sound = PrepareOggSound(access, path);
    return result;
  }
  // Any kind other than Bytes and Sound is a picture; a failed read or PNG decode leaves every
  // field of the result empty.
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(access, path);
  if (bytes) {
    if (std::optional<Pixels> pixels = DecodePng(bytes->data(), bytes->size())) {
      result.picture = std::make_shared<const Pixels>(std::move(*pixels));
    }
  }
  return result;
}

}  // namespace

// Zero or negative counts still give one thread.
FileLoader::FileLoader(int threads) : threadCount_(std::max(1, threads)) {}

FileLoader::~FileLoader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // Queued jobs are dropped unstarted; a running decode completes before its join returns.
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void FileLoader::StartThreads() {
  // Threads start on the first prefetch, and only once.
  if (!threads_.empty()) return;
  for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { Run(); });
}

void FileLoader::Prefetch(LoadKind kind, const std::string& key, const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::shared_ptr<Job>& job = jobs_[{kind, key}];
    // A key already asked for, whether queued, running or done, is not queued again, and its first
    // path stays.
    if (job) return;
    job = std::make_shared<Job>();
    job->kind = kind;
    job->path = path;
    // Held so the job reads through the access in force now, even if another is installed before
    // it runs.
    job->access = SharedFileAccess();
    queue_.push_back(job);
    StartThreads();
  }
  wake_.notify_one();
}

std::optional<LoadResult> FileLoader::TakeAsked(LoadKind kind, const std::string& key) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto found = jobs_.find({kind, key});
  if (found == jobs_.end()) return std::nullopt;
  std::shared_ptr<Job> job = found->second;
  if (job->access != SharedFileAccess()) {
    // Read through an access no longer in force: not what a load reads now.
    Drop(found);
    return std::nullopt;
  }
  // Erased before waiting, so a second take finds nothing and the key may be prefetched afresh.
  jobs_.erase(found);
  if (job->state == JobState::Queued) {
    // Next for the loader threads, which are already running.
    queue_.erase(std::find(queue_.begin(), queue_.end(), job));
    queue_.push_front(job);
  }
  done_.wait(lock, [&] { return job->state == JobState::Done; });
  return std::move(job->result);
}

std::optional<std::vector<uint8_t>> FileLoader::PeekBytes(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = jobs_.find({LoadKind::Bytes, key});
  if (found == jobs_.end()) return std::nullopt;
  const Job& job = *found->second;
  // A read through an access no longer in force is dropped by the take.
  if (job.state != JobState::Done || job.access != SharedFileAccess()) return std::nullopt;
  // A copy; the bytes stay in the job for the later take.
  return job.result.bytes;
}

LoadResult FileLoader::Take(LoadKind kind, const std::string& key, const std::string& path) {
  // No job, or a stale one: decoded here on the caller's thread and counted as such.
  if (std::optional<LoadResult> asked = TakeAsked(kind, key)) return std::move(*asked);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_.onCaller;
  }
  return DecodeFile(kind, CurrentFileAccess(), path);
}

void FileLoader::Drop(std::map<Key, std::shared_ptr<Job>>::iterator job) {
  auto queued = std::find(queue_.begin(), queue_.end(), job->second);
  // A running job is in no queue; its thread completes it into the job, which the shared pointer
  // keeps alive and nobody reads.
  if (queued != queue_.end()) queue_.erase(queued);
  jobs_.erase(job);
}

LoadCounts FileLoader::counts() {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

void FileLoader::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    std::shared_ptr<Job> job = std::move(queue_.front());
    queue_.pop_front();
    job->state = JobState::Running;
    ++counts_.ahead;
    // Unlocked during the decode so that other threads and callers can proceed.
    lock.unlock();
    LoadResult result = DecodeFile(job->kind, *job->access, job->path);
    lock.lock();
    job->result = std::move(result);
    job->state = JobState::Done;
    // Every waiter is woken because waiters for different jobs share done_.
    done_.notify_all();
  }
}

}  // namespace kit
