// Scripted input for runs without a player: which keys, pad bits and mouse
// buttons are down in which frame. Used by the headless backend and by the
// snapshot tool.
//
// Text form, one event per line, '#' starts a comment. Frames are counted in
// presented frames: frame 1 is the first frame of the game loop.
//   key <code> <from> [<to>]      key code held from frame <from> to <to>
//   pad <bit> <from> [<to>]       pad 1 button bit held
//   mouse <bit> <from> [<to>]     mouse button bit (0 left .. 4 fifth) held
//   wheel <notches> <frame>       wheel turned in that frame
//   cursor <x> <y> <frame>        cursor moved there in that frame
// <to> defaults to <from>.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"

namespace kit {

class InputScript {
 public:
  void HoldKey(int code, int from, int to);
  void HoldPad(int bit, int from, int to);
  void HoldMouse(int bit, int from, int to);
  void TurnWheel(int notches, int frame);
  void MoveCursor(int x, int y, int frame);

  // Parses the text form; on a bad line returns false and says which in
  // `error`.
  bool Parse(const std::string& text, std::string* error);

  // The device state in a frame; the cursor stays where it was last moved.
  InputState StateAt(int frame) const;
  int WheelAt(int frame) const;

 private:
  struct Hold {
    enum Kind { Key, Pad, Mouse } kind;
    int code, from, to;
  };
  struct Cursor {
    int x, y, frame;
  };
  struct Wheel {
    int notches, frame;
  };
  std::vector<Hold> holds_;
  std::vector<Cursor> cursors_;
  std::vector<Wheel> wheels_;
};

}  // namespace kit
