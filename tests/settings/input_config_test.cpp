// The button-assignment screen on the real game stepped headless: opened by
// the story, fed raw keys and pad buttons, closed back into the story.
#include "settings/input_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "story/script_object.h"
#include "tests/settings/settings_fixture.h"

namespace settings_testing {
namespace {

// The line after the command runs once the screen closes.
std::vector<std::string> Opening(const std::string& mode) {
  return {"@@configcontroller:" + mode, "@@print:next"};
}

// Twelve codes in assignment order: keys and one pad button.
const std::vector<int> kCodes = {kKeyW, kKeyS, kKeyA, kKeyD, kKeyJ, kKeyK,
                                 256 + 6, kKeyI, kKeyQ, kKeyE, kKeyV, kKeyC};

// Holds a key or pad code in exactly one frame.
void Tap(kit::InputScript& input, int code, int frame) {
  if (code >= 256) {
    input.HoldPad(code - 256, frame, frame);
  } else {
    input.HoldKey(code, frame, frame);
  }
}

// Taps the codes one every other frame from `from` on; returns the last frame.
int TapAll(kit::InputScript& input, const std::vector<int>& codes, int from) {
  for (size_t i = 0; i < codes.size(); ++i) Tap(input, codes[i], from + 2 * static_cast<int>(i));
  return from + 2 * (static_cast<int>(codes.size()) - 1);
}

class InputConfigTest : public SettingsTest {
 protected:
  InputConfig* screen() { return Find<InputConfig>(); }
  std::vector<int> Codes() { return {screen()->codes(), screen()->codes() + 12}; }
  std::vector<int> KeyMap() { return {game().keyMap, game().keyMap + 12}; }
  std::vector<bool> Highlights() {
    const bool* lit = screen()->draw()->highlight;
    return std::vector<bool>(lit, lit + 12);
  }
  static std::vector<bool> Only(int part) {
    std::vector<bool> lit(12, false);
    lit[part] = true;
    return lit;
  }
  // What the screen drew in the last frame: everything from its dimming
  // rectangle on.
  std::vector<headless::DrawRecord> ScreenDraws() {
    const auto& draws = harness.LastFrame().draws;
    auto first = std::find_if(draws.begin(), draws.end(), [](const headless::DrawRecord& d) {
      return d.kind == headless::DrawKind::Rect && d.x == 10.0f && d.y == 10.0f;
    });
    return {first, draws.end()};
  }
  // The pad picture: the white rectangles and circles, in drawing order.
  std::vector<headless::DrawRecord> WhiteShapes() {
    std::vector<headless::DrawRecord> shapes;
    for (const headless::DrawRecord& draw : ScreenDraws()) {
      if (draw.kind != headless::DrawKind::Text && draw.colour == PackColor(255, 255, 255)) {
        shapes.push_back(draw);
      }
    }
    return shapes;
  }
  static const std::vector<int>& PadMap() {
    static const std::vector<int> map(std::begin(kPadKeyMap), std::end(kPadKeyMap));
    return map;
  }
};

TEST_F(InputConfigTest, WithoutAFileTwelvePressesFillTheMapInAssignmentOrder) {
  kit::InputScript input;
  const int last = TapAll(input, kCodes, 3);
  StartWith(Opening("load"), input);

  harness.Step(3);
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(MainState(), 2);
  EXPECT_EQ(harness.state(), kStoryHeld);
  EXPECT_EQ(screen()->step(), 1);
  EXPECT_EQ(screen()->draw()->promptIndex, 1);
  EXPECT_EQ(Highlights(), Only(0));  // the next part lights once all is let go
  harness.Step();
  EXPECT_EQ(Highlights(), Only(1));

  harness.Step(last - 4);
  EXPECT_EQ(screen(), nullptr);
  EXPECT_EQ(KeyMap(), kCodes);
  EXPECT_EQ(MainState(), 0);
  EXPECT_EQ(harness.tree().Read("save/CC.txt"), HashedText(kCodes));
  EXPECT_EQ(harness.DebugText(), "");
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "next\n");
}

TEST_F(InputConfigTest, ReservedKeysAreNeverAssigned) {
  const std::vector<int> reserved = {kKeyEscape, kKeyBackspace, kKeyEnter, kKeyUp,
                                     kKeyLeft,   kKeyRight,     kKeyDown};
  kit::InputScript input;
  const int last = TapAll(input, reserved, 3);
  Tap(input, kKeyW, last + 2);
  StartWith(Opening("new"), input);
  harness.Step(last + 1);
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(screen()->step(), 0);
  EXPECT_EQ(Codes(), std::vector<int>(12, -1));
  harness.Step();
  EXPECT_EQ(Codes()[0], kKeyW);
}

TEST_F(InputConfigTest, AHeldKeyIsAssignedOnce) {
  kit::InputScript input;
  input.HoldKey(kKeyK, 3, 12);
  Tap(input, kKeyJ, 14);
  StartWith(Opening("new"), input);
  harness.Step(13);
  EXPECT_EQ(screen()->step(), 1);
  harness.Step();
  EXPECT_EQ(screen()->step(), 2);
  EXPECT_EQ(Codes()[0], kKeyK);
  EXPECT_EQ(Codes()[1], kKeyJ);
}

TEST_F(InputConfigTest, EnterStartsOverAfterFiveAssignments) {
  kit::InputScript input;
  const int fifth = TapAll(input, {kKeyW, kKeyS, kKeyA, kKeyD, kKeyJ}, 3);
  Tap(input, kKeyEnter, fifth + 2);
  Tap(input, kKeyQ, fifth + 4);
  StartWith(Opening("new"), input);
  harness.Step(fifth);
  EXPECT_EQ(screen()->step(), 5);
  harness.Step(2);
  EXPECT_EQ(screen()->step(), 0);
  EXPECT_EQ(Codes(), std::vector<int>(12, -1));
  EXPECT_EQ(screen()->draw()->promptIndex, 0);
  EXPECT_EQ(Highlights(), Only(0));
  harness.Step(2);
  EXPECT_EQ(Codes()[0], kKeyQ);
}

TEST_F(InputConfigTest, ASavedMapIsTakenInTheFirstFrame) {
  harness.tree().Write("save/CC.txt", HashedText(kCodes));
  StartWith(Opening("load"));
  harness.Step();
  EXPECT_EQ(screen(), nullptr);
  EXPECT_EQ(KeyMap(), kCodes);
  EXPECT_EQ(MainState(), 0);
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "next\n");
}

