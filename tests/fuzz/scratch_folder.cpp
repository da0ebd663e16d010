#include "tests/fuzz/scratch_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzing {

void EnterScratchFolder(const char* name) {
  std::string folder = std::string("/tmp/") + name + "-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) std::abort();
  std::error_code error;
  std::filesystem::create_directory("save", error);
  if (error) std::abort();
}

}  // namespace fuzzing
