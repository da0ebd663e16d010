#include "battle/condition_expression.h"

#include "framework/actor.h"
#include "framework/fixed_text.h"
#include "framework/number_text.h"
#include "platform/kit.h"

namespace {

constexpr int kAbsentInt = -999;
constexpr float kAbsentValue = -999.0f;

struct Operator {
  std::string_view text;
  int32_t code;
};

// In the order they are sought: the two-character operators first, so "<="
// is never taken for "<".
constexpr Operator kOperators[] = {
    {"<=", kCompareLessEqual}, {">=", kCompareGreaterEqual}, {"==", kCompareEqual},
    {"!=", kCompareNotEqual},  {"<", kCompareLess},          {">", kCompareGreater},
};

bool Compare(float left, int32_t code, float right) {
  switch (code) {
    case kCompareLess: return left < right;
    case kCompareGreater: return left > right;
    case kCompareLessEqual: return left <= right;
    case kCompareGreaterEqual: return left >= right;
    case kCompareEqual: return left == right;
    case kCompareNotEqual: return left != right;
  }
  return false;
}

float ReadFactor(std::string_view factor, NameReader readName) {
  bool number = !factor.empty() && ((factor[0] >= '0' && factor[0] <= '9') || factor[0] == '.');
  // A number past float's range is an infinity, as the float conversion
  // reads it, not the largest float.
  return number ? ReadFloatConversion(factor) : readName(factor);
}

// One item of the list, viewing the blankless text.
struct ConditionExpression {
  std::string_view condition;  // empty: always holds
  std::string_view label;
};

// The text between `open` at `position` and the next `close`, moving past
// it; nothing when no `open` is there. False when `close` never comes.
bool ReadEnclosed(std::string_view text, size_t& position, char open, char close,
                  std::string_view& inside) {
  if (position >= text.size() || text[position] != open) return true;
  size_t end = text.find(close, position + 1);
  if (end == std::string_view::npos) return false;
  inside = text.substr(position + 1, end - position - 1);
  position = end + 1;
  return true;
}

// Reads the item at `position` and moves past it. False, leaving `position`
// where it was, when no item starts there or a brace or bracket is left open:
// the walk always advances or stops.
bool ReadItem(std::string_view text, size_t& position, ConditionExpression& item) {
  item = {};
  size_t p = position;
  if (text.substr(p, 4) == "else") p += 4;
  if (!ReadEnclosed(text, p, '{', '}', item.condition)) return false;
  if (!ReadEnclosed(text, p, '[', ']', item.label)) return false;
  if (p == position) return false;
  position = p;
  return true;
}

bool IsWellFormed(std::string_view list) {
  ConditionExpression item;
  for (size_t p = 0; p < list.size();) {
    if (!ReadItem(list, p, item)) return false;
  }
  return true;
}

float ReadNamedValue(const Actor* actor, std::string_view name) {
  if (!actor) return kAbsentValue;
  const int value = actor->GetInt(name, Lookup::kMayBeAbsent);
  return value != kAbsentInt ? static_cast<float>(value)
                             : actor->GetFloat(name, Lookup::kMayBeAbsent);
}

}  // namespace

BlanklessText StripBlanks(std::string_view text) {
  BlanklessText out;
  text = text.substr(0, text.find('\0'));
  // One byte past what fits is gathered, so the cut can tell whether it
  // falls inside a character.
  for (char c : text) {
    if (c == ' ') continue;
    if (out.length == sizeof out.bytes) break;
    out.bytes[out.length++] = c;
  }
  out.length = Utf8PrefixLength(std::string_view(out.bytes, out.length), sizeof out.bytes - 1);
  out.bytes[out.length] = '\0';
  return out;
}

bool SplitComparison(std::string_view condition, Comparison& out) {
  for (const Operator& op : kOperators) {
    size_t at = condition.find(op.text);
    if (at == std::string_view::npos) continue;
    out.left = condition.substr(0, at);
    out.right = condition.substr(at + op.text.size());
    out.code = op.code;
    return true;
  }
  return false;
}

float EvalSum(std::string_view expression, NameReader readName) {
  float total = 0.0f;
  char pending = 0;
  for (size_t p = 0; p < expression.size();) {
    size_t op = expression.find_first_of("+-", p);
    float value = EvalProduct(expression.substr(p, op - p), readName);
    if (pending == 0) {
      total = value;
    } else {
      total = pending == '+' ? total + value : total - value;
    }
    if (op == std::string_view::npos) break;
    pending = expression[op];
    p = op + 1;
  }
  return total;
}

float EvalProduct(std::string_view term, NameReader readName) {
  double product = 0.0;
  char pending = 0;
  for (size_t p = 0; p < term.size();) {
    size_t op = term.find_first_of("*/", p);
    double value = ReadFactor(term.substr(p, op - p), readName);
    if (pending == 0) {
      product = value;
    } else {
      product = pending == '*' ? product * value : product / value;
    }
    if (op == std::string_view::npos) break;
    pending = term[op];
    p = op + 1;
  }
  // IEEE rounding: a product beyond float's range becomes an infinity.
  return static_cast<float>(product);
}

bool TestCondition(std::string_view condition, NameReader readName) {
  Comparison comparison;
  if (!SplitComparison(condition, comparison)) return false;
  float left = EvalSum(comparison.left, readName);
  float right = EvalSum(comparison.right, readName);
  return Compare(left, comparison.code, right);
}

std::optional<ConditionLabel> ChooseIfGotoLabel(std::string_view argument, NameReader readName) {
  BlanklessText text = StripBlanks(argument);
  std::string_view list = text.view();
  // A broken list is refused whole, before any condition runs, so a line
  // never jumps on its readable half.
  if (!IsWellFormed(list)) {
    PrintDebugText("ScriptError ifGoto：%s\n", text.bytes);
    return std::nullopt;
  }
  ConditionExpression item;
  for (size_t p = 0; p < list.size();) {
    ReadItem(list, p, item);
    if (item.condition.empty() || TestCondition(item.condition, readName)) {
      ConditionLabel label;
      item.label.copy(label.text, item.label.size());
      return label;
    }
  }
  return std::nullopt;
}

float ReadOperand(const Actor* battle, const Actor* player, const Actor* enemy,
                  std::string_view name) {
  if (name.substr(0, 2) == "P_") return ReadNamedValue(player, name.substr(2));
  if (name.substr(0, 2) == "E_") return ReadNamedValue(enemy, name.substr(2));
  return ReadNamedValue(battle, name);
}
