/*
 * Reads a text stream one line at a time into a caller's buffer and hands out UTF-8 where a
 * byte-order mark says the file is UTF-16. The first ReadLine looks for a mark once. After that,
 * NextCharacter yields one character's bytes at a time, either a raw byte or a UTF-16 character
 * re-encoded through ReadUnit and EncodeUtf8. ReadLine gathers these until a line feed and cuts an
 * overlong line back to a whole character.
 */
#include "platform/text_line_reader.h"

#include <cstddef>

#include "platform/utf8_cut.h"

namespace kit {
namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// For example, U+3042 gives E3 81 82. The largest surrogate pair value, 0x10FFFF, needs the
// four-byte form.
int EncodeUtf8(uint32_t codePoint, char out[4]) {
  if (codePoint < 0x80) {
    out[0] = static_cast<char>(codePoint);
    return 1;
  }
  if (codePoint < 0x800) {
    out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
  out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
  return 4;
}

}  // namespace

int TextLineReader::ReadLine(FileStream& stream, char* buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize < 1) {
    return -1;
  }
  if (!encodingKnown_) {
    // This runs only on the first call. A mark is honoured only when that call finds the stream at
    // its start.
    DetectEncoding(stream);
  }
  char bytes[4];
  int count = NextCharacter(stream, bytes);
  // End of file before any character returns -1 and leaves the buffer as it was. An empty line
  // still returns 0.
  if (count == 0) {
    return -1;
  }
  const size_t room = static_cast<size_t>(bufferSize) - 1;
  size_t kept = 0;
  bool cut = false;
  // After the buffer is full the loop keeps reading, so the rest of an overlong line is used up
  // and the next call starts on the next line.
  for (; count > 0; count = NextCharacter(stream, bytes)) {
    if (count == 1 && bytes[0] == '\n') {
      break;
    }
    // A carriage return is dropped wherever it appears, not only before a line feed.
    if (count == 1 && bytes[0] == '\r') {
      continue;
    }
    for (int i = 0; i < count; ++i) {
      if (kept < room) {
        buffer[kept++] = bytes[i];
      } else {
        cut = true;
      }
    }
  }
  if (cut) {
    // If only part of a character fits, it is dropped. With bufferSize 5, the line "ab" followed
    // by a three-byte character keeps "ab" plus two of its bytes, and that trims back to 2.
    kept = Utf8CompleteLength(buffer, kept);
  }
  buffer[kept] = '\0';
  return static_cast<int>(kept);
}

void TextLineReader::DetectEncoding(FileStream& stream) {
  // The flag is set before any early return, so a stream that was not at its start is never
  // checked again.
  encodingKnown_ = true;
  if (stream.Tell() != 0) {
    return;
  }
  unsigned char mark[3] = {};
  const size_t got = stream.Read(mark, sizeof mark);
  if (got == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
    // The UTF-8 mark is consumed and the encoding stays Bytes, so the rest of the file passes
    // through unchanged.
    return;
  }
  if (got >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
    encoding_ = Encoding::Utf16Le;
    stream.Seek(2, 0);
    return;
  }
  if (got >= 2 && mark[0] == 0xFE && mark[1] == 0xFF) {
    encoding_ = Encoding::Utf16Be;
    stream.Seek(2, 0);
    return;
  }
  // With no recognised mark, the bytes just read are read again as text. This covers files shorter
  // than three bytes and a partial UTF-8 mark.
  stream.Seek(0, 0);
}

int TextLineReader::NextCharacter(FileStream& stream, char out[4]) {
  if (encoding_ == Encoding::Bytes) {
    return static_cast<int>(stream.Read(out, 1));
  }
  uint32_t unit = 0;
  if (!ReadUnit(stream, &unit)) {
    return 0;
  }
  uint32_t codePoint = unit;
  if (IsHighSurrogate(unit)) {
    uint32_t low = 0;
    const bool haveNext = ReadUnit(stream, &low);
    if (haveNext && IsLowSurrogate(low)) {
      // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    } else {
      codePoint = kReplacementCharacter;
      if (haveNext) {
        // The unit after an unpaired surrogate is a character of its own.
        stream.Seek(-2, 1);
      }
    }
  } else if (IsLowSurrogate(unit)) {
    codePoint = kReplacementCharacter;
  }
  // A UTF-16 line feed encodes to the single byte '\n', so ReadLine ends lines the same way in
  // every encoding.
  return EncodeUtf8(codePoint, out);
}

// One UTF-16 code unit; false at the end of the file (a lone last byte
// cannot make a unit and is dropped).
bool TextLineReader::ReadUnit(FileStream& stream, uint32_t* unit) {
  unsigned char pair[2];
  if (stream.Read(pair, 2) != 2) {
    return false;
  }
  *unit = encoding_ == Encoding::Utf16Le ? (pair[0] | (pair[1] << 8)) : ((pair[0] << 8) | pair[1]);
  return true;
}

}  // namespace kit
