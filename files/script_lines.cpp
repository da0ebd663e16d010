#include "files/script_lines.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

#include "framework/fixed_text.h"
#include "platform/kit.h"

namespace {

// Most scripts fit the first read; a larger one doubles the buffer.
constexpr size_t kFirstRead = 16 * 1024;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The bytes the line scan stops at: the two line breaks and the zero.
constexpr std::array<bool, 256> kStopBytes = [] {
  std::array<bool, 256> stops{};
  stops['\n'] = stops['\r'] = stops['\0'] = true;
  return stops;
}();

bool IsStop(char byte) { return kStopBytes[static_cast<unsigned char>(byte)]; }
bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

// A file's bytes, read whole in blocks into a buffer that grows by doubling
// and is never filled with zeros first.
class FileBytes {
 public:
  bool Read(const std::string& path) {
    const int file = OpenReadFile(path.c_str(), 0);
    if (file == 0) return false;
    for (;;) {
      if (size_ == capacity_) Grow();
      const size_t room = std::min(capacity_ - size_, static_cast<size_t>(INT_MAX));
      const int got = ReadFileBlock(bytes_.get() + size_, static_cast<int>(room), file);
      if (got <= 0) break;
      size_ += static_cast<size_t>(got);
    }
    ReleaseHandle(file);
    return true;
  }
  std::string_view view() const { return {bytes_.get(), size_}; }

 private:
  void Grow() {
    capacity_ = capacity_ == 0 ? kFirstRead : capacity_ * 2;
    std::unique_ptr<char[]> grown(new char[capacity_]);
    if (size_ > 0) std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
  }

  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// A script saved as UTF-16 would load as lines that run nothing: its name,
// or null. Without a byte-order mark it shows in the first two characters,
// which in a script are ASCII ("@@", a key, a blank) and so come with a zero.
const char* Utf16Form(std::string_view bytes) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) return "UTF-16 LE";
  if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) return "UTF-16 BE";
  if (bytes.size() < 4) return nullptr;
  if (at(0) != 0 && at(1) == 0 && at(2) != 0 && at(3) == 0) return "UTF-16 LE";
  if (at(0) == 0 && at(1) != 0 && at(2) == 0 && at(3) != 0) return "UTF-16 BE";
  return nullptr;
}

// Puts the lines of one file into its slots, line by line.
class LineSplitter {
 public:
  LineSplitter(const std::string& path, const ScriptRules& rules, ScriptSlots slots,
               ScriptProblems problems)
      : path_(path),
        rules_(rules),
        slots_(slots),
        problems_(problems),
        longest_(std::min(rules.longestLine, slots.size - 1)) {}

  ScriptLoad Split(std::string_view bytes) {
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) bytes.remove_prefix(kUtf8Mark.size());
    int fileLine = 0;
    size_t at = 0;
    while (at < bytes.size()) {
      ++fileLine;
      const size_t start = at;
      bool holdsZero = false;
      for (;;) {
        while (at < bytes.size() && !IsStop(bytes[at])) ++at;
        if (at == bytes.size() || bytes[at] != '\0') break;
        holdsZero = true;
        ++at;
      }
      std::string_view text = bytes.substr(start, at - start);
      if (at < bytes.size()) at += bytes.substr(at, 2) == "\r\n" ? 2 : 1;
      if (holdsZero) text = WithoutZeros(text, fileLine);
      if (!saidNotUtf8_ && !IsWellFormedUtf8(text)) SayNotUtf8(fileLine);
      while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
      if (text.empty()) continue;  // empty lines take no slot
      if (const std::optional<ScriptLoad> end = Store(text)) return *end;
    }
    return {count_, count_};
  }

 private:
  bool Says() const { return problems_ == ScriptProblems::kSay; }

  // The line without its zero bytes, which would end it early; said so.
  std::string_view WithoutZeros(std::string_view text, int fileLine) {
    if (Says()) {
      PrintDebugText("スクリプト %s の %d 行目に NUL バイトがあります（取り除いて読みます）\n",
                     path_.c_str(), fileLine);
    }
    joined_.assign(text);
    joined_.erase(std::remove(joined_.begin(), joined_.end(), '\0'), joined_.end());
    return joined_;
  }

  // A file saved in another encoding still loads, its text shown as it
  // comes; said once, at its first such line, so the author knows why.
  void SayNotUtf8(int fileLine) {
    saidNotUtf8_ = true;
    if (Says()) {
      PrintDebugText("スクリプト %s の %d 行目に UTF-8 でない文字があります（UTF-8 で保存してください）\n",
                     path_.c_str(), fileLine);
    }
  }

  // Stores one line; the result once reading stops.
  std::optional<ScriptLoad> Store(std::string_view text) {
    const bool stops = rules_.overflow == ScriptOverflow::kStop;
    if (count_ >= slots_.count) {
      if (Says()) PrintDebugText("スクリプト %s の行数が多すぎます\n", path_.c_str());
      return ScriptLoad{stops ? -1 : count_, count_};
    }
    const bool endLine = text == rules_.endLine;
    if (text.size() > longest_) {
      if (Says()) PrintDebugText("error: 文字数が多すぎます(LINE:%d)\n", count_);
      if (stops) return ScriptLoad{-1, count_};
      text = text.substr(0, Utf8PrefixLength(text, longest_));
    }
    char* slot = slots_[count_];
    std::memcpy(slot, text.data(), text.size());
    slot[text.size()] = '\0';
    if (endLine) return ScriptLoad{count_, count_ + 1};
    ++count_;
    return std::nullopt;
  }

  const std::string& path_;
  const ScriptRules& rules_;
  const ScriptSlots slots_;
  const ScriptProblems problems_;
  const size_t longest_;
  int count_ = 0;  // lines counted, which is also the next slot
  std::string joined_;
  bool saidNotUtf8_ = false;
};

}  // namespace

ScriptLoad LoadScriptLines(const std::string& path, const ScriptRules& rules, ScriptSlots slots) {
  FileBytes bytes;
  if (!bytes.Read(path)) {
    PrintDebugText("スクリプト %s を読み込みませんでした\n", path.c_str());
    return {-1, 0};
  }
  return SplitScriptLines(bytes.view(), path, rules, slots);
}

ScriptLoad SplitScriptLines(std::string_view bytes, const std::string& path,
                            const ScriptRules& rules, ScriptSlots slots, ScriptProblems problems) {
  if (const char* form = Utf16Form(bytes)) {
    if (problems == ScriptProblems::kSay) {
      PrintDebugText("スクリプト %s は %s で保存されています（UTF-8 で保存してください）\n",
                     path.c_str(), form);
    }
    return {-1, 0};
  }
  return LineSplitter(path, rules, slots, problems).Split(bytes);
}

void EmptyScriptSlots(ScriptSlots slots, int filled) {
  std::memset(slots.first, 0, slots.size * static_cast<size_t>(std::clamp(filled, 0, slots.count)));
}