// The button that ran the story's command may still be down when the screen
// opens: nothing is taken until everything has been let go once.
TEST_F(InputConfigTest, NothingIsTakenUntilEverythingIsLetGo) {
  kit::InputScript input;
  input.HoldPad(kPadB, 1, 6);
  Tap(input, kKeyW, 8);
  StartWith(Opening("new"), input);
  harness.Step(7);
  EXPECT_EQ(Codes(), std::vector<int>(12, -1));
  harness.Step();
  EXPECT_EQ(Codes()[0], kKeyW);
}

// Running as root, permission bits would not stop a write; folders that are
// not the game's to remove, standing where the temporary file has to go,
// block it for everyone. The failure is said in the frame after the writer
// tried, before that frame's story line.
TEST_F(InputConfigTest, ABlockedWriteKeepsTheOldFileButTheNewMapApplies) {
  harness.tree().Write("save/CC.txt", HashedText(PadMap()));
  harness.tree().BlockWrites("save/CC.txt");
  kit::InputScript input;
  const int last = TapAll(input, kCodes, 3);
  StartWith(Opening("new"), input);
  harness.Step(last);
  WaitForFileWrites();
  harness.Step();
  EXPECT_EQ(KeyMap(), kCodes);
  EXPECT_EQ(harness.tree().Read("save/CC.txt"), HashedText(PadMap()));
  EXPECT_EQ(harness.DebugText(), "save/CC.txtが書き込めませんでした\nnext\n");
}

