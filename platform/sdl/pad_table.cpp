/*
 * Turns SDL's controller and mouse state into the kit's bit masks through two tables. Each pressed
 * pad button sets its listed bit, the left stick adds the same four direction bits the d-pad uses,
 * and each SDL mouse mask maps to one kit bit.
 */
#include "platform/sdl/pad_table.h"

namespace sdl {
namespace {

struct PadBit {
  SDL_GameControllerButton button;
  int bit;
};

constexpr PadBit kPadBits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 3},
    {SDL_CONTROLLER_BUTTON_A, 4},
    {SDL_CONTROLLER_BUTTON_B, 5},
    {SDL_CONTROLLER_BUTTON_X, 6},
    {SDL_CONTROLLER_BUTTON_Y, 7},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
    {SDL_CONTROLLER_BUTTON_BACK, 10},
    {SDL_CONTROLLER_BUTTON_START, 11},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 12},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 13},
    {SDL_CONTROLLER_BUTTON_GUIDE, 14},
};

// The left stick counts as a direction once it is pushed past 30 % of its
// travel, so a stick resting slightly off centre does not walk.
constexpr int kStickDeadZone = 32767 * 3 / 10;

// The stick sets the same bits as the d-pad entries above, so either source reads as one
// direction.
constexpr int kDownBit = 0, kLeftBit = 1, kRightBit = 2, kUpBit = 3;

struct MouseBit {
  Uint32 sdlMask;
  int kitMask;
};

constexpr MouseBit kMouseBits[] = {
    {SDL_BUTTON_LMASK, 1},  {SDL_BUTTON_RMASK, 2},   {SDL_BUTTON_MMASK, 4},
    {SDL_BUTTON_X1MASK, 8}, {SDL_BUTTON_X2MASK, 16},
};

}  // namespace

uint32_t PadButtonWord(SDL_GameController* pad) {
  if (!pad) return 0;
  uint32_t word = 0;
  for (const PadBit& entry : kPadBits) {
    if (SDL_GameControllerGetButton(pad, entry.button)) word |= 1u << entry.bit;
  }
  const int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  const int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  if (x < -kStickDeadZone) word |= 1u << kLeftBit;
  if (x > kStickDeadZone) word |= 1u << kRightBit;
  // A positive y on SDL's stick is downward, so it sets the down bit. With the dead zone at 32767
  // * 3 / 10 = 9830, an axis reading of 9831 counts and 9830 does not.
  if (y > kStickDeadZone) word |= 1u << kDownBit;
  if (y < -kStickDeadZone) word |= 1u << kUpBit;
  return word;
}

int MouseButtonMask(Uint32 sdlButtons) {
  int mask = 0;
  for (const MouseBit& entry : kMouseBits) {
    if (sdlButtons & entry.sdlMask) mask |= entry.kitMask;
  }
  return mask;
}

}  // namespace sdl
