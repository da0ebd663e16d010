// The headless kit as the loader targets use it: installed and started once
// (the loaders report on its debug text), frames not recorded, reading a data
// tree held in memory that each input puts in place. Installing the kit costs
// more than most inputs (its state, its loader threads), so it is kept.
#pragma once

#include <memory>

#include "tests/fuzz/memory_files.h"

namespace fuzzing {

// Makes `files` the tree the kit reads, with the debug text cleared, while it
// lives; an empty tree takes its place when it goes. So an input frees what
// it allocated, and libFuzzer, which runs an input again to look for a leak
// when it allocated more than it freed, runs each input once. The kit never
// reuses a handle, so once in a long while this installs it afresh before a
// run has used them up.
class MemoryTree {
 public:
  explicit MemoryTree(std::unique_ptr<MemoryFiles> files);
  ~MemoryTree();
  MemoryTree(const MemoryTree&) = delete;
  MemoryTree& operator=(const MemoryTree&) = delete;
};

}  // namespace fuzzing
