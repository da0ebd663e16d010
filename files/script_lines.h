// The one loader of the game's script files. Story scripts, move scripts,
// enemy status files and effect scripts are all read by the same rules and
// differ only in their end line, their slots and what a line too long for
// them does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a kind of script does with a line longer than it keeps, and with
// more lines than it has slots for.
enum class ScriptOverflow {
  kStop,  // the load stops and fails there; the lines read before stay
  kCut,   // the line is cut at a character boundary, the extra lines are left out, loading goes on
};

struct ScriptRules {
  const char* endLine;  // stored but not counted; reading stops there
  size_t longestLine;   // bytes a stored line may hold (less than a slot)
  ScriptOverflow overflow;
};

// Where the lines go: `count` slots of `size` bytes, one after the other.
struct ScriptSlots {
  template <size_t N>
  ScriptSlots(char (*lines)[N], int slotCount) : first(lines[0]), size(N), count(slotCount) {}
  char* operator[](int index) const { return first + static_cast<size_t>(index) * size; }

  char* first;
  size_t size;
  int count;
};

struct ScriptLoad {
  int counted;  // lines counted, the end line excluded; -1 when the load failed
  int filled;   // slots written: the counted lines and the end line, or what a failed load kept
};

// Reads the whole file and splits it into the slots, which must be empty:
// empty lines take no slot, leading blanks and tabs are dropped, a line ends
// at LF, CR LF or a lone CR, and the last line needs no line break. A zero
// byte is left out of its line and reported with the file's line number, as
// is the first line that is not well-formed UTF-8 (kept as it is); a file
// saved as UTF-16 is refused. Every problem is said on the debug text.
ScriptLoad LoadScriptLines(const std::string& path, const ScriptRules& rules, ScriptSlots slots);

// Whether a split says what it finds wrong: a look ahead at a file's lines
// keeps quiet, as the load that follows says it once.
enum class ScriptProblems { kSay, kQuiet };

// The same on bytes in memory; `path` names them in the messages.
ScriptLoad SplitScriptLines(std::string_view bytes, const std::string& path,
                            const ScriptRules& rules, ScriptSlots slots,
                            ScriptProblems problems = ScriptProblems::kSay);

// Empties the first `filled` slots, so the next load finds them empty
// without clearing the whole table.
void EmptyScriptSlots(ScriptSlots slots, int filled);
