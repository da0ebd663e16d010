// Story variables: a number and a text per name, made when first used and
// kept for the whole run (Game::variables). Scripts change them with "@@var",
// test them with "@@if" and show them in texts as [name,v] or [name,n].
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Game;

struct VarRecord {
  char name[36] = {};
  float value = 0.0f;
  char text[55] = {};
  uint8_t save = 0;
};

// The records in creation order; names are unique and are cut to their
// limit before every look-up.
class StoryVariables {
 public:
  using Records = std::vector<std::unique_ptr<VarRecord>>;

  VarRecord* Find(const char* name) const;
  // Creates the record unless one of that name exists; returns the record.
  VarRecord* Add(const char* name, float value, const char* text, uint8_t save);
  // Writes `text` into `out` (outSize bytes) with every [name,kind] replaced;
  // a name no record has gets one.
  void Expand(char* out, size_t outSize, const char* text);
  void Clear() { records_.clear(); }

  Records::const_iterator begin() const { return records_.begin(); }
  Records::const_iterator end() const { return records_.end(); }
  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }

 private:
  Records records_;
};

// "@@var": op>tag,a,b,c. Returns the record of tag.
VarRecord* VariableControl(Game& game, const char* argument);

// The comparison of "@@if", e.g. "x<=5". Reads absent names as numbers and
// creates nothing.
bool TestVariableCondition(Game& game, const char* condition);
