// Reading the effect scripts: the list file names them, one path a line, and
// the list order is the script index.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "battle/effect_kind.h"
#include "framework/fixed_text.h"
#include "platform/kit.h"
#include "story/script_buffer.h"

namespace {

constexpr const char* kListPath = "trial/script_list.txt";

// Copies a loaded script into its table entry. The table's lines are shorter
// than the loader's: a longer line is cut at a character boundary and said
// so, and loading goes on.
void StoreScript(const char (*loaded)[kScriptLineSize], char (*lines)[kEffectLineSize]) {
  for (int i = 0; i < kEffectScriptLines; ++i) {
    const std::string_view text(loaded[i]);
    if (text.size() >= kEffectLineSize) PrintDebugText("error: 文字数が多すぎます(LINE:%d)", i);
    CopyFixedText(lines[i], kEffectLineSize, text);
  }
}

bool FileOpens(const char* path) {
  const int file = OpenReadFile(path, 0);
  if (file == 0) return false;
  ReleaseHandle(file);
  return true;
}

// The paths the list names, in order, up to its first empty line.
std::vector<std::string> ListedPaths(int list) {
  std::vector<std::string> paths;
  char path[512];
  while (ReadTextLine(path, sizeof path, list) > 0) {
    path[std::strcspn(path, "\r\n")] = '\0';
    if (path[0] == '\0') break;
    paths.emplace_back(path);
  }
  return paths;
}

}  // namespace

void PrefetchScriptList() { PrefetchFile(kListPath); }

int LoadScriptList(EffectScriptTable& table) {
  const int list = OpenReadFile(kListPath, 0);
  if (list == 0) {
    PrintDebugText("script_list.txt が開けません\n");
    return 0;
  }
  const std::vector<std::string> paths = ListedPaths(list);
  ReleaseHandle(list);
  // Their names are known only now: the loader threads read them side by
  // side while the loads below take them in order. A path past the table's
  // size is loaded only when one before it is missing: it is read then.
  const size_t ahead = std::min(paths.size(), static_cast<size_t>(kEffectScriptCount));
  for (size_t i = 0; i < ahead; ++i) PrefetchFile(paths[i].c_str());
  // The shared loader's slots, used for one script at a time.
  std::vector<char[kScriptLineSize]> loaded(kEffectScriptLines);
  int count = 0;
  for (const std::string& path : paths) {
    if (count >= kEffectScriptCount) break;
    if (LoadScriptLines(path, "@@end", loaded.data(), kEffectScriptLines) < 0) {
      // A missing file takes no index (the loader said which). One that opens
      // but is refused whole keeps its index, empty, so the scripts after it
      // stay where the kinds expect them.
      if (!FileOpens(path.c_str())) continue;
    }
    StoreScript(loaded.data(), table.scripts[count]);
    ++count;
  }
  return count;
}
