// The condition list of "@@ifGoto": items "else", "{left op right}" and
// "[label]" written one after another, the first item whose condition is
// empty or holds giving the label to jump to. The battle flow and the
// fighters' move scripts share the language and differ only in what a name
// reads, so the name reader is handed in and the jump is left to the caller.
//
// Evaluation runs every frame in move scripts: it works on views into one
// fixed buffer and allocates nothing itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "story/script_buffer.h"

class Actor;

// What a name in a condition stands for: any callable float(std::string_view),
// borrowed for the length of one call. Never keep one.
class NameReader {
 public:
  template <typename Callable,
            typename = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, NameReader>>>
  NameReader(const Callable& callable)  // implicit, so a lambda is passed as it is
      : callable_(&callable), call_([](const void* callable, std::string_view name) {
          return static_cast<float>((*static_cast<const Callable*>(callable))(name));
        }) {}

  float operator()(std::string_view name) const { return call_(callable_, name); }

 private:
  const void* callable_;
  float (*call_)(const void* callable, std::string_view name);
};

// A text without its blanks (0x20 only), in a script line's room.
struct BlanklessText {
  char bytes[kScriptLineSize] = {};  // zero-terminated
  size_t length = 0;
  std::string_view view() const { return {bytes, length}; }
};

// Every other character stays. Cut at a UTF-8 boundary if it does not fit,
// which a loaded script line never does.
BlanklessText StripBlanks(std::string_view text);

// Operator codes, as the move scripts store them.
enum ComparisonCode : int32_t {
  kCompareLess = 0,
  kCompareGreater = 1,
  kCompareLessEqual = 2,
  kCompareGreaterEqual = 3,
  kCompareEqual = 4,
  kCompareNotEqual = 5,
};

struct Comparison {
  std::string_view left;
  std::string_view right;
  int32_t code = kCompareLess;
};

// The operator is the first of "<=", ">=", "==", "!=", "<", ">" that occurs
// anywhere in the condition, at its first occurrence. False when none does.
bool SplitComparison(std::string_view condition, Comparison& out);

// Terms joined by "+" and "-", left to right in float. No sign and no
// parentheses: an empty term is 0, so "-5" is 0 - 5 and "2*-3" is 2 - 3.
float EvalSum(std::string_view expression, NameReader readName);
// Factors joined by "*" and "/", left to right in double, rounded to float at
// the end. An empty factor is the name "", a trailing operator is ignored and
// an empty term is 0. A factor starting with a digit or "." is a number
// prefix ("3abc" is 3), any other a name.
float EvalProduct(std::string_view term, NameReader readName);

// Evaluates left then right and compares in float: NaN makes every operator
// false except "!=". False without an operator.
bool TestCondition(std::string_view condition, NameReader readName);

// A chosen label, zero-terminated for the jump.
struct ConditionLabel {
  char text[kScriptLineSize] = {};
};

// Strips the blanks, checks the whole list and chooses. Nothing is chosen
// when no item holds or the list breaks the item format; the latter is
// reported on the debug text and no condition is evaluated. An item without
// a label gives an empty label, for the jump to report.
std::optional<ConditionLabel> ChooseIfGotoLabel(std::string_view argument, NameReader readName);

// The battle's reader: "P_" reads the rest of the name from the player, "E_"
// from the enemy, anything else the whole name from the battle object. An
// int wins unless it is -999 (absent); then the float, -999 when absent. A
// missing actor reads -999.
float ReadOperand(const Actor* battle, const Actor* player, const Actor* enemy,
                  std::string_view name);
