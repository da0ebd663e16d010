/*
 * Turns a line-based text script into three event lists (key, pad and mouse holds, wheel turns and
 * cursor moves) and answers per-frame queries over them. Parse splits each line into a word and
 * whole numbers. AddEvent checks them against the kHoldWords table or the wheel and cursor forms,
 * then calls the matching public adder on a copy of the script. The copy replaces the script only
 * when the whole text is valid. StateAt and WheelAt scan the lists on every call, so the order in
 * which events were added matters only when two events tie.
 */
#include "platform/input_script.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <sstream>

namespace kit {
namespace {

constexpr int kKeyCodes = 256;
constexpr int kPadBits = 32;
constexpr int kMouseBits = 5;

struct HoldWord {
  const char* word;
  const char* what;
  int limit;  // codes run from 0 to limit - 1
  // The adder for a matching word, so the three hold forms share one checking path.
  void (InputScript::*hold)(int, int, int);
};

// One row per hold word; a word not found here falls through to the wheel and cursor checks in
// AddEvent.
constexpr HoldWord kHoldWords[] = {
    {"key", "key code", kKeyCodes, &InputScript::HoldKey},
    {"pad", "pad bit", kPadBits, &InputScript::HoldPad},
    {"mouse", "mouse bit", kMouseBits, &InputScript::HoldMouse},
};

bool ParseNumber(const std::string& token, int* value) {
  const char* end = token.data() + token.size();
  auto [stop, fault] = std::from_chars(token.data(), end, *value);
  // The whole token must be a number. "12x" stops early, and a value past int range reports an
  // error, so both count as not a whole number.
  return fault == std::errc() && stop == end;
}

// Adds one line's event to `script`; the reason when the line is wrong.
std::string AddEvent(InputScript& script, const std::string& word, const std::vector<int>& n) {
  for (const HoldWord& hold : kHoldWords) {
    if (word != hold.word) {
      continue;
    }
    if (n.size() != 2 && n.size() != 3) {
      return word + " expects <code> <from> [<to>]";
    }
    // With two numbers the hold covers one frame: "key 65 10" holds code 65 from frame 10 to frame
    // 10.
    const int to = n.size() == 3 ? n[2] : n[1];
    if (n[0] < 0 || n[0] >= hold.limit) {
      return std::string(hold.what) + " " + std::to_string(n[0]) + " is outside 0.." +
             std::to_string(hold.limit - 1);
    }
    if (n[1] < 0) {
      return "frame " + std::to_string(n[1]) + " is negative";
    }
    // For example, "key 65 10 5" ends here with "frame 5 comes before frame 10".
    if (to < n[1]) {
      return "frame " + std::to_string(to) + " comes before frame " + std::to_string(n[1]);
    }
    (script.*hold.hold)(n[0], n[1], to);
    return {};
  }
  if (word == "wheel") {
    if (n.size() != 2) {
      return "wheel expects <notches> <frame>";
    }
    if (n[1] < 0) {
      return "frame " + std::to_string(n[1]) + " is negative";
    }
    script.TurnWheel(n[0], n[1]);
    return {};
  }
  if (word == "cursor") {
    if (n.size() != 3) {
      return "cursor expects <x> <y> <frame>";
    }
    if (n[2] < 0) {
      return "frame " + std::to_string(n[2]) + " is negative";
    }
    script.MoveCursor(n[0], n[1], n[2]);
    return {};
  }
  return "unknown event \"" + word + "\"";
}

}  // namespace

void InputScript::HoldKey(int code, int from, int to) { holds_.push_back({Hold::Key, code, from, to}); }
void InputScript::HoldPad(int bit, int from, int to) { holds_.push_back({Hold::Pad, bit, from, to}); }
void InputScript::HoldMouse(int bit, int from, int to) {
  holds_.push_back({Hold::Mouse, bit, from, to});
}
void InputScript::TurnWheel(int notches, int frame) { wheels_.push_back({notches, frame}); }
void InputScript::MoveCursor(int x, int y, int frame) { cursors_.push_back({x, y, frame}); }

bool InputScript::Parse(const std::string& text, std::string* error) {
  // Events join the script only when every line is right.
  InputScript parsed = *this;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Text from '#' on is dropped before splitting, so a line holding only a comment or spaces
    // yields no word and is skipped.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string word;
    if (!(words >> word)) {
      continue;
    }
    std::vector<int> numbers;
    std::string problem;
    // Reading stops at the first bad token, so the error names that token.
    for (std::string token; problem.empty() && words >> token;) {
      int value = 0;
      if (ParseNumber(token, &value)) {
        numbers.push_back(value);
      } else {
        problem = "\"" + token + "\" is not a whole number";
      }
    }
    if (problem.empty()) {
      problem = AddEvent(parsed, word, numbers);
    }
    if (!problem.empty()) {
      // The error pointer is optional; passing null only loses the message.
      if (error != nullptr) {
        *error = "line " + std::to_string(number) + ": " + problem;
      }
      return false;
    }
  }
  *this = std::move(parsed);
  return true;
}

InputState InputScript::StateAt(int frame) const {
  InputState state;
  for (const Hold& hold : holds_) {
    // The range checks keep holds added directly with any code from indexing past keys or shifting
    // past the bit width; Parse already keeps codes in range.
    if (frame < hold.from || frame > hold.to || hold.code < 0) {
      continue;
    }
    switch (hold.kind) {
      case Hold::Key:
        if (hold.code < kKeyCodes) state.keys[hold.code] = 1;
        break;
      case Hold::Pad:
        if (hold.code < kPadBits) state.padButtons |= 1u << hold.code;
        break;
      case Hold::Mouse:
        if (hold.code < kMouseBits) state.mouseButtons |= 1 << hold.code;
        break;
    }
  }
  // The chosen move is the one with the latest frame not after `frame`. Moves at frames 3 and 8
  // give the frame-3 position for frames 3 to 7. With no such move, mouseX and mouseY keep
  // InputState's defaults.
  int cursorFrame = -1;
  for (const Cursor& cursor : cursors_) {
    // A later event for the same frame wins.
    if (cursor.frame <= frame && cursor.frame >= cursorFrame) {
      cursorFrame = cursor.frame;
      state.mouseX = cursor.x;
      state.mouseY = cursor.y;
    }
  }
  return state;
}

int InputScript::WheelAt(int frame) const {
  // Turns in the same frame add up; a sum past what an int holds stops at
  // its end.
  int64_t notches = 0;
  for (const Wheel& wheel : wheels_) {
    if (wheel.frame == frame) {
      notches += wheel.notches;
    }
  }
  // Two turns of INT_MAX in one frame sum to twice that in 64 bits, and INT_MAX is returned.
  return static_cast<int>(std::clamp<int64_t>(notches, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

}  // namespace kit
