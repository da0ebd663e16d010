// snapshot: plays the game from a data folder on the offscreen backend for a
// fixed number of frames, optionally driven by an input script, and writes
// the frames asked for as PNG files (out/frame_0030.png). The game's random
// engine is seeded with a fixed number once start-up is done, so a fight's
// random waits, and with them its frames, come the same in every run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "app/globals.h"
#include "platform/backend.h"
#include "platform/input_script.h"
#include "platform/kit.h"
#include "platform/png_codec.h"
#include "platform/sdl/sdl_backend.h"

namespace {

namespace fs = std::filesystem;

// Any fixed number does; runs repeat whatever the device would have given.
constexpr std::mt19937::result_type kRandomSeed = 1;

// Printed to stdout for help and to stderr after every failure message.
constexpr const char* kUsage =
    "usage: snapshot --data <folder> --frames <count> --capture <frame,frame,...>\n"
    "                [--input <script file>] [--out <folder>]\n"
    "Runs the game in <folder> offscreen for <count> frames and writes each named frame\n"
    "(counted from 1 by presents) as <out>/frame_NNNN.png; <out> defaults to the\n"
    "current folder. The game's random engine gets a fixed seed, so runs repeat.\n";

// frames stays 0 when not given, since ParsePositive never yields 0; capture is ordered and merges
// duplicates, so its last element is the latest frame asked for.
struct Arguments {
  std::string data;
  int frames = 0;
  std::set<int> capture;
  std::string input;
  std::string out = ".";
};

std::optional<int> ParsePositive(const std::string& text) {
  // Nine digits at most keep atoi within int: 999999999 is below 2147483647.
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const int value = std::atoi(text.c_str());
  // Only digits reach this, so "0" or "000" are what end here.
  if (value <= 0) return std::nullopt;
  return value;
}

// Returns false so parsers can report and fail in one return statement.
bool Fail(const std::string& message) {
  std::fprintf(stderr, "snapshot: %s\n%s", message.c_str(), kUsage);
  return false;
}

bool ParseCaptureList(const std::string& list, std::set<int>& frames) {
  std::stringstream items(list);
  std::string item;
  // "30,60" gives 30 and 60; "30,,60" fails on its empty item. Repeated --capture options add to
  // the same set.
  while (std::getline(items, item, ',')) {
    const std::optional<int> frame = ParsePositive(item);
    if (!frame) return Fail("--capture: \"" + item + "\" is not a frame number (1 or more)");
    frames.insert(*frame);
  }
  if (frames.empty()) return Fail("--capture: no frame named");
  return true;
}

bool ParseArguments(int argc, char** argv, Arguments& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // Every option takes a value, so an unknown one is rejected before the value is looked for.
    if (option != "--data" && option != "--frames" && option != "--capture" &&
        option != "--input" && option != "--out") {
      return Fail("unknown option \"" + option + "\"");
    }
    if (i + 1 >= argc) return Fail(option + " needs a value");
    const std::string value = argv[++i];
    if (option == "--data") {
      args.data = value;
    } else if (option == "--frames") {
      const std::optional<int> frames = ParsePositive(value);
      if (!frames) return Fail("--frames: \"" + value + "\" is not a frame count (1 or more)");
      args.frames = *frames;
    } else if (option == "--capture") {
      if (!ParseCaptureList(value, args.capture)) return false;
    } else if (option == "--input") {
      args.input = value;
    } else {
      args.out = value;
    }
  }
  if (args.data.empty()) return Fail("--data is missing");
  if (args.frames == 0) return Fail("--frames is missing");
  if (args.capture.empty()) return Fail("--capture is missing");
  // A frame past the last can never be presented, so it is refused here rather than reported
  // missing after the run.
  if (*args.capture.rbegin() > args.frames) {
    return Fail("--capture: frame " + std::to_string(*args.capture.rbegin()) +
                " lies after the last frame (" + std::to_string(args.frames) + ")");
  }
  return true;
}

std::optional<kit::InputScript> LoadInputScript(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "snapshot: cannot read the input script \"%s\"\n", path.c_str());
    return std::nullopt;
  }
  // Read in binary, so the script's text reaches Parse byte for byte.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  kit::InputScript script;
  std::string error;
  if (!script.Parse(text, &error)) {
    std::fprintf(stderr, "snapshot: input script \"%s\": %s\n", path.c_str(), error.c_str());
    return std::nullopt;
  }
  return script;
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

fs::path FramePath(const fs::path& folder, int frame) {
  char name[32];
  // Pads to four digits, so frame 30 gives frame_0030.png; frame 12345 gives frame_12345.png.
  std::snprintf(name, sizeof name, "frame_%04d.png", frame);
  return folder / name;
}

}  // namespace

// Scanned before parsing, so -h gives help even among bad arguments, and even as the value of
// another option, as in "--out -h".
bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") return true;
  }
  return false;
}

int main(int argc, char** argv) {
  if (AsksForHelp(argc, argv)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Arguments args;
  if (!ParseArguments(argc, argv, args)) return 2;

  sdl::Options options;
  options.offscreen = true;
  options.fixedClock = true;
  // The run stops after this many presents, which the capture check above relies on.
  options.closeAfterFrames = args.frames;
  options.captureFrames = args.capture;
  if (!args.input.empty()) {
    options.input = LoadInputScript(args.input);
    if (!options.input) return 2;
  }

  // Both are named from where the tool was started; the game then runs in
  // its data folder.
  std::error_code error;
  // Must be resolved before entering the data folder, or a relative output folder would be taken
  // from inside it; the data folder is entered only if this succeeded.
  const fs::path out = fs::absolute(args.out, error);
  if (!error) fs::current_path(args.data, error);
  if (error) {
    std::fprintf(stderr, "snapshot: cannot enter the data folder \"%s\": %s\n", args.data.c_str(),
                 error.message().c_str());
    return 1;
  }
  // Created after the change of folder, which is harmless because out is already absolute.
  fs::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "snapshot: cannot make the output folder \"%s\": %s\n", args.out.c_str(),
                 error.message().c_str());
    return 1;
  }

  std::set<int> reached;
  bool writeFailed = false;
  // Records each frame it is handed and keeps going after a failed write, so every capture is
  // attempted and reported.
  options.onFrame = [&](int frame, const kit::Pixels& pixels) {
    reached.insert(frame);
    const fs::path path = FramePath(out, frame);
    if (!WriteFile(path, kit::EncodePng(pixels))) {
      std::fprintf(stderr, "snapshot: cannot write \"%s\"\n", path.string().c_str());
      writeFailed = true;
    }
  };

  // Start-up seeds the engine from the device; the first present follows it.
  options.beforePresent = [](int frame) {
    if (frame == 1) RandomEngine().seed(kRandomSeed);
  };

  // The backend must be installed before GameMain, which runs until closeAfterFrames ends it.
  kit::InstallBackend(sdl::MakeBackend(options));
  GameMain();

  bool missed = false;
  // The game may end on its own before the frame count, leaving captured frames never handed over.
  for (int frame : args.capture) {
    if (!reached.count(frame)) {
      std::fprintf(stderr, "snapshot: the game ended before frame %d was presented\n", frame);
      missed = true;
    }
  }
  // Returns 1 for a failed write or a missed frame; bad arguments or an unreadable script returned
  // 2 earlier.
  return writeFailed || missed ? 1 : 0;
}
