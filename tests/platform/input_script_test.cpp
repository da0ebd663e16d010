/*
 * Checks kit::InputScript, which parses a line-based text of input events into the state of each
 * frame. Keys, pad bits and mouse bits are held over a range of frames, wheel turns are summed per
 * frame, and the cursor keeps its last position. A failed parse names the first bad line and
 * leaves the script empty.
 */
#include "platform/input_script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(InputScriptTest, ParsesEventsAndTellsTheStateOfEachFrame) {
  kit::InputScript script;
  std::string error;
  // "key 28 2 4" holds key 28 over frames 2 to 4; without a to frame, as in "key 200 3", an event
  // covers only its from frame. Text after # and a trailing \r are ignored, and blank lines are
  // skipped.
  ASSERT_TRUE(script.Parse("# a comment line\n"
                           "key 28 2 4   # Enter for three frames\r\n"
                           "\n"
                           "key 200 3\n"
                           "pad 4 1 2\n"
                           "pad 31 2\n"
                           "mouse 0 5 6\n"
                           "wheel 1 3\n"
                           "wheel -2 3\n"
                           "cursor 10 20 2\n"
                           "cursor 30 40 4\n",
                           &error))
      << error;

  EXPECT_EQ(script.StateAt(1).keys[28], 0);
  EXPECT_EQ(script.StateAt(2).keys[28], 1);
  EXPECT_EQ(script.StateAt(4).keys[28], 1);
  EXPECT_EQ(script.StateAt(5).keys[28], 0);
  EXPECT_EQ(script.StateAt(3).keys[200], 1);
  EXPECT_EQ(script.StateAt(4).keys[200], 0);
  EXPECT_EQ(script.StateAt(1).padButtons, 1u << 4);
  EXPECT_EQ(script.StateAt(2).padButtons, (1u << 4) | (1u << 31));
  EXPECT_EQ(script.StateAt(6).mouseButtons, 1);
  // Frame 3's two wheel lines add up to 1 + -2 = -1.
  EXPECT_EQ(script.WheelAt(3), -1);
  EXPECT_EQ(script.WheelAt(4), 0);
  // The cursor stays where it was last moved.
  EXPECT_EQ(script.StateAt(1).mouseX, 0);
  EXPECT_EQ(script.StateAt(3).mouseX, 10);
  EXPECT_EQ(script.StateAt(9).mouseY, 40);
}

TEST(InputScriptTest, WheelTurnsOfOneFrameAddUpToNoMoreThanAnIntHolds) {
  kit::InputScript script;
  std::string error;
  // Sums saturate at the int limits: 2147483647 + 1 stays 2147483647, and -2147483648 - 1 stays
  // -2147483648. In frame 3 the max and the min first give -1, and then +5 gives 4.
  ASSERT_TRUE(script.Parse("wheel 2147483647 1\nwheel 1 1\n"
                           "wheel -2147483648 2\nwheel -1 2\n"
                           "wheel 2147483647 3\nwheel -2147483648 3\nwheel 5 3\n",
                           &error))
      << error;
  EXPECT_EQ(script.WheelAt(1), 2147483647);
  EXPECT_EQ(script.WheelAt(2), -2147483647 - 1);
  EXPECT_EQ(script.WheelAt(3), 4);
}

TEST(InputScriptTest, ABadLineIsNamedAndNothingOfTheScriptIsKept) {
  struct Bad {
    const char* text;
    const char* error;
  };
  const Bad cases[] = {
      {"jump 1 2", "line 1: unknown event \"jump\""},
      {"key 1 1\nkey 256 1", "line 2: key code 256 is outside 0..255"},
      {"mouse 5 1", "line 1: mouse bit 5 is outside 0..4"},
      {"pad 32 1", "line 1: pad bit 32 is outside 0..31"},
      {"\n\nkey 1 5 4", "line 3: frame 4 comes before frame 5"},
      {"key 1 -1", "line 1: frame -1 is negative"},
      {"key 1", "line 1: key expects <code> <from> [<to>]"},
      {"key 1 2 3 4", "line 1: key expects <code> <from> [<to>]"},
      {"key x 2", "line 1: \"x\" is not a whole number"},
      {"key 1 2.5", "line 1: \"2.5\" is not a whole number"},
      {"wheel 1", "line 1: wheel expects <notches> <frame>"},
      {"cursor 1 2", "line 1: cursor expects <x> <y> <frame>"},
  };
  for (const Bad& bad : cases) {
    kit::InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(bad.text, &error)) << bad.text;
    EXPECT_EQ(error, bad.error);
    EXPECT_EQ(script.StateAt(1).keys[1], 0) << bad.text;
  }
}

}  // namespace
