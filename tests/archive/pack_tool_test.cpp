// The pack command as a maintainer runs it: options, messages, and an
// archive the game then reads in place of the folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_access.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "tests/support/temp_tree.h"

namespace {

// status is the tool's exit code, or -1 when the pipe could not be opened or the tool did not exit
// normally; output holds stdout and stderr together.
struct PackRun {
  int status;
  std::string output;
};

PackRun Pack(const std::string& arguments) {
  // The arguments reach the shell as written, so quotes such as '*.png=stored' are removed before
  // the tool sees them; 2>&1 brings error messages into the captured output.
  const std::string command = std::string(PACK_TOOL) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  PackRun run{-1, ""};
  if (pipe == nullptr) return run;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  const int status = pclose(pipe);
  // A tool killed by a signal reports -1, which none of the expected statuses (0, 1 or 2) matches.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Read(const std::string& path) {
  const auto bytes = kit::ReadWholeFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

TEST(PackToolTest, PacksAFolderTheGameThenReadsInItsPlace) {
  testing_support::TempTree tree;
  tree.Write("data/trial/script/story.txt", "@@msg:hello\n");
  tree.Write("data/trial/img/bg/a.png", std::string(5000, 'p'));
  tree.Write("data/trial/sound/se/Cancel.ogg", "upper");
  tree.Write("data/trial/sound/se/cancel.ogg", "lower");
  const PackRun run = Pack("--key packKey --coding lz+huffman --code '*.png=stored' "
                       "--huffman-part 1 data/trial data/trial.dxa");
  EXPECT_EQ(run.status, 0) << run.output;
  // Names that differ only in case are packed, with a warning.
  EXPECT_NE(run.output.find("warning: sound/se/cancel.ogg"), std::string::npos) << run.output;
  // With the loose folder gone, the reads below can only come from trial.dxa.
  std::filesystem::remove_all(std::filesystem::path(tree.root()) / "data/trial");

  headless::Install();
  ASSERT_EQ(chdir((tree.root() + "/data").c_str()), 0);
  SetArchiveExtension("dxa");
  SetArchiveKey("packKey");
  SetUseArchive(1);
  EXPECT_EQ(Read("trial/script/story.txt"), "@@msg:hello\n");
  EXPECT_EQ(Read("trial/img/bg/a.png"), std::string(5000, 'p'));
  EXPECT_EQ(Read("trial/sound/se/Cancel.ogg"), "upper");
  // Switched back off so later tests in the same process read loose files again.
  SetUseArchive(0);
}

TEST(PackToolTest, RefusesBadCommandLines) {
  testing_support::TempTree tree;
  tree.Write("trial/a.txt", "a");
  // Each must exit with status 2 and a message: no arguments, no destination, an unknown coding, a
  // pattern without a coding, a Huffman part of 255, --key without a value, an unknown option, a
  // destination inside the source.
  for (const char* arguments :
       {"", "trial", "--coding zip trial t.dxa", "--code '*.png' trial t.dxa",
        "--huffman-part 255 trial t.dxa", "--key", "--frobnicate trial t.dxa",
        "trial trial/inside.dxa"}) {
    const PackRun run = Pack(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_FALSE(run.output.empty()) << arguments;
  }
  // A missing source exits 1, not the usage status 2, and no archive is left behind.
  const PackRun missing = Pack("nowhere nowhere.dxa");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("nowhere: no such folder"), std::string::npos) << missing.output;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(tree.root()) / "nowhere.dxa"));
}

}  // namespace
