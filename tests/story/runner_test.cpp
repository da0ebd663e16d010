// The story runner and its commands, on the real game stepped headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/message.h"
#include "framework/wind_box.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "story/script_object.h"
#include "tests/support/game_harness.h"

namespace {

using testing_support::GameHarness;

constexpr const char* kFirst = "trial/script/firstreade.txt";

class RunnerTest : public ::testing::Test {
 protected:
  void StartWith(const std::vector<std::string>& lines, kit::InputScript input = {}) {
    harness.tree().CopyFromData("trial/sound/se/Decision.ogg");
    harness.WriteScript(kFirst, lines);
    headless::Options options;
    options.input = input;
    harness.Start(options);
  }

  ScriptObject& runner() { return *harness.game().story.get(); }
  const MessageWindow& window() { return runner().messageWindow(); }

  // How many times an effect file was started, over every frame so far.
  int StartsOf(const std::string& path) {
    auto cached = harness.game().soundCache.find(path);
    if (cached == harness.game().soundCache.end()) return 0;
    int starts = 0;
    for (const headless::Frame& frame : headless::Frames()) {
      for (const kit::SoundCall& call : frame.sounds) {
        if (call.op == kit::SoundOp::Start && call.handle == cached->second) ++starts;
      }
    }
    return starts;
  }

  GameHarness harness;
};

TEST_F(RunnerTest, OneLinePerFrame) {
  StartWith({"@@print:a", "@@print:b", "@@print:c"});
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "a\n");
  harness.Step(2);
  EXPECT_EQ(harness.DebugText(), "a\nb\nc\n");
  EXPECT_EQ(harness.line(), 3);
}

TEST_F(RunnerTest, PushWaitsForTheDecideAndPlaysItsSound) {
  kit::InputScript input;
  input.HoldKey(kKeyEnter, 5, 5);  // released, and so decided, in frame 6
  StartWith({"@@msg:こんにちは", "@@waite:push", "@@print:after"}, input);
  harness.Step(5);
  EXPECT_EQ(harness.state(), kStoryPush);
  EXPECT_EQ(window().nextIcon->scale, 2.0f);
  EXPECT_EQ(harness.DebugText(), "");
  EXPECT_EQ(StartsOf("trial/sound/se/Decision.ogg"), 0);

  harness.Step();  // the decide
  EXPECT_EQ(StartsOf("trial/sound/se/Decision.ogg"), 1);
  EXPECT_EQ(window().nextIcon->scale, 0.0f);
  EXPECT_EQ(harness.DebugText(), "");
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "after\n");
  EXPECT_EQ(StartsOf("trial/sound/se/Decision.ogg"), 1);
}

TEST_F(RunnerTest, DecideOutsideAWaitDoesNothing) {
  kit::InputScript input;
  input.HoldKey(kKeyEnter, 1, 1);
  StartWith({"@@waite:time,0.1", "@@print:a"}, input);
  harness.Step(3);
  EXPECT_EQ(StartsOf("trial/sound/se/Decision.ogg"), 0);
}

TEST_F(RunnerTest, TimedWaitHoldsExactlyItsFrames) {
  StartWith({"@@waite:time,0.5", "@@print:after"});
  // 0.5 s is 32 frames of 1/64 s: the wait line runs in frame 1 and its
  // update counts the first frame; the 32nd counted frame releases it.
  int frames = harness.StepUntilLine(1);
  EXPECT_EQ(frames, 32);
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "after\n");
}

TEST_F(RunnerTest, TimedWaitOfZeroPassesInItsFrame) {
  StartWith({"@@waite:time,0", "@@print:after"});
  harness.Step();
  EXPECT_EQ(harness.line(), 1);
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "after\n");
}

TEST_F(RunnerTest, HeldWaitIgnoresOtherWaitsUntilNone) {
  StartWith({"@@waite:controllconfig", "@@print:never"});
  harness.Step(3);
  EXPECT_EQ(harness.state(), kStoryHeld);
  runner().Wait("push");
  EXPECT_EQ(harness.state(), kStoryHeld);
  // Released, the wait line would only hold again: screens that release
  // the story also move it on.
  runner().Wait("none");
  runner().AdvanceLine();
  harness.Step();
  // A script's word for a screen's hold is no wait form of the runner: it
  // holds all the same, and the author is told.
  EXPECT_EQ(harness.DebugText(), "ScriptError ScriptLine 1：@@waite:controllconfig\nnever\n");
}

TEST_F(RunnerTest, JumpsRunTheLineAfterTheLabel) {
  StartWith({"@@goto:there", "@@print:skipped", "@@label:there", "@@print:landed",
             "@@goto:nowhere", "@@print:after"});
  harness.Step(2);
  EXPECT_EQ(harness.DebugText(), "landed\n");
  harness.Step(2);
  // A missing label prints its message and goes on at index 1.
  EXPECT_EQ(harness.DebugText(),
            "landed\nエラーGoto_Line：ラベルが見つかりませんでした：after：nowhere\nskipped\n");
}

