/*
 * Each call makes a fresh /tmp folder with a random suffix and records it. At normal exit, every
 * recorded folder is removed, and errors during removal are ignored. EnterScratchFolder then moves
 * into that folder and makes save/ there, aborting on any failure.
 */
#include "tests/fuzz/scratch_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzing {
namespace {

std::vector<std::string>& FoldersToRemove() {
  static std::vector<std::string> folders;
  return folders;
}

void RemoveScratchFolders() {
  for (const std::string& folder : FoldersToRemove()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
}

std::string MakeScratchFolder(const char* name) {
  std::string folder = std::string("/tmp/") + name + "-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) std::abort();
  // The exit handler is registered only with the first folder, so it runs once however many
  // folders are made.
  if (FoldersToRemove().empty()) std::atexit(RemoveScratchFolders);
  FoldersToRemove().push_back(folder);
  return folder;
}

}  // namespace

void EnterScratchFolder(const char* name) {
  const std::string folder = MakeScratchFolder(name);
  if (chdir(folder.c_str()) != 0) std::abort();
  std::error_code error;
  std::filesystem::create_directory("save", error);
  if (error) std::abort();
}

}  // namespace fuzzing
