// The input step on the headless backend: scripted devices, frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "app/game.h"
#include "framework/actor.h"
#include "framework/virtual_buttons.h"
#include "platform/headless/headless.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "tests/support/temp_tree.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  // The script must be in the headless options before Initialize, and Initialize must succeed for
  // the test to go on.
  void Start(const kit::InputScript& script) {
    headless::Options options;
    options.input = script;
    headless::Install(options);
    ASSERT_TRUE(game.Initialize());
  }

  // Runs the input step of frames 1..count and collects one value a frame.
  template <typename Read>
  std::vector<int> Frames(int count, Read read) {
    std::vector<int> values;
    for (int frame = 1; frame <= count; ++frame) {
      // Each frame presents, then polls, then reads, the same order the tests below use when they
      // step frames by hand.
      PresentFrame();
      game.PollInput();
      values.push_back(read());
    }
    return values;
  }

  testing_support::TempTree tree;
  Game game;
};

// Z is held in frames 1–6 and mapped to entry 5 (B). Polls 1–3 read 0, poll 4 reads 2, polls 5–6
// read 3, the poll after release reads 1, and then the button reads 0.
TEST_F(InputTest, VirtualButtonCountsFromTheFourthHeldPoll) {
  kit::InputScript script;
  script.HoldKey(kKeyZ, 1, 6);
  Start(script);
  game.keyMap[5] = kKeyZ;  // B
  EXPECT_EQ(Frames(8, [&] { return game.mappedButtons[IK_B]; }),
            (std::vector<int>{0, 0, 0, 2, 3, 3, 1, 0}));
}

// Held only in frames 2–4, three polls, the key never reaches the fourth poll, so neither a press
// nor a release shows.
TEST_F(InputTest, ATapShorterThanFourPollsNeverRegisters) {
  kit::InputScript script;
  script.HoldKey(kKeyZ, 2, 4);
  Start(script);
  game.keyMap[4] = kKeyZ;  // A
  EXPECT_EQ(Frames(6, [&] { return game.mappedButtons[IK_A]; }),
            (std::vector<int>(6, 0)));
}

// The raw key array has its own sequence: 1 on the first held poll, 3 while held, 2 on the poll
// after release, then 0.
TEST_F(InputTest, KeysUseTheirOwnEncoding) {
  kit::InputScript script;
  script.HoldKey(kKeyEnter, 1, 3);
  Start(script);
  EXPECT_EQ(Frames(5, [&] { return game.keys[kKeyEnter]; }),
            (std::vector<int>{1, 3, 3, 2, 0}));
}

// Each key-map entry (assignment order) drives one button index.
TEST_F(InputTest, KeyMapEntriesArePermutedIntoButtonIndices) {
  // The button index each key-map entry must drive, in entry order.
  const int expectedIndex[12] = {IK_UP,  IK_DOWN, IK_LEFT, IK_RIGHT, IK_A,     IK_B,
                                 IK_X,   IK_Y,    IK_L,    IK_R,     IK_START, IK_SELECT};
  kit::InputScript script;
  // Entry n's key is held in frames 10n+1 to 10n+4, four polls, just enough to read as pressed
  // once.
  for (int entry = 0; entry < 12; ++entry) script.HoldKey(kKeyQ + entry, 10 * entry + 1, 10 * entry + 4);
  Start(script);
  for (int entry = 0; entry < 12; ++entry) game.keyMap[entry] = kKeyQ + entry;

  // Each pass runs the next ten frames, so the window covers one entry's hold, and only that
  // entry's button index may read pressed.
  for (int entry = 0; entry < 12; ++entry) {
    std::vector<int> pressed;
    for (int frame = 0; frame < 10; ++frame) {
      PresentFrame();
      game.PollInput();
      for (int i = 0; i < 12; ++i) {
        if (game.mappedButtons[i] == kButtonPressed) pressed.push_back(i);
      }
    }
    EXPECT_EQ(pressed, std::vector<int>{expectedIndex[entry]}) << "entry " << entry;
  }
}

