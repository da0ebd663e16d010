// Arbitrary bytes as the first story script, run for a few hundred frames
// with a player who keeps pressing Enter and Down.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/headless/headless.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "tests/fuzz/memory_files.h"
#include "tests/fuzz/scratch_folder.h"

// The settings screens write under save/: keep that in a folder of our own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterScratchFolder("script-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto files = std::make_unique<fuzzing::MemoryFiles>();
  files->Put("trial/script/firstreade.txt", std::string(reinterpret_cast<const char*>(data), size));
  // "@@ChangeScript" to this name reloads the same input.
  files->Put("trial/script/again.txt", std::string(reinterpret_cast<const char*>(data), size));

  headless::Options options;
  options.closeAfterFrames = 300;
  options.recordFrames = false;
  for (int frame = 1; frame < 300; frame += 3) options.input.HoldKey(kKeyEnter, frame, frame);
  for (int frame = 2; frame < 300; frame += 7) options.input.HoldKey(kKeyDown, frame, frame);
  headless::Install(options);
  kit::InstallFileAccess(std::move(files));
  GameMain();
  kit::InstallFileAccess(nullptr);
  return 0;
}