TEST_F(RunnerTest, UnknownLinesReportTheirNumberAndTheRunGoesOn) {
  StartWith({"@@label:a", "@@label:b", "@@label:c", "@@label:d", "@@foo:bar", "@@Label:x",
             "@@print:ok"});
  harness.Step(7);
  EXPECT_EQ(harness.DebugText(),
            "ScriptError ScriptLine 5：@@foo:bar\nScriptError ScriptLine 6：@@Label:x\nok\n");
}

TEST_F(RunnerTest, MessageKeepsOnlyTheTextBeforeASecondColon) {
  StartWith({"@@msg:a:b"});
  harness.Step();
  EXPECT_STREQ(window().lines[0]->text(), "a");
}

TEST_F(RunnerTest, ChangeScriptContinuesAfterTheLabelOrAtTheTop) {
  harness.WriteScript("trial/script/next.txt", {"@@print:top", "@@label:here", "@@print:labelled"});
  StartWith({"@@print:x", "@@ReturnPoint", "@@ChangeScript:trial/script/next.txt,here"});
  harness.Step(3);
  EXPECT_EQ(runner().script().returnPoint, 0);  // the new script's
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "x\nlabelled\n");
  EXPECT_EQ(runner().script().fileName, "trial/script/next.txt");

  runner().ChangeScript("trial/script/next.txt");
  EXPECT_EQ(harness.line(), 0);
  runner().ChangeScript("trial/script/missing.txt,here");
  EXPECT_EQ(runner().script().fileName, "trial/script/next.txt");
  harness.Step();
  EXPECT_NE(harness.DebugText().find("読み込めませんでした><\n"), std::string::npos);
}

