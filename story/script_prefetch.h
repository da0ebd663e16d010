// Tells the kit which pictures, sounds and scripts a freshly loaded script
// names, so they are decoded and read off the game thread before the lines
// that use them run. Only the waiting moves: the lines still load them as
// before. The story reads ahead for its own words; the words of other
// folders (the battle flow's) are read ahead by the LineReadAhead it is
// given, which app/ supplies (Game::PrefetchScript).
#pragma once

#include "story/script_buffer.h"

// Reads ahead for another folder's words. It sees every line of the script,
// in order, as its word and its argument.
class LineReadAhead {
 public:
  virtual void ReadAhead(const char* word, const char* argument) = 0;

 protected:
  ~LineReadAhead() = default;
};

void PrefetchScriptFiles(const ScriptBuffer& script, LineReadAhead& more);