// Code kPadCodeBase+40 reads pad bit 8, since 40 mod 32 is 8. Down, on bit 0 held for one frame,
// never reaches a press and ends up.
TEST_F(InputTest, PadCodesReadBitsModuloThirtyTwo) {
  kit::InputScript script;
  script.HoldPad(8, 1, 10);
  script.HoldPad(0, 1, 1);
  Start(script);
  game.keyMap[4] = kPadCodeBase + 40;  // bit 8
  game.keyMap[1] = kPadCodeBase + 0;   // Down: bit 0, only one frame
  Frames(4, [] { return 0; });
  EXPECT_EQ(game.mappedButtons[IK_A], kButtonPressed);
  EXPECT_EQ(game.mappedButtons[IK_DOWN], kButtonUp);
  EXPECT_EQ(game.pad[8], 3);  // pad bits: 2 now + 1 before
  EXPECT_EQ(game.pad[0], 0);
}

// Every key code from 0 to 255 is held for eight frames, yet no entry left unset in keyMap drives
// a button.
TEST_F(InputTest, UnassignedButtonsNeverGoDown) {
  kit::InputScript script;
  for (int code = 0; code < 256; ++code) script.HoldKey(code, 1, 8);
  Start(script);
  Frames(8, [] { return 0; });
  for (int i = 0; i < 12; ++i) EXPECT_EQ(game.mappedButtons[i], kButtonUp) << i;
}

// Forward wheel notches show on mouse[3] and backward ones on mouse[4], as 2 on the notch frame
// and 1 on the next. The cursor move in frame 1 lands in mousePosition as floats.
TEST_F(InputTest, AWheelNotchShowsAsAPressOfItsEntry) {
  kit::InputScript script;
  script.TurnWheel(1, 2);
  script.TurnWheel(-2, 4);
  script.HoldMouse(0, 1, 5);
  script.MoveCursor(320, 240, 1);
  Start(script);
  std::vector<int> forward;
  std::vector<int> backward;
  std::vector<int> left;
  for (int frame = 1; frame <= 5; ++frame) {
    PresentFrame();
    game.PollInput();
    forward.push_back(game.mouse[3]);
    backward.push_back(game.mouse[4]);
    left.push_back(game.mouse[0]);
  }
  EXPECT_EQ(forward, (std::vector<int>{0, 2, 1, 0, 0}));
  EXPECT_EQ(backward, (std::vector<int>{0, 0, 0, 2, 1}));
  // After a wheel frame the remembered mask held the wheel bit alone, so the
  // held left button reads as pressed again.
  EXPECT_EQ(left, (std::vector<int>{2, 3, 2, 3, 2}));
  EXPECT_EQ(game.mousePosition.x, 320.0f);
  EXPECT_EQ(game.mousePosition.y, 240.0f);
}

// Counts its hooks and dies in one of them.
class HookActor : public Actor {
 public:
  // A dieIn of -1 matches no hook, so that actor never dies.
  HookActor(Game* game, int dieIn) : Actor(game), dieIn_(dieIn) {}
  void ProcessKeyboard(const int*) override { Hook(0); }
  void ProcessInput(const int*) override { Hook(1); }
  void ProcessMouse(const int*) override { Hook(2); }
  std::vector<int> calls;

 private:
  void Hook(int which) {
    calls.push_back(which);
    // SetState(1) marks the actor dead after the matching hook has been recorded.
    if (which == dieIn_) SetState(1);
  }
  int dieIn_;
};

// One poll calls the keyboard, button and mouse hooks in that order. After an actor dies in a
// hook, it gets none of the later ones in that poll.
TEST_F(InputTest, HooksStopAtTheHookInWhichTheActorDies) {
  Start({});
  auto* survivor = new HookActor(&game, -1);
  auto* diesInKeyboard = new HookActor(&game, 0);
  auto* diesInButtons = new HookActor(&game, 1);
  PresentFrame();
  game.PollInput();
  EXPECT_EQ(survivor->calls, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(diesInKeyboard->calls, std::vector<int>{0});
  EXPECT_EQ(diesInButtons->calls, (std::vector<int>{0, 1}));
}

}  // namespace
