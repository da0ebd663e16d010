/*
 * Keeps story variables as records, matched by name after the name is cut at a UTF-8 boundary to
 * fit the name field. Add hands back any record already under that name, so the first value wins.
 * Expand writes text through a BoundedWriter, with each [name,kind] replaced by ReferenceText,
 * which creates missing variables. VariableControl parses "op>tag,..." and applies one operation
 * after making sure the tag exists. TestVariableCondition splits at the first operator after the
 * first character and compares the two operand values.
 */
#include "story/variables.h"

#include <cstring>
#include <string>
#include <string_view>

#include "app/game.h"
#include "files/split_fields.h"
#include "framework/fixed_text.h"
#include "framework/number_text.h"
#include "platform/kit.h"

namespace {

// One byte of the name field is left for the terminator.
constexpr size_t kNameLimit = sizeof(VarRecord::name) - 1;
constexpr size_t kOperandLimit = kNameLimit;
constexpr size_t kReferenceLimit = 99;

// Find and Add both cut through here, so names that differ only past the limit share one record.
std::string_view CutName(const char* name) {
  std::string_view whole(name);
  return whole.substr(0, Utf8PrefixLength(whole, kNameLimit));
}

// Appends to a caller's fixed buffer. The first piece that does not fit is
// cut at a character boundary and ends the writing, so no later short piece
// slips in after a gap.
class BoundedWriter {
 public:
  // The output is an empty string from the start, so it is valid even if nothing fits.
  BoundedWriter(char* out, size_t size) : out_(out), size_(size) { out_[0] = '\0'; }

  void Append(std::string_view piece) {
    if (full_) return;
    // Room leaves space for the terminator. With size 8 and 5 bytes used, room is 2: a 3-byte
    // character copies 0 bytes and marks the writer full.
    const size_t room = size_ - 1 - used_;
    const size_t length = Utf8PrefixLength(piece, room);
    std::memcpy(out_ + used_, piece.data(), length);
    used_ += length;
    out_[used_] = '\0';
    full_ = length < piece.size();
  }
  bool full() const { return full_; }

 private:
  char* out_;
  size_t size_;
  size_t used_ = 0;
  bool full_ = false;
};

// What a [name,kind] reference shows; the variable is made when absent.
std::string ReferenceText(StoryVariables& variables, std::string_view reference) {
  // Only the first letter of the kind matters. A new variable is made with value 0 and text "-",
  // so an unknown [x,v] shows "0" and [x,n] shows "-". Any other kind shows nothing.
  const std::string cut(reference.substr(0, Utf8PrefixLength(reference, kReferenceLimit)));
  char fields[5][kFieldSize];
  SplitFields(cut.c_str(), fields, ',', 5);
  const VarRecord* record = variables.Add(fields[0], 0.0f, "-", 0);
  switch (fields[1][0]) {
    case 'v': return std::to_string(SaturatingInt(record->value));
    case 'n': return record->text;
    default: return std::string();
  }
}

// An operand of a condition: the value of the variable of that name, or the
// operand read as a number.
float OperandValue(const StoryVariables& variables, std::string_view operand) {
  // A record wins over a number, so a variable named "5" is read instead of 5. Otherwise the
  // operand is read as a float prefix.
  const std::string cut(operand.substr(0, Utf8PrefixLength(operand, kOperandLimit)));
  if (const VarRecord* record = variables.Find(cut.c_str())) return record->value;
  return ReadFloatPrefix(cut);
}

}  // namespace

// A linear search over the records in creation order.
VarRecord* StoryVariables::Find(const char* name) const {
  const std::string_view key = CutName(name);
  for (const auto& record : records_) {
    if (key == record->name) return record.get();
  }
  return nullptr;
}