// The battle's "@@end" and the rematch menu change scripts the same way.
TEST_F(RunnerTest, ChangeScriptNamesTheFileOfAnEmptyScriptOrAMissingLabel) {
  harness.WriteScript("trial/script/next.txt", {"@@print:top", "@@label:here"});
  harness.tree().Write("trial/script/empty.txt", "\n  \r\n");
  StartWith({"@@waite:menu"});
  // The debug text of the frame that runs the new script's first line.
  const struct {
    const char* argument;
    int line;
    const char* debugText;
  } cases[] = {
      {"trial/script/next.txt,here", 1, ""},
      {"trial/script/next.txt,there", 0,
       "スクリプト trial/script/next.txt にラベル there がありません（先頭から始めます）\ntop\n"},
      {"trial/script/empty.txt", 0, "スクリプト trial/script/empty.txt には行がありません\n"},
      {"trial/script/empty.txt,here", 0, "スクリプト trial/script/empty.txt には行がありません\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    ClearDebugText();
    EXPECT_TRUE(runner().ChangeScript(c.argument));
    EXPECT_EQ(harness.line(), c.line);
    harness.Step();
    EXPECT_EQ(harness.DebugText(), c.debugText);
  }
}

TEST_F(RunnerTest, ReturnPointResumesAfterItsLine) {
  StartWith({"@@print:a", "@@ReturnPoint", "@@print:b"});
  harness.Step(3);
  EXPECT_EQ(runner().script().returnPoint, 1);
}

TEST_F(RunnerTest, LineIndexStopsAtTheEndOfTheTable) {
  StartWith({"@@goto:last"});
  runner().script().line = kScriptLines - 1;
  harness.Step(3);
  EXPECT_EQ(harness.line(), kScriptLines);
  EXPECT_EQ(harness.DebugText(), "");
}

// The message window's layout at the positions the screen is designed for.
TEST_F(RunnerTest, MessageWindowLayout) {
  StartWith({"@@name:アカリ", "@@msg:Hello/nWorld"});
  harness.Step(2);
  const MessageWindow& w = window();
  EXPECT_STREQ(w.lines[0]->text(), "Hello");
  EXPECT_STREQ(w.lines[1]->text(), "World");
  EXPECT_EQ(w.lines[0]->offset().x, 52.0f);
  EXPECT_EQ(w.lines[0]->offset().y, 611.0f);
  EXPECT_EQ(w.lines[1]->offset().y, 653.0f);
  EXPECT_EQ(w.messageBox->y, 643.0f);
  EXPECT_EQ(w.nextIcon->offset().x, 640.0f);
  EXPECT_EQ(w.iconBase, 692.0f);

  // Name box: three wide characters give the inner width 112; its inner
  // left edge lines up with the message box at 27.
  EXPECT_EQ(w.nameBox->innerSize.x, 112.0f);
  EXPECT_EQ(w.nameBox->innerSize.y, 56.0f);
  EXPECT_FLOAT_EQ(w.nameBox->x - w.nameBox->innerSize.x / 2.0f, 27.0f);
  EXPECT_FLOAT_EQ(w.nameBox->y, 559.6667f);
  EXPECT_FLOAT_EQ(w.nameText->offset().x, 38.0f);
  EXPECT_FLOAT_EQ(w.nameText->offset().y, 545.6667f);
  EXPECT_STREQ(w.nameText->text(), "アカリ");
}

TEST_F(RunnerTest, NameBoxWidthFollowsTheName) {
  StartWith({});
  struct Case {
    const char* name;
    float width;
  } cases[] = {{"あいう", 112.0f}, {"Kiri", 84.0f}, {"", 28.0f}, {"Aあ", 70.0f}};
  for (const Case& c : cases) {
    runner().SetName(c.name);
    EXPECT_EQ(window().nameBox->innerSize.x, c.width) << c.name;
    EXPECT_FLOAT_EQ(window().nameBox->x - c.width / 2.0f, 27.0f) << c.name;
  }
}

TEST_F(RunnerTest, MessageLineBreaksOnlyAtSlashN) {
  StartWith({"@@msg:灯りのともる/n霧の町へ", "@@waite:push"});
  harness.Step();
  EXPECT_STREQ(window().lines[0]->text(), "灯りのともる");
  EXPECT_STREQ(window().lines[1]->text(), "霧の町へ");
  runner().ShowMessage("ひとつだけ", 0.0f);
  EXPECT_STREQ(window().lines[0]->text(), "ひとつだけ");
  EXPECT_STREQ(window().lines[1]->text(), "");
  runner().ShowMessage("a/n", 0.0f);
  EXPECT_STREQ(window().lines[1]->text(), "");
}

TEST_F(RunnerTest, MsgOffMovesEverythingBelowTheScreen) {
  StartWith({"@@name:Kiri", "@@msg:hello", "@@waite:push", "@@msgoff"});
  harness.Step(3);
  runner().Wait("none");
  runner().AdvanceLine();
  harness.Step();
  const MessageWindow& w = window();
  EXPECT_EQ(w.nameBox->y, 776.0f);
  EXPECT_EQ(w.nameText->offset().y, 734.0f);
  EXPECT_EQ(w.messageBox->y, 818.0f);
  EXPECT_EQ(w.lines[0]->offset().y, 786.0f);
  EXPECT_EQ(w.lines[1]->offset().y, 828.0f);
  EXPECT_EQ(w.nextIcon->offset().y, 867.0f);
  EXPECT_EQ(w.nextIcon->scale, 0.0f);
  // The texts stay; only their places change.
  EXPECT_STREQ(w.lines[0]->text(), "hello");
}

TEST_F(RunnerTest, NameClearHidesOnlyTheNameBox) {
  StartWith({"@@name:Kiri", "@@msg:hello", "@@nameclear", "@@msgclear"});
  harness.Step(3);
  EXPECT_EQ(window().nameBox->y, 776.0f);
  EXPECT_STREQ(window().nameText->text(), "");
  EXPECT_EQ(window().messageBox->y, 643.0f);
  harness.Step();
  EXPECT_STREQ(window().lines[0]->text(), "");
  EXPECT_EQ(window().messageBox->y, 643.0f);
}

TEST_F(RunnerTest, NextIconBobsWhileShown) {
  StartWith({"@@msg:hello", "@@waite:push"});
  harness.Step(2);
  std::vector<float> ys;
  for (int i = 0; i < 3; ++i) {
    harness.Step();
    ys.push_back(window().nextIcon->offset().y);
  }
  // 20 units a second at 1/64 s a frame; the offset lags the phase a frame.
  EXPECT_FLOAT_EQ(ys[1] - ys[0], 20.0f / 64.0f);
  EXPECT_FLOAT_EQ(ys[2] - ys[1], 20.0f / 64.0f);
}

TEST_F(RunnerTest, EndKillsTheRunnerAndStopsTheGame) {
  StartWith({"@@end", "@@print:never"});
  harness.Step();
  EXPECT_EQ(harness.game().running, 0);
  EXPECT_FALSE(harness.game().story);  // deleted at the end of that update
  EXPECT_FALSE(harness.game().memoryOverlay);
  harness.Step();  // no runner: nothing more runs
  EXPECT_EQ(harness.DebugText(), "");
}

TEST(EndTest, TheFrameOfEndIsPresentedAndTheNextEndsTheLoop) {
  testing_support::TempTree tree;
  tree.Write(kFirst, "@@print:a\n@@end\n@@leadEnd\n");
  tree.Write("trial/img_list.txt", "");
  tree.Write("trial/sound_list.txt", "");
  headless::Install();
  EXPECT_EQ(GameMain(), 0);
  // The initial present, frame 1 (print), frame 2 ("@@end", still presented).
  EXPECT_EQ(headless::PresentedFrames(), 3);
  EXPECT_EQ(headless::Frames()[2].debugText, "a\n");
  EXPECT_TRUE(headless::Lifecycle().waitedForKey);
}

}  // namespace
