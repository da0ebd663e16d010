// Every file call the program makes, caught at the C library: opens, reads,
// writes, syncs, renames and removals, whoever makes them (the game, the
// kit, the standard library's streams). Calls of the main thread are noted
// one by one with the frame they fell in and the time they took; those of
// the other threads (the kit's loader and writer threads) are only counted.
#pragma once

#include <string>
#include <vector>

namespace bench_support {

enum class FileCall { kOpen, kRead, kWrite, kSync, kRename, kRemove };
constexpr int kFileCallKinds = 6;
const char* FileCallName(FileCall call);

struct NotedFileCall {
  int frame;  // -1 outside the frames
  FileCall call;
  std::string path;  // for reads, writes and syncs, the path the file was opened with
  double ms;         // wall time inside the call
};

// The frame the main thread's next calls belong to (-1: none).
void SetFileCallFrame(int frame);
// The main thread's calls since the last take, in order; and how many calls
// the other threads made meanwhile.
std::vector<NotedFileCall> TakeMainThreadFileCalls(int* otherThreadCalls);

}  // namespace bench_support
