#include "archive/loop_points.h"

#include <iconv.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/file_access.h"
#include "platform/path_text.h"

namespace kit {
namespace {

constexpr char kSideFileSuffix[] = "_loop.txt";

// Only the beginning of a side file counts: this many UTF-16 code units of
// its text.
constexpr size_t kMaxTextUnits = 239;
// Enough bytes for kMaxTextUnits code units in every encoding a side file may
// use (at most 3 bytes a unit, after a mark of at most 3).
constexpr size_t kSideFileBytesRead = 1024;

// Loop values are 32-bit numbers; anything larger is a broken file, not a
// very long sound.
constexpr int64_t kMaxLoopValue = std::numeric_limits<int32_t>::max();

constexpr std::u16string_view kStartKey = u"LOOPSTART";
constexpr std::u16string_view kEndKey = u"LOOPEND";
constexpr std::u16string_view kLengthKey = u"LOOPLENGTH";
constexpr std::string_view kStartComment = "LOOPSTART=";
constexpr std::string_view kLengthComment = "LOOPLENGTH=";

struct TextEncoding {
  const char* name;   // for iconv
  size_t markBytes;   // the byte-order mark, skipped
  size_t unitBytes;   // the step past bytes that are no character
};

TextEncoding DetectEncoding(const uint8_t* bytes, size_t size) {
  auto marked = [&](std::initializer_list<uint8_t> mark) {
    return size >= mark.size() && std::equal(mark.begin(), mark.end(), bytes);
  };
  if (marked({0xFF, 0xFE})) return {"UTF-16LE", 2, 2};
  if (marked({0xFE, 0xFF})) return {"UTF-16BE", 2, 2};
  if (marked({0xEF, 0xBB, 0xBF})) return {"UTF-8", 3, 1};
  return {"CP932", 0, 1};
}

// The side file's text as UTF-16 code units: up to its first NUL and at most
// kMaxTextUnits of them. Bytes that are no character become U+FFFD, so a
// stray byte in a comment line does not hide the keys after it.
std::u16string DecodeSideText(const uint8_t* bytes, size_t size) {
  const TextEncoding encoding = DetectEncoding(bytes, size);
  const iconv_t converter = iconv_open("UTF-16LE", encoding.name);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return {};
  }
  char out[kMaxTextUnits * 2];
  // iconv never writes through its input pointer.
  char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(bytes)) + encoding.markBytes;
  size_t inLeft = size - encoding.markBytes;
  char* cursor = out;
  size_t outLeft = sizeof out;
  while (inLeft > 0 &&
         iconv(converter, &in, &inLeft, &cursor, &outLeft) == static_cast<size_t>(-1)) {
    // E2BIG: the text is full; EINVAL: the bytes end inside a character.
    if (errno != EILSEQ || outLeft < 2) break;
    *cursor++ = '\xFD';
    *cursor++ = '\xFF';
    outLeft -= 2;
    const size_t skip = std::min(encoding.unitBytes, inLeft);
    in += skip;
    inLeft -= skip;
  }
  iconv_close(converter);

  std::u16string text;
  for (const char* unit = out; unit + 1 < cursor; unit += 2) {
    const auto c = static_cast<char16_t>(static_cast<unsigned char>(unit[0]) |
                                         static_cast<unsigned char>(unit[1]) << 8);
    if (c == u'\0') break;
    text += c;
  }
  return text;
}

