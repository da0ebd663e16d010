#include "tests/fuzz/memory_kit.h"

#include <memory>

#include "platform/headless/headless.h"
#include "platform/kit.h"

namespace fuzzing {
namespace {

// An input opens at most a few hundred files or pictures: far from the
// kit's 16 million handles of a kind in this many inputs.
constexpr long kInputsPerKit = 20000;

void InstallKit() {
  headless::Options options;
  options.recordFrames = false;
  headless::Install(options);
  StartKit();
}

}  // namespace

MemoryTree::MemoryTree(std::unique_ptr<MemoryFiles> files) {
  static long inputs = 0;
  if (inputs++ % kInputsPerKit == 0) InstallKit();
  kit::InstallFileAccess(std::move(files));
  ClearDebugText();
}

MemoryTree::~MemoryTree() { kit::InstallFileAccess(std::make_unique<MemoryFiles>()); }

}  // namespace fuzzing
