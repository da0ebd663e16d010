// Story variables: a number and a text per name, made when first used and
// kept for the whole run (Game::variables). Scripts change them with "@@var",
// test them with "@@if" and show them in texts as [name,v] or [name,n]. The
// Game's own operations on them (FindVariable, AddVariable, ExpandVariables,
// ClearVariables) are defined in variables.cpp.
#pragma once

#include <cstdint>

class Game;

struct VarRecord {
  char name[36] = {};
  float value = 0.0f;
  char text[55] = {};
  uint8_t save = 0;
};

// "@@var": op>tag,a,b,c. Returns the record of tag.
VarRecord* VariableControl(Game& game, const char* argument);

// The comparison of "@@if", e.g. "x<=5". Reads absent names as numbers and
// creates nothing.
bool TestVariableCondition(Game& game, const char* condition);
