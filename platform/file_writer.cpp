/*
 * Runs the jobs queued for the writer thread. Queue hands out rising tickets and counts each
 * file's unfinished jobs. Run takes jobs one at a time, carries each out with the lock released,
 * then stores its outcome in a ring of slots, adds any failure to a bounded list and wakes the
 * waiters. Everything shared sits under one mutex, and the thread starts with the first job.
 */
#include "platform/file_writer.h"

#include <utility>

#include "platform/saved_file.h"

namespace kit {

FileWriter::~FileWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

int FileWriter::Queue(FileJob job) {
  int ticket = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ticket = ++lastTicket_;
    ++unfinished_[job.key];
    queue_.push_back({ticket, std::move(job)});
    // Started on the first job only, so a writer that never queues anything never starts a thread;
    // the destructor joins it only when it was started.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
  return ticket;
}

int FileWriter::Outcome(int ticket) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (ticket <= 0 || ticket > lastTicket_) return kWriteUnknown;
  // Jobs finish in ticket order, so any ticket above the last finished one is still queued or
  // running.
  if (ticket > lastFinished_) return kWritePending;
  // Each slot is reused every kOutcomesKept jobs: ticket 70 overwrites ticket 6, so a later lookup
  // of 6 finds 70 stored and gives kWriteUnknown.
  const int* kept = outcomes_[ticket % kOutcomesKept];
  return kept[0] == ticket ? kept[1] : kWriteUnknown;
}

bool FileWriter::TakeFailure(std::string* path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (failures_.empty()) return false;
  *path = std::move(failures_.front());
  failures_.pop_front();
  return true;
}

void FileWriter::WaitFor(const std::string& key) {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return unfinished_.count(key) == 0; });
}

void FileWriter::WaitForAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Only jobs queued up to now are waited for; jobs queued later do not stretch the wait.
  const int last = lastTicket_;
  done_.wait(lock, [&] { return lastFinished_ >= last; });
}

bool FileWriter::Carry(const FileJob& job) {
  switch (job.kind) {
    case FileJobKind::kReplace:
      // A held file refuses every later replace, so contents that could not be moved aside are
      // never written over.
      return held_.count(job.key) == 0 && ReplaceFileWhole(job.key, job.bytes, false);
    case FileJobKind::kCreate:
      // Only ever writes where nothing is, so never over a held file.
      return ReplaceFileWhole(job.key, job.bytes, true);
    case FileJobKind::kKeepAside:
      // A failed move marks the file held and a later successful one frees it again.
      if (!MoveFileAside(job.key, job.keptKey)) {
        held_.insert(job.key);
        return false;
      }
      held_.erase(job.key);
      return true;
    case FileJobKind::kRemoveTemporaries:
      RemoveWriteTemporaries(job.key);
      return true;
  }
  return false;
}

void FileWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Stopping waits for the queue: a save handed over is a save made.
    if (queue_.empty()) return;
    Queued next = std::move(queue_.front());
    queue_.pop_front();
    // The lock is released during the write, so Queue, Outcome and TakeFailure never wait on the
    // disk.
    lock.unlock();
    const bool done = Carry(next.job);
    lock.lock();
    int* kept = outcomes_[next.ticket % kOutcomesKept];
    kept[0] = next.ticket;
    kept[1] = done ? kWriteDone : kWriteFailed;
    lastFinished_ = next.ticket;
    if (!done) {
      // Once 64 failures are waiting, the oldest is dropped to make room.
      if (failures_.size() == kFailuresKept) failures_.pop_front();
      failures_.push_back(next.job.kind == FileJobKind::kKeepAside ? next.job.keptPath
                                                                    : next.job.path);
    }
    // The count is erased at zero because WaitFor waits for the key to be absent, not for a zero
    // count.
    if (--unfinished_[next.job.key] == 0) unfinished_.erase(next.job.key);
    done_.notify_all();
  }
}

}  // namespace kit
