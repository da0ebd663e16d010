// Arbitrary bytes as the effect-script list and the scripts it names, read
// in memory. The input's parts are separated by zero bytes: the first is
// "trial/script_list.txt", the n-th after it is "e/<n>.txt". Whatever the
// bytes, the table holds at most 45 scripts of zero-terminated lines that
// fit their slots.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "battle/effect_kind.h"
#include "tests/fuzz/memory_files.h"
#include "tests/fuzz/memory_kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto files = std::make_unique<fuzzing::MemoryFiles>();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (int part = 0;; ++part) {
    const size_t end = std::min(input.find('\0'), input.size());
    const std::string path =
        part == 0 ? "trial/script_list.txt" : "e/" + std::to_string(part) + ".txt";
    files->Put(path, std::string(input.substr(0, end)));
    if (end == input.size()) break;
    input.remove_prefix(end + 1);
  }
  const fuzzing::MemoryTree tree(std::move(files));

  // Empty, as a battle's table starts.
  static auto table = std::make_unique<EffectScriptTable>();
  const int count = LoadScriptList(*table);
  if (count < 0 || count > kEffectScriptCount) std::abort();
  for (int s = 0; s < count; ++s) {
    auto& lines = table->scripts[s];
    int filled = 0;
    for (int i = 0; i < kEffectScriptLines; ++i) {
      // A line that fits its slot leaves the slot's last byte zero.
      if (lines[i][kEffectLineSize - 1] != '\0') std::abort();
      if (lines[i][0] != '\0') filled = i + 1;
    }
    // Emptied again for the next input: only what the load wrote, not the
    // whole table.
    std::memset(lines, 0, sizeof lines[0] * static_cast<size_t>(filled));
  }
  return 0;
}
