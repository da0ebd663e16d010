// Reading the effect scripts: the list file names them, one path a line, and
// the list order is the script index.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/effect_kind.h"
#include "files/script_lines.h"
#include "platform/kit.h"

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

// One line of the list (the kit drops its line break); false at the end of
// the file.
bool ReadListLine(int list, char (&line)[512]) {
  return ReadTextLine(line, sizeof line, list) >= 0;
}

// The paths the list names, in order, up to its first empty line. Paths
// after that line are never read: said so, or they would go missing unseen.
std::vector<std::string> ListedPaths(int list) {
  std::vector<std::string> paths;
  char path[512];
  while (ReadListLine(list, path) && path[0] != '\0') paths.emplace_back(path);
  // Nothing is left to count when the list ended with the file.
  int unread = 0;
  while (ReadListLine(list, path)) unread += path[0] != '\0';
  if (unread > 0) {
    PrintDebugText("%s %zu 行目: 空行で一覧が終わるため、後の %d 行は読みません\n", kListPath,
                   paths.size() + 1, unread);
  }
  return paths;
}

// A missing file takes no index: every kind from its place on runs the
// script listed after its own.
void ReportShiftedKinds(size_t listLine, const std::string& path, int index, size_t pathsLeft) {
  if (index >= kEffectKindCount || pathsLeft == 0) return;
  PrintDebugText("%s %zu 行目の %s がないため、種類 %d (%s) から後は一つ後のスクリプトを使います\n",
                 kListPath, listLine, path.c_str(), index, kEffectKinds[index].name);
}

// A kind without a script would run empty lines for a hundred frames before
// anything is said; said here instead, a line for each run of such kinds.
void ReportKindsWithoutScript(const EffectScriptTable& table, int count) {
  auto empty = [&](int kind) { return kind >= count || table.scripts[kind][0][0] == '\0'; };
  for (int first = 0; first < kEffectKindCount; ++first) {
    if (!empty(first)) continue;
    int last = first;
    while (last + 1 < kEffectKindCount && empty(last + 1)) ++last;
    if (last == first) {
      PrintDebugText("%s: 種類 %d (%s) のエフェクトにスクリプトがありません\n", kListPath, first,
                     kEffectKinds[first].name);
    } else {
      PrintDebugText("%s: 種類 %d (%s) から %d (%s) までのエフェクトにスクリプトがありません\n",
                     kListPath, first, kEffectKinds[first].name, last, kEffectKinds[last].name);
    }
    first = last;
  }
}

}  // namespace

void PrefetchScriptList() { PrefetchFile(kListPath); }

int LoadScriptList(EffectScriptTable& table) {
  const int list = OpenReadFile(kListPath, 0);
  if (list == 0) {
    PrintDebugText("script_list.txt が開けません\n");
    ReportKindsWithoutScript(table, 0);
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
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    if (count >= kEffectScriptCount) break;
    // The table starts empty, and a file is read into it straight.
    const ScriptSlots slots(table.scripts[count], kEffectScriptLines);
    if (LoadScriptLines(path, kEffectRules, slots).counted < 0) {
      // A missing file takes no index (the loader said which). One that opens
      // but is refused whole keeps its index, empty, so the scripts after it
      // stay where the kinds expect them.
      if (!FileOpens(path.c_str())) {
        ReportShiftedKinds(i + 1, path, count, paths.size() - i - 1);
        continue;
      }
    }
    ++count;
  }
  ReportKindsWithoutScript(table, count);
  return count;
}
