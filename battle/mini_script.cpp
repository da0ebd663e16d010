#include "battle/mini_script.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "app/globals.h"
#include "files/split_fields.h"
#include "framework/fixed_text.h"
#include "framework/number_text.h"
#include "platform/kit.h"

namespace {

// A random wait lasts 0.4 to 2.0 s, in tenths.
constexpr int kRandomWaitShortest = 4;
constexpr int kRandomWaitLowCap = 16;
constexpr int kRandomWaitLongest = 20;

void ReportBadWait(const char* form) { PrintDebugText("ScriptError waite：%s\n", form); }

// A wait that would never end (or never start) is refused and waits 0.
float ReadWaitSeconds(const char* text, const char* form) {
  const float seconds = ReadFloatPrefix(text);
  if (StartsWithFloat(text) && std::isfinite(seconds)) return seconds;
  ReportBadWait(form);
  return 0.0f;
}

// Tenths of a second, drawn from [lo, hi] after the clamps.
float DrawRandomWait(const char* lowText, const char* highText, const char* form) {
  if (!StartsWithInt(lowText) || !StartsWithInt(highText)) ReportBadWait(form);
  const int low = std::max(ReadIntPrefix(lowText), kRandomWaitShortest);
  const int high = std::max(ReadIntPrefix(highText), SaturatingAdd(low, 1));
  const int a = std::min(low, kRandomWaitLowCap);
  const int b = std::max(std::min(high, kRandomWaitLongest), a + 1);
  std::uniform_int_distribution<int> tenths(a, b);
  return 0.1f * static_cast<float>(tenths(RandomEngine()));
}

// Every field but the lines to its start value.
void ResetFields(MiniScript& script) {
  script.mode = 2;
  script.waitTime = 0.0f;
  script.waitCnt = 0.0f;
  script.state = kScriptRun;
  script.line = 0;
  script.lineCount = 0;
  script.fileName.clear();
}

}  // namespace

void MiniScript::Init() {
  ResetFields(*this);
  std::memset(lines, 0, sizeof lines);
  filledSlots = 0;
}

void MiniScript::Free() { std::string().swap(fileName); }

int MiniScript::Load(const char* path) {
  ResetFields(*this);
  // Only the slots the last load wrote hold anything.
  const ScriptSlots slots(lines, kScriptLines);
  EmptyScriptSlots(slots, filledSlots);
  const ScriptLoad loaded = LoadScriptLines(path, kMoveScriptRules, slots);
  filledSlots = loaded.filled;
  // The runner's splitter takes no more than this; cut here, once, so what
  // runs is what the message says.
  for (int i = 0; i < filledSlots; ++i) {
    const std::string_view text(lines[i]);
    if (text.size() <= static_cast<size_t>(kMoveLineLimit)) continue;
    PrintDebugText("スクリプト %s の %d 行目が長すぎます(%d バイトまで)\n", path, i + 1,
                   kMoveLineLimit);
    const size_t cut = Utf8PrefixLength(text, kMoveLineLimit);
    std::memset(lines[i] + cut, 0, text.size() - cut);
  }
  if (loaded.counted < 0) return -1;
  lineCount = loaded.counted;
  fileName = path;
  return 1;
}

int MiniScript::GotoLabel(const char* name, int from) {
  state = kScriptRun;
  if (from >= lineCount) return 0;
  char fields[2][kFieldSize] = {};
  for (int i = std::max(from, 0); i < lineCount; ++i) {
    SplitFields(lines[i], fields, ':', 2);
    if (std::strcmp(fields[0], "@@label") == 0 &&
        std::strncmp(fields[1], name, kScriptLineSize) == 0) {
      line = i;
      return 0;
    }
  }
  PrintDebugText("エラーGoto_Line：ラベルが見つかりませんでした：%s：%s\n", fields[1], name);
  line = 0;
  return 0;
}

void MiniScript::Wait(const char* form) {
  char fields[3][kShortFieldSize];
  SplitShortFields(form, fields, ',', 3);
  if (std::strcmp(fields[0], "none") == 0) {
    state = kScriptRun;
    return;
  }
  if (state != kScriptRun) return;
  if (std::strcmp(fields[0], "time") == 0) {
    waitTime = ReadWaitSeconds(fields[1], form);
  } else if (std::strcmp(fields[0], "rand") == 0) {
    waitTime = DrawRandomWait(fields[1], fields[2], form);
  } else {
    state = kScriptHalted;
    return;
  }
  waitCnt = 0.0f;
  state = kScriptTimedWait;
}

const char* MiniScript::CurrentLine() const {
  return line >= 0 && line < kScriptLines ? lines[line] : nullptr;
}
