// The effect scripts the battle preloads and the kinds of effect the fighters
// and the hit resolution start by id.
#pragma once

#include <string>

constexpr int kEffectScriptCount = 45;
constexpr int kEffectScriptLines = 100;
constexpr int kEffectLineSize = 200;
// Large (900 KB): the battle keeps it on the heap, zero-filled.
struct EffectScriptTable {
  char scripts[kEffectScriptCount][kEffectScriptLines][kEffectLineSize];
};

struct EffectKind {
  int scriptIndex = 0;
  std::string folder;  // an image sub-folder ending in "/"
};
