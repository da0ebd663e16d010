// The kit's writer thread: the game hands over a file's bytes and goes on
// while the thread replaces the file (platform/saved_file.h). Jobs run one
// at a time in the order given, so the writes of one file apply in that
// order; a read waits for the jobs of its file. Each job has a ticket whose
// outcome the game thread looks up later, and failures wait in a list until
// the game takes them. Used from the game thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/kit.h"

namespace kit {

enum class FileJobKind { kReplace, kCreate, kKeepAside, kRemoveTemporaries };

struct FileJob {
  FileJobKind kind = FileJobKind::kReplace;
  std::string path;      // as the game named it, for the failure list
  std::string key;       // the absolute path: the file whatever the current folder
  std::string bytes;     // kReplace, kCreate
  std::string keptPath;  // kKeepAside: where it goes, as the game named it
  std::string keptKey;   // and absolute
};

class FileWriter {
 public:
  FileWriter() = default;
  // Finishes every job queued.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Queues the job; its ticket (> 0).
  int Queue(FileJob job);
  // kWriteDone, kWritePending, kWriteFailed or kWriteUnknown (kit.h).
  int Outcome(int ticket);
  // The path of the oldest failure not taken yet; false when there is none.
  bool TakeFailure(std::string* path);
  // Returns once no job of the file `key` is queued or running.
  void WaitFor(const std::string& key);
  // Returns once every job queued so far is done.
  void WaitForAll();

 private:
  struct Queued {
    int ticket;
    FileJob job;
  };
  void Run();
  // Carries one job out; on the writer thread.
  bool Carry(const FileJob& job);

  // Outcomes of the latest jobs; the game looks at a job's within frames.
  static constexpr int kOutcomesKept = 64;
  // Failures nobody took: the oldest go first.
  static constexpr size_t kFailuresKept = 64;

  std::mutex mutex_;
  std::condition_variable wake_;  // a job queued, or stopping
  std::condition_variable done_;  // a job finished
  std::deque<Queued> queue_;
  std::map<std::string, int> unfinished_;  // jobs queued or running, by file
  int lastTicket_ = 0;
  int lastFinished_ = 0;
  int outcomes_[kOutcomesKept][2] = {};  // ticket, outcome
  std::deque<std::string> failures_;
  bool stopping_ = false;
  // Files whose refused contents could not be moved aside: nothing may be
  // written over them. Only the writer thread touches it.
  std::set<std::string> held_;
  std::thread thread_;  // started with the first job
};

}  // namespace kit
