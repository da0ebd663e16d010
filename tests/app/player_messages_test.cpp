// What a player or an author is told when the game meets something it
// cannot use: the game started from the wrong folder, an archive packed with
// another key, a wait word the runner does not know, a script saved in the
// wrong encoding or holding a zero byte, a picture added without a name.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/lines.h"
#include "tests/support/temp_tree.h"

namespace {

using testing_support::TempTree;

// The first script the game reads, as a path inside the temporary tree.
constexpr const char* kFirst = "trial/script/firstreade.txt";

// The lines, then a wait that outlasts the run.
std::string Script(const std::vector<std::string>& lines) {
  return testing_support::JoinLines(lines) + "@@waite:time,100\n@@leadEnd\n";
}

// makeTree adds the case's files on top of the two empty lists the test writes first.
struct MessageCase {
  const char* name;
  std::function<void(const TempTree&)> makeTree;
  std::string standardError;  // what ends the one line expected there, or empty
  std::string debugText;      // the whole debug text after the run
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

// The search resumes one character after each match, so overlapping matches count: "aa" in "aaa"
// gives 2.
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// WrongFolder writes no script at all, so the game reports the unread first script in the debug
// text and prints the start-up hint on standard error.
const MessageCase kCases[] = {
    {"WrongFolder", [](const TempTree&) {},
     "; start the game from its data folder (cd data && ../build-play/app/amberLanternMist, or "
     "tools/play.sh)\n",
     "スクリプト trial/script/firstreade.txt を読み込みませんでした\n"},
    {"WrongArchiveKey",
     [](const TempTree& tree) {
       // The archive holds a packed first script but is made with a different key, so the loose
       // script's "loose" is what gets printed.
       PackOptions options;
       options.keyText = "not the game's key";
       tree.Write("trial.dxa", archive_testing::PackToString(
                                   {{"script/firstreade.txt", Script({"@@print:packed"})}}, options));
       tree.Write(kFirst, Script({"@@print:loose"}));
     },
     "trial.dxa: its file table does not decode with the game's key (wrong key or damaged); "
     "reading loose files instead\n",
     "loose\n"},
    {"UnknownWaitWord",
     [](const TempTree& tree) { tree.Write(kFirst, Script({"@@print:a", "@@waite:pause", "@@print:b"})); },
     "", "a\nScriptError ScriptLine 2：@@waite:pause\n"},
    {"Utf16LittleEndianScript",
     [](const TempTree& tree) { tree.Write(kFirst, std::string("\xFF\xFE@\0@\0p\0\n\0", 10)); },
     "",
     "スクリプト trial/script/firstreade.txt は UTF-16 LE で保存されています（UTF-8 "
     "で保存してください）\n"},
    {"Utf16BigEndianScript",
     [](const TempTree& tree) { tree.Write(kFirst, std::string("\xFE\xFF\0@\0@\0p\0\n", 10)); },
     "",
     "スクリプト trial/script/firstreade.txt は UTF-16 BE で保存されています（UTF-8 "
     "で保存してください）\n"},
    {"Utf16ScriptWithoutMark",
     [](const TempTree& tree) { tree.Write(kFirst, std::string("@\0@\0p\0\n\0", 8)); },
     "",
     "スクリプト trial/script/firstreade.txt は UTF-16 LE で保存されています（UTF-8 "
     "で保存してください）\n"},
    {"ZeroByteInAScriptLine",
     [](const TempTree& tree) { tree.Write(kFirst, Script({std::string("@@print:a\0b", 11)})); },
     "",
     "スクリプト trial/script/firstreade.txt の 1 行目に NUL バイトがあります（取り除いて読みます）\n"
     "ab\n"},
    {"ShiftJisScriptShownAsItComes",
     [](const TempTree& tree) {
       tree.Write(kFirst, Script({"@@print:a", "@@print:\x82\xA0", "@@print:\x82\xA2"}));
     },
     "",
     "スクリプト trial/script/firstreade.txt の 2 行目に UTF-8 でない文字があります（UTF-8 "
     "で保存してください）\n"
     "a\n\x82\xA0\n\x82\xA2\n"},
    {"Utf8MarkIsSkipped",
     [](const TempTree& tree) { tree.Write(kFirst, "\xEF\xBB\xBF" + Script({"@@print:first"})); },
     "", "first\n"},
    {"ImageAddWithoutName",
     [](const TempTree& tree) {
       // An img:add that gives only a path, with no name, is an unknown line to the runner.
       tree.WritePng("trial/img/chara/a.png", 4, 4);
       tree.Write(kFirst, Script({"@@img:add>trial/img/chara/a.png"}));
     },
     "", "ScriptError ScriptLine 1：@@img:add>trial/img/chara/a.png\n"},
};

class PlayerMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PlayerMessageTest, SaysWhyOnceWhereThePlayerOrAuthorLooks) {
  const MessageCase& c = GetParam();
  TempTree tree;
  // Both lists exist and are empty, so no "cannot open" message mixes into the expected debug
  // text.
  tree.Write("trial/img_list.txt", "");
  tree.Write("trial/sound_list.txt", "");
  c.makeTree(tree);

  headless::Options options;
  // Twenty frames run in every case, and the check below requires that many were recorded.
  options.closeAfterFrames = 20;
  headless::Install(options);
  ::testing::internal::CaptureStderr();
  GameMain();
  const std::string standardError = ::testing::internal::GetCapturedStderr();

  // An empty expectation means nothing at all reached standard error.
  if (c.standardError.empty()) {
    EXPECT_EQ(standardError, "");
  } else {
    // The expected ending must appear exactly once, and the single newline proves standard error
    // held one line.
    EXPECT_EQ(Occurrences(standardError, c.standardError), 1) << standardError;
    EXPECT_EQ(Occurrences(standardError, "\n"), 1) << standardError;
  }
  const std::vector<headless::Frame>& frames = headless::Frames();
  ASSERT_GE(frames.size(), 20u);
  // The frame before the last holds the finished debug text, as in the other tests that read it.
  EXPECT_EQ(frames[frames.size() - 2].debugText, c.debugText);
}

// Two adds of the same 4x4 picture, one without a name and one named b; only the second should
// reach the screen.
TEST(PlayerMessages, AnImageAddWithoutANameAddsNothing) {
  TempTree tree;
  tree.Write("trial/img_list.txt", "");
  tree.Write("trial/sound_list.txt", "");
  tree.WritePng("trial/img/chara/a.png", 4, 4);
  tree.Write(kFirst, Script({"@@img:add>trial/img/chara/a.png",
                             "@@img:add>trial/img/chara/a.png,b,10,10,0,0,1,0"}));
  headless::Options options;
  options.closeAfterFrames = 5;
  headless::Install(options);
  GameMain();
  // Only the named picture is drawn, in the first character place.
  int pictures = 0;
  const std::vector<headless::Frame>& frames = headless::Frames();
  for (const headless::DrawRecord& draw : frames[frames.size() - 2].draws) {
    // Only the test picture is 4 pixels wide, so a draw is counted when its sheet has that width.
    pictures += draw.image.sheet && draw.image.sheet->width == 4 ? 1 : 0;
  }
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(frames[frames.size() - 2].debugText,
            "ScriptError ScriptLine 1：@@img:add>trial/img/chara/a.png\n");
}

// The case's name becomes the test name, copied into a std::string because the field is a C
// string.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerMessageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MessageCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