VarRecord* StoryVariables::Add(const char* name, float value, const char* text, uint8_t save) {
  if (VarRecord* existing = Find(name)) return existing;
  auto record = std::make_unique<VarRecord>();
  CopyFixedText(record->name, CutName(name));
  record->value = value;
  CopyFixedText(record->text, text);
  record->save = save;
  records_.push_back(std::move(record));
  return records_.back().get();
}

// A zero size returns before anything is written. The source is copied because out and text may
// overlap. "HP [hp,v]!" with hp at 12 gives "HP 12!".
void StoryVariables::Expand(char* out, size_t outSize, const char* text) {
  if (outSize == 0) return;
  const std::string source(text);  // copied first: text may be out itself
  BoundedWriter writer(out, outSize);
  std::string_view rest(source);
  while (!rest.empty() && !writer.full()) {
    const size_t open = rest.find('[');
    // With no '[', close is npos as well, and the rest is copied unchanged.
    const size_t close = open == std::string_view::npos ? open : rest.find(']', open);
    if (close == std::string_view::npos) {
      // No complete reference left: an unclosed '[' shows as written.
      writer.Append(rest);
      return;
    }
    writer.Append(rest.substr(0, open));
    if (writer.full()) return;
    writer.Append(ReferenceText(*this, rest.substr(open + 1, close - open - 1)));
    rest.remove_prefix(close + 1);
  }
}

// parts[0] is the operation and parts[1] is "tag,a,b,c". "new" uses a as the value, b as the text
// and c as the save flag. An existing tag is returned unchanged. Every other operation, an unknown
// one included, first creates the tag with 0 and "-". "add>gold,5" adds 5.
VarRecord* VariableControl(Game& game, const char* argument) {
  char parts[2][kFieldSize];
  SplitFields(argument, parts, '>', 2);
  char fields[4][kFieldSize];
  SplitFields(parts[1], fields, ',', 4);
  const std::string_view op = parts[0];
  const char* tag = fields[0];

  if (op == "new") {
    return game.variables.Add(tag, ReadFloatPrefix(fields[1]), fields[2],
                              ReadIntPrefix(fields[3]) != 0 ? 1 : 0);
  }
  VarRecord* record = game.variables.Add(tag, 0.0f, "-", 0);
  if (op == "inc") {
    record->value += 1.0f;
  } else if (op == "dec") {
    record->value -= 1.0f;
  } else if (op == "set") {
    record->value = ReadFloatPrefix(fields[1]);
  } else if (op == "add") {
    record->value += ReadFloatPrefix(fields[1]);
  } else if (op == "name") {
    CopyFixedText(record->text, fields[1]);
  } else if (op == "save") {
    record->save = 1;
  } else if (op == "print") {
    for (const auto& each : game.variables) {
      PrintDebugText("Tag: %s, Num: %s, Name: %s\n", each->name,
                     FormatFixed2(each->value).c_str(), each->text);
    }
  } else {
    PrintDebugText("VariableControl : Error\n");
  }
  return record;
}

// The search for the operator starts at index 1. "x<=5" gives left "x", right "5", kind '<' with
// equals. A lone '=' or '!' is rejected, so "x=5" is false. Empty text or no operator is false.
// '>' takes the default case.
bool TestVariableCondition(Game& game, const char* condition) {
  const std::string_view all(condition);
  if (all.empty()) return false;
  // The first character belongs to the left operand whatever it is.
  const size_t at = all.find_first_of("=!<>", 1);
  if (at == std::string_view::npos) return false;
  const bool withEquals = at + 1 < all.size() && all[at + 1] == '=';
  const char kind = all[at];
  if (!withEquals && (kind == '=' || kind == '!')) return false;

  const float left = OperandValue(game.variables, all.substr(0, at));
  const float right = OperandValue(game.variables, all.substr(at + (withEquals ? 2 : 1)));
  switch (kind) {
    case '=': return left == right;
    case '!': return left != right;
    case '<': return withEquals ? left <= right : left < right;
    default: return withEquals ? left >= right : left > right;
  }
}
