// Reading the effect scripts: the list file names them, one path a line, and
// the list order is the script index.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/effect_kind.h"
#include "platform/kit.h"
#include "story/script_lines.h"

namespace {

constexpr const char* kListPath = "trial/script_list.txt";

// A line longer than the table's is cut at a character boundary and said so,
// and loading goes on.
const ScriptRules kEffectRules = {"@@end", kEffectLineSize - 1, ScriptOverflow::kCut};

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
  int count = 0;
  for (const std::string& path : paths) {
    if (count >= kEffectScriptCount) break;
    // The table starts empty, and a file is read into it straight.
    const ScriptSlots slots(table.scripts[count], kEffectScriptLines);
    if (LoadScriptLines(path, kEffectRules, slots).counted < 0) {
      // A missing file takes no index (the loader said which). One that opens
      // but is refused whole keeps its index, empty, so the scripts after it
      // stay where the kinds expect them.
      if (!FileOpens(path.c_str())) continue;
    }
    ++count;
  }
  return count;
}
