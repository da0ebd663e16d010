/*
 * Checks kit::TextLineReader against bytes held in memory. Each table case gives a file's bytes, a
 * buffer size and the lines expected. The parameterised test calls ReadLine until it returns a
 * negative value, and it keeps the returned length of text from each call. The cases cover line
 * endings, byte-order marks for UTF-8 and for both UTF-16 byte orders (the UTF-16 text comes back
 * as UTF-8), unpaired surrogates, and lines cut to fit the buffer. Two further tests check the
 * buffer once the end is reached, and the refusal of a zero size or a null buffer.
 */
#include "platform/text_line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <ostream>

namespace {

// Serves a fixed byte string through the FileStream interface, with one read position that Read
// and Seek share.
class MemoryStream : public kit::FileStream {
 public:
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
  size_t Read(void* buffer, size_t size) override {
    // The position never passes the end, because Seek refuses that, so this never wraps. With 3
    // bytes at position 1, a request for 64 copies 2, and any later request copies 0.
    const size_t count = std::min(size, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
  }
  int64_t Tell() const override { return static_cast<int64_t>(position_); }
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  bool Seek(int64_t offset, int origin) override {
    // Origin 0 counts from the start, 1 from the current position, and any other value from the
    // end.
    const int64_t base = origin == 0 ? 0 : origin == 1 ? Tell() : Size();
    // The end itself is a valid target. A target before the start or past the end returns false
    // and leaves the position unchanged.
    if (base + offset < 0 || base + offset > Size()) return false;
    position_ = static_cast<size_t>(base + offset);
    return true;
  }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

// UTF-16 text from code units, low byte first or high byte first.
std::string Utf16(std::initializer_list<uint16_t> units, bool littleEndian) {
  std::string bytes;
  for (uint16_t unit : units) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// "日本語" CR LF, then U+1F600 as a surrogate pair followed by "x".
std::initializer_list<uint16_t> kJapaneseUnits = {0xFEFF, 0x65E5, 0x672C, 0x8A9E, 0x000D,
                                                  0x000A, 0xD83D, 0xDE00, 0x0078};

// One file to read. bufferSize is passed to ReadLine as the room it has, including the terminating
// zero. lines lists the texts expected, in order.
struct LineCase {
  const char* name;
  std::string file;
  int bufferSize;
  std::vector<std::string> lines;
};

// Lets googletest name a failing case by its name instead of printing its raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// Worked cut: with a buffer of 8, seven bytes are free. Two three-byte kanji take 6 bytes, and a
// third would need 9, so "日本" is kept and the rest of that line is dropped. With a buffer of 1,
// only the zero fits, so "abc", "" and "d" all come back empty.
std::vector<LineCase> Cases() {
  return {
      {"LineFeeds", "ab\ncd\n", 64, {"ab", "cd"}},
      {"CrLf", "ab\r\ncd\r\n", 64, {"ab", "cd"}},
      {"LoneCrIsDropped", "a\rb\r\n", 64, {"ab"}},
      {"LastLineWithoutLineFeed", "ab\ncd", 64, {"ab", "cd"}},
      {"EmptyLines", "\n\r\nx\n\n", 64, {"", "", "x", ""}},
      {"EmptyFile", "", 64, {}},
      {"Utf8MarkSkipped", "\xEF\xBB\xBF\xE3\x81\x82\n", 64, {"\xE3\x81\x82"}},
      {"MarkOnly", "\xEF\xBB\xBF", 64, {}},
      {"NoMarkBytesAsTheyAre", "\xFF\x41\n", 64, {"\xFF\x41"}},
      {"Utf16Le", Utf16(kJapaneseUnits, true), 64, {"日本語", "\xF0\x9F\x98\x80x"}},
      {"Utf16Be", Utf16(kJapaneseUnits, false), 64, {"日本語", "\xF0\x9F\x98\x80x"}},
      {"UnpairedSurrogates", Utf16({0xFEFF, 0xD800, 0x0041, 0xDC00, 0x000A, 0xD800}, true), 64,
       {"\xEF\xBF\xBD" "A\xEF\xBF\xBD", "\xEF\xBF\xBD"}},
      // 5 bytes of room: "abc" and the first two bytes of "あ", which go.
      {"LongLineCutAtCharacter", "abc\xE3\x81\x82\xE3\x81\x84\nnext\n", 6, {"abc", "next"}},
      {"LongLineCutExactly", "abcde\xE3\x81\x82z\nnext", 6, {"abcde", "next"}},
      {"LongUtf16LineCut", Utf16({0xFEFF, 0x65E5, 0x672C, 0x8A9E, 0x000A, 0x0041}, true), 8,
       {"日本", "A"}},
      {"BufferOfOneKeepsOnlyTheZero", "abc\n\nd", 1, {"", "", ""}},
  };
}

class TextLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextLineTest, ReadsTheLinesThenMinusOne) {
  const LineCase& c = GetParam();
  MemoryStream stream(c.file);
  kit::TextLineReader reader;
  std::vector<std::string> lines;
  std::vector<char> buffer(c.bufferSize);
  // A negative length ends the loop. A length of 0 is an empty line and keeps going.
  for (int length; (length = reader.ReadLine(stream, buffer.data(), c.bufferSize)) >= 0;) {
    ASSERT_LE(length, c.bufferSize - 1);
    ASSERT_EQ(buffer[length], '\0');
    lines.emplace_back(buffer.data(), length);
    // Stops the loop one line past the expected count, so a reader that never returns -1 fails
    // instead of hanging.
    ASSERT_LE(lines.size(), c.lines.size() + 1) << "never reaches the end";
  }
  EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Files, TextLineTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The buffer is filled with 'Z' after the last line. Two calls at the end must both return -1 and
// write nothing into it.
TEST(TextLineReaderTest, AtTheEndTheBufferIsLeftAlone) {
  MemoryStream stream("only\n");
  kit::TextLineReader reader;
  char buffer[8];
  ASSERT_EQ(reader.ReadLine(stream, buffer, sizeof buffer), 4);
  std::memset(buffer, 'Z', sizeof buffer);
  EXPECT_EQ(reader.ReadLine(stream, buffer, sizeof buffer), -1);
  EXPECT_EQ(reader.ReadLine(stream, buffer, sizeof buffer), -1);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'Z'));
}

// The final call still returns "ab" with length 2, which shows that the refused calls consumed no
// input.
TEST(TextLineReaderTest, RefusesABufferWithoutRoomAndReadsNothing) {
  MemoryStream stream("ab\n");
  kit::TextLineReader reader;
  char buffer[4] = {'Z', 'Z', 'Z', 'Z'};
  EXPECT_EQ(reader.ReadLine(stream, buffer, 0), -1);
  EXPECT_EQ(reader.ReadLine(stream, nullptr, 4), -1);
  EXPECT_EQ(buffer[0], 'Z');
  EXPECT_EQ(reader.ReadLine(stream, buffer, 4), 2);
}

}  // namespace
