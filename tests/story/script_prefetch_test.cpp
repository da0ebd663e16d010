// The battle flow lines of a freshly loaded script name the files they will
// read, and the kit reads those ahead: opening one afterwards takes no file
// from the disk. A chapter is known only from a "@@SetStoryProgress" above
// the "@@NextStory".
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_state.h"
#include "tests/support/game_harness.h"

namespace {

struct NamedFiles {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> readAhead;
  std::vector<std::string> notReadAhead;
};

void PrintTo(const NamedFiles& c, std::ostream* out) { *out << c.name; }

const NamedFiles kCases[] = {
    {"BattleBuilt", {"@@CreateGame:sub"}, {"trial/script_list.txt"}, {}},
    {"EnemySet",
     {"@@EnemySet:m_a,s_a"},
     {"trial/script/move/m_a.txt", "trial/script/status/s_a.txt"},
     {}},
    {"NextStoryAfterProgress", {"@@SetStoryProgress:4", "@@NextStory"}, {"trial/script/story_4.txt"}, {}},
    {"NextStoryBeforeProgress", {"@@NextStory", "@@SetStoryProgress:5"}, {}, {"trial/script/story_5.txt"}},
    {"BattleEnd", {"@@end:trial/script/next.txt,top"}, {"trial/script/next.txt"}, {}},
    {"LoadGame", {"@@LoadGame:0"}, {"trial/script/basecamp.txt"}, {}},
    {"Rematch",
     {"@@Rematch"},
     {"trial/script/rematch.txt", "trial/script/move/m_yuzu.txt", "trial/script/status/s_karina.txt"},
     {}},
};

class ScriptPrefetchTest : public ::testing::TestWithParam<NamedFiles> {
 protected:
  // Opens the file; true when the disk was not read for it.
  static bool OpensFromAhead(const std::string& path) {
    const int opened = kit::State().filesOpened;
    const int file = OpenReadFile(path.c_str(), 0);
    EXPECT_NE(file, 0) << path;
    ReleaseHandle(file);
    return kit::State().filesOpened == opened;
  }

  testing_support::GameHarness harness;
};

TEST_P(ScriptPrefetchTest, TheFilesAFlowLineNamesAreReadAheadWhenItsScriptLoads) {
  const NamedFiles& c = GetParam();
  for (const auto& list : {c.readAhead, c.notReadAhead}) {
    for (const std::string& path : list) harness.tree().Write(path, "@@AAAAAA\n");
  }
  // Loading the first script is all that runs: none of its lines do.
  harness.WriteScript("trial/script/firstreade.txt", c.lines);
  harness.Start();
  for (const std::string& path : c.readAhead) EXPECT_TRUE(OpensFromAhead(path)) << path;
  for (const std::string& path : c.notReadAhead) EXPECT_FALSE(OpensFromAhead(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(FlowLines, ScriptPrefetchTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
