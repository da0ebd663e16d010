// The twelve virtual buttons the game is played with. Each is mapped to one
// keyboard key or one pad bit and counts as down only from the fourth
// consecutive poll in which it is held, which filters out brushed keys.
#pragma once

// Indices of the button arrays (Game::buttons, Game::mappedButtons).
enum VirtualButton {
  IK_DOWN = 0,
  IK_LEFT,
  IK_RIGHT,
  IK_UP,
  IK_A,
  IK_B,
  IK_X,
  IK_Y,
  IK_L,
  IK_R,
  IK_SELECT,
  IK_START,
};
constexpr int kVirtualButtonCount = 12;

// States of a button, pad bit or mouse entry. Keyboard keys use the other
// encoding (KeyState).
enum ButtonState { kButtonUp = 0, kButtonReleased = 1, kButtonPressed = 2, kButtonHeld = 3 };
enum KeyState { kKeyStateUp = 0, kKeyStatePressed = 1, kKeyStateReleased = 2, kKeyStateHeld = 3 };

// A key-map code: a key code 0..255, 256 + n for pad bit n, -1 unassigned.
constexpr int kPadCodeBase = 256;

// The hold counters of one poller.
struct ButtonPollState {
  bool down[kVirtualButtonCount] = {};
  bool prev[kVirtualButtonCount] = {};
  int hold[kVirtualButtonCount] = {};
};

// Fills the twelve button states from the key map, which is in assignment
// order (Up, Down, Left, Right, A, B, X, Y, L, R, START, SELECT).
void PollVirtualButtons(ButtonPollState& state, const int* keyMap, int* out);

class IInputProvider {
 public:
  virtual void Poll(const int* keyMap, int* out) = 0;
  virtual ~IInputProvider() = default;
};

class PlayerInput : public IInputProvider {
 public:
  void Poll(const int* keyMap, int* out) override { PollVirtualButtons(state_, keyMap, out); }

 private:
  ButtonPollState state_;
};

// The game's own per-frame mapping, handed to every actor's button hook.
struct ButtonMapper {
  void Poll(const int* keyMap, int* out) { PollVirtualButtons(state, keyMap, out); }
  ButtonPollState state;
};
