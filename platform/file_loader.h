// Pictures and sounds decoded, and other files read, ahead of use on loader
// threads. The game names the files it is about to need; a load of a file
// already decoded takes the result at once, and one still decoding waits for that file alone. Results
// nobody asked for yet are kept until asked for, so a wrong guess costs
// memory, never a different result; a result read through a file access no
// longer in force is not used. Used from the game thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/sound_loader.h"
#include "platform/backend.h"
#include "platform/file_access.h"

namespace kit {

enum class LoadKind { Picture, Sound, Bytes };

struct LoadResult {
  std::shared_ptr<const Pixels> picture;      // pictures; null when it cannot be loaded
  PreparedSound sound;                        // sounds
  std::optional<std::vector<uint8_t>> bytes;  // other files, whole
};

// Decodes counted by where they ran.
struct LoadCounts {
  int ahead = 0;     // on a loader thread
  int onCaller = 0;  // on the thread that asked, never asked for ahead
};

class FileLoader {
 public:
  explicit FileLoader(int threads);
  // Drops what is queued and waits for the decodes under way.
  ~FileLoader();
  FileLoader(const FileLoader&) = delete;
  FileLoader& operator=(const FileLoader&) = delete;

  // Queues the file unless it is queued or decoded already. `key` names the
  // file whatever the spelling of `path`.
  void Prefetch(LoadKind kind, const std::string& key, const std::string& path);

  // The decoded file: taken from the loader (waiting while a loader thread
  // decodes it, first in the queue) or, when it was never asked for, decoded
  // here.
  LoadResult Take(LoadKind kind, const std::string& key, const std::string& path);
  // The same for a file asked for ahead only; nullopt when it was not.
  std::optional<LoadResult> TakeAsked(LoadKind kind, const std::string& key);
  // A copy of a file read ahead and not yet taken, left for the take; nullopt
  // while it is still queued or being read, and when there is none to use.
  std::optional<std::vector<uint8_t>> PeekBytes(const std::string& key);

  LoadCounts counts();

 private:
  enum class JobState { Queued, Running, Done };
  struct Job {
    LoadKind kind;
    std::string path;
    std::shared_ptr<FileAccess> access;  // the access in force when it was asked for
    JobState state = JobState::Queued;
    LoadResult result;
  };
  using Key = std::pair<LoadKind, std::string>;

  void Run();
  void StartThreads();
  // Unqueues and forgets a job; a decode under way finishes unclaimed.
  void Drop(std::map<Key, std::shared_ptr<Job>>::iterator job);

  const int threadCount_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a job queued, or stopping
  std::condition_variable done_;  // a job finished
  std::map<Key, std::shared_ptr<Job>> jobs_;
  std::deque<std::shared_ptr<Job>> queue_;
  LoadCounts counts_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;  // started with the first prefetch
};

}  // namespace kit
