// A fighter's move script: the story's script table without a return point.
#pragma once

#include "story/script_buffer.h"

struct MiniScript {
  ScriptBuffer buffer;

  void Init();
  void Free();
  int Load(const char* path);
  int GotoLabel(const char* name, int from);
};
