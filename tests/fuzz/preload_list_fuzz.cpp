// Arbitrary bytes as both preload lists, "trial/img_list.txt" and
// "trial/sound_list.txt", read from memory and loaded the way start-up loads
// them: every listed path through the game's image or sound cache. The tree
// holds one picture, "trial/img/a.png".
// Every path read is a line of its list without its line break, fits the
// reader's buffer, and ends up in its cache.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "app/preload_list.h"
#include "platform/kit.h"
#include "platform/png_codec.h"
#include "tests/fuzz/memory_kit.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

const std::string& Picture() {
  static const std::string png = [] {
    const std::vector<uint8_t> bytes = kit::EncodePng(kit::Pixels{1, 1, {255, 255, 255, 255}});
    return std::string(bytes.begin(), bytes.end());
  }();
  return png;
}

std::vector<std::string> ReadList(const char* path, std::string_view bytes) {
  const std::optional<std::vector<std::string>> list = ReadPreloadList(path);
  Check(list.has_value());
  for (const std::string& line : *list) {
    Check(!line.empty() && line.size() < 512 && line.find_first_of("\r\n") == std::string::npos);
  }
  Check(list->size() <= static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  return *list;
}

void Load(const std::vector<std::string>& paths, std::map<std::string, int, std::less<>>& cache,
          int (Game::*load)(std::string_view), Game& game) {
  for (const std::string& path : paths) (game.*load)(path);
  for (const std::string& path : paths) Check(cache.count(path) == 1);
  for (const auto& entry : cache) {
    if (entry.second != -1) ReleaseHandle(entry.second);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  auto files = std::make_unique<fuzzing::MemoryFiles>();
  files->Put("trial/img_list.txt", std::string(input));
  files->Put("trial/sound_list.txt", std::string(input));
  files->Put("trial/img/a.png", Picture());
  const fuzzing::MemoryTree tree(std::move(files));

  Game game;
  Load(ReadList("trial/img_list.txt", input), game.imageCache, &Game::LoadImage, game);
  Load(ReadList("trial/sound_list.txt", input), game.soundCache, &Game::LoadSound, game);
  return 0;
}
