// Tells the kit which pictures and sounds a freshly loaded script names, so
// they decode off the game thread before the lines that show or play them
// run. Only the waiting moves: the lines still load them as before.
#pragma once

#include "story/script_buffer.h"

void PrefetchScriptFiles(const ScriptBuffer& script);
