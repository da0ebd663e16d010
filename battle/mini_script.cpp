#include "battle/mini_script.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "app/globals.h"
#include "framework/fixed_text.h"
#include "framework/number_text.h"
#include "platform/kit.h"
#include "story/split_fields.h"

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

}  // namespace

void MiniScript::Init() {
  mode = 2;
  waitTime = 0.0f;
  waitCnt = 0.0f;
  state = kMoveRun;
  line = 0;
  std::memset(lines, 0, sizeof lines);
  lineCount = 0;
  fileName.clear();
}

void MiniScript::Free() { std::string().swap(fileName); }

int MiniScript::Load(const char* path) {
  Init();
  const int count = LoadScriptLines(path, "@@ReadEnd", lines, kScriptLines);
  if (count < 0) return -1;
  // The runner's splitter takes no more than this; cut here, once, so what
  // runs is what the message says.
  for (int i = 0; i < count; ++i) {
    const std::string_view text(lines[i]);
    if (text.size() <= static_cast<size_t>(kMoveLineLimit)) continue;
    PrintDebugText("スクリプト %s の %d 行目が長すぎます(%d バイトまで)\n", path, i + 1,
                   kMoveLineLimit);
    lines[i][Utf8PrefixLength(text, kMoveLineLimit)] = '\0';
  }
  lineCount = count;
  fileName = path;
  return 1;
}

int MiniScript::GotoLabel(const char* name, int from) {
  state = kMoveRun;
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
    state = kMoveRun;
    return;
  }
  if (state != kMoveRun) return;
  if (std::strcmp(fields[0], "time") == 0) {
    waitTime = ReadWaitSeconds(fields[1], form);
  } else if (std::strcmp(fields[0], "rand") == 0) {
    waitTime = DrawRandomWait(fields[1], fields[2], form);
  } else {
    state = kMoveHalted;
    return;
  }
  waitCnt = 0.0f;
  state = kMoveTimed;
}

const char* MiniScript::CurrentLine() const {
  return line >= 0 && line < kScriptLines ? lines[line] : nullptr;
}