bool HasAt(std::u16string_view text, size_t at, std::u16string_view key) {
  return text.substr(at, key.size()) == key;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

struct Number {
  int64_t value;
  size_t end;  // just past its last digit
};

// The first run of decimal digits at or after `from`, whatever comes before
// it (a sign too is passed over). Empty when there is none or it does not
// fit 32 bits.
std::optional<Number> NextNumber(std::u16string_view text, size_t from) {
  size_t at = from;
  while (at < text.size() && !IsDigit(text[at])) ++at;
  if (at == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    value = value * 10 + (text[at] - u'0');
    if (value > kMaxLoopValue) return std::nullopt;
  }
  return Number{value, at};
}

std::optional<LoopPoints> ParseSideText(std::u16string_view text) {
  constexpr size_t npos = std::u16string_view::npos;
  // The first "L" of the text must begin the start key: a title line with
  // an "L" in it spoils the file.
  const size_t startKey = text.find(u'L');
  if (startKey == npos || !HasAt(text, startKey, kStartKey)) return std::nullopt;
  const size_t startEquals = text.find(u'=', startKey + kStartKey.size());
  if (startEquals == npos) return std::nullopt;
  const std::optional<Number> start = NextNumber(text, startEquals + 1);
  // The character right after the start's digits is passed over unread, so
  // it must be there; a key glued to the digits is lost with it.
  if (!start || start->end == text.size()) return std::nullopt;

  const size_t endKey = text.find(u'L', start->end + 1);
  if (endKey == npos) return std::nullopt;
  const bool isLength = !HasAt(text, endKey, kEndKey);
  if (isLength && !HasAt(text, endKey, kLengthKey)) return std::nullopt;
  const size_t endEquals =
      text.find(u'=', endKey + (isLength ? kLengthKey.size() : kEndKey.size()));
  if (endEquals == npos) return std::nullopt;
  const std::optional<Number> value = NextNumber(text, endEquals + 1);
  if (!value) return std::nullopt;

  const int64_t end = isLength ? start->value + value->value : value->value;
  if (end > kMaxLoopValue || start->value >= end) return std::nullopt;
  return LoopPoints{start->value, end};
}

// A comment's number as the kit reads numbers: blanks skipped, an optional
// sign, then decimal digits up to the first other character; no digits read
// as 0. Empty when it does not fit 32 bits.
std::optional<int64_t> ParseCommentNumber(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at++] == '-';
  }
  const int64_t limit = kMaxLoopValue + (negative ? 1 : 0);
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > limit) return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<std::string> MakeLoopPointFilePath(const std::string& soundPath) {
  std::string path = soundPath.substr(0, soundPath.rfind('.')) + kSideFileSuffix;
  if (Utf16Length(path) > kMaxLoopPointPathUnits) return std::nullopt;
  return path;
}

std::optional<LoopPoints> ReadLoopPointFile(const std::string& path) {
  return ReadLoopPointFile(CurrentFileAccess(), path);
}

std::optional<LoopPoints> ReadLoopPointFile(FileAccess& access, const std::string& path) {
  std::unique_ptr<FileStream> stream = access.Open(path);
  if (!stream) return std::nullopt;
  uint8_t bytes[kSideFileBytesRead];
  size_t size = 0;
  while (size < sizeof bytes) {
    const size_t got = stream->Read(bytes + size, sizeof bytes - size);
    if (got == 0) break;
    size += got;
  }
  return ParseLoopPointFile(bytes, size);
}

std::optional<LoopPoints> ParseLoopPointFile(const uint8_t* bytes, size_t size) {
  if (size <= 2) return std::nullopt;
  return ParseSideText(DecodeSideText(bytes, size));
}

std::optional<LoopPoints> ReadLoopPointComments(const vorbis_comment& comments,
                                                int64_t totalSamples) {
  // A negative start and a length below 1 count as not given; an empty
  // value is a value beyond 32 bits.
  std::optional<int64_t> start = -1;
  std::optional<int64_t> length = 0;
  for (int i = 0; i < comments.comments; ++i) {
    const std::string_view comment(comments.user_comments[i],
                                   static_cast<size_t>(comments.comment_lengths[i]));
    if (comment.substr(0, kStartComment.size()) == kStartComment) {
      start = ParseCommentNumber(comment.substr(kStartComment.size()));
    } else if (comment.substr(0, kLengthComment.size()) == kLengthComment) {
      length = ParseCommentNumber(comment.substr(kLengthComment.size()));
    }
  }
  if (!start || !length || totalSamples < 0) return std::nullopt;
  const bool hasStart = *start >= 0;
  const bool hasLength = *length >= 1;
  if (!hasStart && !hasLength) return std::nullopt;

  LoopPoints loop{hasStart ? *start : 0, totalSamples};
  if (hasLength) {
    if (loop.start + *length > kMaxLoopValue) return std::nullopt;
    loop.end = std::min(loop.start + *length, totalSamples);
  }
  if (loop.start >= loop.end) return std::nullopt;
  return loop;
}

}  // namespace kit
