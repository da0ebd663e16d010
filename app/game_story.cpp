// The Game's story operations, as the rest of the game calls them: each one
// a call into the story's own types.
#include "app/game.h"

VarRecord* Game::FindVariable(const char* name) { return variables.Find(name); }

VarRecord* Game::AddVariable(const char* name, float value, const char* text, uint8_t save) {
  return variables.Add(name, value, text, save);
}

void Game::ExpandVariables(char* out, size_t outSize, const char* text) {
  variables.Expand(out, outSize, text);
}

void Game::ClearVariables() { variables.Clear(); }
