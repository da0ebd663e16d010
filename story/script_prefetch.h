// Tells the kit which pictures, sounds and scripts a freshly loaded script
// names, and what the battle flow lines in it will read (the battle's own
// files, enemy files, the scripts they change to), so they are decoded and
// read off the game thread before the lines that use them run. Only the
// waiting moves: the lines still load them as before.
#pragma once

#include "story/script_buffer.h"

class SubGame;

// `battle` is the battle that runs the script, null when none runs yet: the
// chapter its lines change starts from the battle's, and the battle reads
// ahead the sheets its enemy files name.
void PrefetchScriptFiles(const ScriptBuffer& script, SubGame* battle);
