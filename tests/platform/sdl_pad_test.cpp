// Pad 1 on the real backend: a virtual game controller plugged into SDL
// while the window runs (the dummy video driver, so no display is needed),
// read through the kit's ReadPadButtons.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>

#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_backend.h"

namespace {

class VirtualPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The drivers are set before the backend starts because SDL reads this choice when it
    // initialises; the dummy drivers let the test run with no display or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy window never has the focus; without this the pad's events
    // would be dropped.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The backend is installed before StartKit so that the kit starts on SDL rather than on
    // whatever was installed earlier.
    kit::InstallBackend(sdl::MakeBackend(sdl::Options{}));
    ASSERT_EQ(StartKit(), 0);
  }

  void TearDown() override {
    // Unplug runs while SDL is still up, and it returns at once if the test never plugged a pad.
    Unplug();
    StopKit();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }

  // Plugs in a virtual controller with every standard button and axis.
  void Plug() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    // SDL_JoystickAttachVirtualEx returns a device index, or a negative value with the reason in
    // SDL_GetError.
    deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(deviceIndex_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(deviceIndex_);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    // The instance id is kept because device indexes are positions in SDL's current list, which
    // can change as devices come and go; Unplug finds the index again from this id.
    instance_ = SDL_JoystickInstanceID(joystick_);
    Pump();
  }

  void Unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    // The device index of a virtual joystick is found from its instance.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
    }
    Pump();
  }

  // Lets the backend see the changes: the pad's state arrives with events.
  static void Pump() {
    // SDL_JoystickUpdate applies the values set on the virtual pad and raises their events, and
    // PumpMessages then lets the kit handle those events. Without both steps, ReadPadButtons would
    // still see the old state.
    SDL_JoystickUpdate();
    PumpMessages();
  }

  // Presses the button, reads pad 1 while the button is held, then releases it and pumps again so
  // the next read starts from an idle pad. Returns the word that was read while the button was
  // held.
  int PadWith(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick_, button, 1);
    Pump();
    const int word = ReadPadButtons(1);
    SDL_JoystickSetVirtualButton(joystick_, button, 0);
    Pump();
    return word;
  }

  // The stick is not re-centred afterwards, and each call overwrites both axes. On SDL's Y axis a
  // positive value means down, which the cases in the stick test rely on.
  int PadWithStick(int x, int y) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
    Pump();
    return ReadPadButtons(1);
  }

  int deviceIndex_ = -1;
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID instance_ = -1;
};

// `bit` is the position in the ReadPadButtons word that the button must set, and `name` names the
// generated test.
struct ButtonCase {
  const char* name;
  SDL_GameControllerButton button;
  int bit;
};

// gtest calls PrintTo, so failure messages show the case name instead of raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

// One case for each of the 15 standard buttons. The four d-pad directions take bits 0–3, the same
// bits the left stick uses.
const ButtonCase kButtons[] = {
    {"DpadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},
    {"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1},
    {"DpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2},
    {"DpadUp", SDL_CONTROLLER_BUTTON_DPAD_UP, 3},
    {"A", SDL_CONTROLLER_BUTTON_A, 4},
    {"B", SDL_CONTROLLER_BUTTON_B, 5},
    {"X", SDL_CONTROLLER_BUTTON_X, 6},
    {"Y", SDL_CONTROLLER_BUTTON_Y, 7},
    {"LeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8},
    {"RightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
    {"Back", SDL_CONTROLLER_BUTTON_BACK, 10},
    {"Start", SDL_CONTROLLER_BUTTON_START, 11},
    {"LeftStick", SDL_CONTROLLER_BUTTON_LEFTSTICK, 12},
    {"RightStick", SDL_CONTROLLER_BUTTON_RIGHTSTICK, 13},
    {"Guide", SDL_CONTROLLER_BUTTON_GUIDE, 14},
};

class PadButtonTest : public VirtualPadTest, public ::testing::WithParamInterface<ButtonCase> {};

// The word must be zero before the press, exactly the one bit while the button is held, and zero
// again after release.
TEST_P(PadButtonTest, EachButtonSetsItsOwnBitAlone) {
  Plug();
  EXPECT_EQ(ReadPadButtons(1), 0);
  EXPECT_EQ(PadWith(GetParam().button), 1 << GetParam().bit);
  EXPECT_EQ(ReadPadButtons(1), 0);
}

// Uses each case's name as the test suffix, for example
// Buttons/PadButtonTest.EachButtonSetsItsOwnBitAlone/A.
INSTANTIATE_TEST_SUITE_P(Buttons, PadButtonTest, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) {
                           return std::string(info.param.name);
                         });

// 30 % of the stick's travel: 9830 of 32767.
TEST_F(VirtualPadTest, TheLeftStickCountsOnlyPastThirtyPercent) {
  Plug();
  // The stick sets the same direction bits as the d-pad. For example, x = 9831 is past the
  // threshold and reads as kRight, while 9830 reads as 0.
  constexpr int kDown = 1 << 0, kLeft = 1 << 1, kRight = 1 << 2, kUp = 1 << 3;
  const struct {
    int x, y, word;
  } cases[] = {
      {0, 0, 0},           {9830, 0, 0},          {9831, 0, kRight},   {-9830, 0, 0},
      {-9831, 0, kLeft},   {0, 9830, 0},          {0, 9831, kDown},    {0, -9831, kUp},
      {32767, 32767, kRight | kDown},             {-32768, -32768, kLeft | kUp},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PadWithStick(c.x, c.y), c.word) << c.x << ", " << c.y;
  }
}

TEST_F(VirtualPadTest, APadPluggedInAndPulledOutWhileRunningIsFollowed) {
  // Before any pad is plugged in, pad 1 reads as released.
  EXPECT_EQ(ReadPadButtons(1), 0);
  Plug();
  EXPECT_EQ(PadWith(SDL_CONTROLLER_BUTTON_A), 1 << 4);
  // Start is left held on purpose: the zero read after Unplug then shows that a pulled-out pad's
  // held button does not linger.
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_START, 1);
  Pump();
  EXPECT_EQ(ReadPadButtons(1), 1 << 11);
  Unplug();
  EXPECT_EQ(ReadPadButtons(1), 0);
  // Plugging in again creates a new device and instance, and the kit must pick up that new pad.
  Plug();
  EXPECT_EQ(PadWith(SDL_CONTROLLER_BUTTON_B), 1 << 5);
}

}  // namespace