TEST_F(InputConfigTest, DrawsThePromptTheHelpAndThePadPicture) {
  kit::InputScript input;
  Tap(input, kKeyW, 3);
  StartWith(Opening("new"), input);
  harness.Step();
  const uint32_t white = PackColor(255, 255, 255);
  const uint32_t light = PackColor(200, 200, 200);
  struct Text {
    std::string text;
    float x, y;
    uint32_t colour;
  };
  const std::vector<Text> expected = {
      {"十字キー　上　　　　\n選択肢上移動", 750.0f, 270.0f, white},
      {"ボタン配置", 592.0f, 180.0f, white},
      {"スーパーファミコン　ボタン配置　準拠", 467.2f, 220.0f, light},
      {"Ｅｎｔｅｒ　最初に戻る", 534.4f, 450.0f, light},
      {"Ｅｓｃ　ボタン配置をやめる（再配置時のみ）", 438.4f, 490.0f, light},
  };
  std::vector<Text> drawn;
  for (const headless::DrawRecord& draw : ScreenDraws()) {
    if (draw.kind == headless::DrawKind::Text) {
      drawn.push_back({draw.text, draw.x, draw.y, draw.colour});
    }
  }
  std::vector<headless::DrawRecord> padParts = WhiteShapes();
  ASSERT_EQ(drawn.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(drawn[i].text, expected[i].text);
    EXPECT_FLOAT_EQ(drawn[i].x, expected[i].x) << expected[i].text;
    EXPECT_FLOAT_EQ(drawn[i].y, expected[i].y) << expected[i].text;
    EXPECT_EQ(drawn[i].colour, expected[i].colour) << expected[i].text;
  }
  // Cross (two outlines), Up, Right, Down, Left, X, A, B, Y, L, R, SELECT,
  // START; only the part asked for is filled.
  ASSERT_EQ(padParts.size(), 14u);
  for (size_t i = 0; i < padParts.size(); ++i) EXPECT_EQ(padParts[i].filled, i == 2) << i;
  EXPECT_EQ(padParts[2].x, 180.0f);
  EXPECT_EQ(padParts[2].y, 310.0f);
  EXPECT_EQ(padParts[7].kind, headless::DrawKind::Circle);
  EXPECT_EQ(padParts[7].x, 530.0f);  // A
  EXPECT_EQ(padParts[7].radius, 10.0f);
  EXPECT_EQ(padParts[7].segments, 12);

  harness.Step(3);  // W taken, then let go: Down is asked for
  padParts = WhiteShapes();
  ASSERT_EQ(padParts.size(), 14u);
  for (size_t i = 0; i < padParts.size(); ++i) EXPECT_EQ(padParts[i].filled, i == 4) << i;
  EXPECT_EQ(padParts[4].y, 390.0f);
  EXPECT_EQ(padParts[4].y2, 410.0f);
}

// Esc quits, keeping the old map, only at the first prompt and only when a
// good file was there to fall back on.
struct EscCase {
  const char* what;
  const char* mode;
  const char* file;  // "good", "damaged" or "none"
  bool assignFirst;
  bool quits;
};

void PrintTo(const EscCase& c, std::ostream* out) { *out << c.what; }

class EscTest : public InputConfigTest, public ::testing::WithParamInterface<EscCase> {};

TEST_P(EscTest, QuitsOnlyAtTheFirstPromptWithAFile) {
  const EscCase& c = GetParam();
  const std::string file = std::string(c.file) == "good"      ? HashedText(kCodes)
                           : std::string(c.file) == "damaged" ? "1\n2\nHASH=3\n"
                                                              : "";
  if (!file.empty()) harness.tree().Write("save/CC.txt", file);
  kit::InputScript input;
  if (c.assignFirst) Tap(input, kKeyZ, 3);
  Tap(input, kKeyEscape, 5);
  StartWith(Opening(c.mode), input);
  harness.Step(6);
  EXPECT_EQ(screen() == nullptr, c.quits);
  EXPECT_EQ(MainState(), c.quits ? 0 : 2);
  EXPECT_EQ(KeyMap(), PadMap());  // untouched either way
  EXPECT_EQ(harness.DebugText(), c.quits ? "next\n" : "");
  if (!file.empty()) {
    EXPECT_EQ(harness.tree().Read("save/CC.txt"), file);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Esc, EscTest,
    ::testing::Values(EscCase{"with a file", "new", "good", false, true},
                      EscCase{"after an assignment", "new", "good", true, false},
                      EscCase{"without a file", "new", "none", false, false},
                      EscCase{"with a damaged file", "load", "damaged", false, false}),
    [](const ::testing::TestParamInfo<EscCase>& info) {
      std::string name = info.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

}  // namespace
}  // namespace settings_testing
