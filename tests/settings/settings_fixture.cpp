/*
 * Starts the headless game for the settings tests and builds their inputs and expected files.
 * StartWith copies the three effect files, writes the first script, starts the game and then
 * overwrites the key map. PressPad, TapKey and AssignPadMap only add holds to a script, so they
 * must run before StartWith receives it.
 */
#include "tests/settings/settings_fixture.h"

#include <algorithm>

#include "platform/headless/headless.h"
#include "settings/config_file.h"

namespace settings_testing {

// Each entry is 256 plus a pad bit, so codes from 256 up name pad buttons rather than keys.
const int kPadKeyMap[12] = {256 + kPadUp, 256 + kPadDown, 256 + kPadLeft, 256 + kPadRight,
                            256 + kPadA,  256 + kPadB,    256 + kPadX,    256 + kPadY,
                            256 + 8,      256 + 9,        256 + 11,       256 + 10};

void SettingsTest::StartWith(const std::vector<std::string>& lines, const kit::InputScript& input) {
  for (const char* se : {"CursorMove", "Cancel", "Decision"}) {
    harness.tree().CopyFromData(std::string("trial/sound/se/") + se + ".ogg");
  }
  harness.WriteScript("trial/script/firstreade.txt", lines);
  headless::Options options;
  options.input = input;
  harness.Start(options);
  // This runs after Start, so this map replaces whichever one the game set up.
  std::copy(std::begin(kPadKeyMap), std::end(kPadKeyMap), game().keyMap);
}

std::vector<std::string> SettingsTest::EffectsPlayed() {
  std::vector<std::string> played;
  for (const headless::Frame& frame : headless::Frames()) {
    for (const kit::SoundCall& call : frame.sounds) {
      if (call.op != kit::SoundOp::Start) continue;
      for (const auto& [path, handle] : game().soundCache) {
        // For a path without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole path
        // is kept.
        if (handle == call.handle) played.push_back(path.substr(path.rfind('/') + 1));
      }
    }
  }
  return played;
}

void PressPad(kit::InputScript& input, int bit, int from) { input.HoldPad(bit, from, from + 3); }

void TapKey(kit::InputScript& input, int key, int frame) { input.HoldKey(key, frame, frame); }

int AssignPadMap(kit::InputScript& input, int from) {
  int frame = from;
  for (int code : kPadKeyMap) {
    input.HoldPad(code - 256, frame, frame);
    frame += 2;
  }
  // The loop leaves frame one gap past the last hold. From 10, the holds fall on 10, 12, … 32, and
  // 32 is returned.
  return frame - 2;
}

std::string HashedText(const std::vector<int>& values) {
  return FormatHashedValues(values.data(), values.size());
}

}  // namespace settings_testing
