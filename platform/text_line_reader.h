// Reads a text file a line at a time (ReadTextLine). A byte-order mark at the
// start of the file chooses the encoding: UTF-8 (mark skipped), UTF-16 LE or
// BE (handed out as UTF-8); without a mark the bytes are passed on as they are.
#pragma once

#include <cstdint>

#include "platform/file_access.h"

namespace kit {

class TextLineReader {
 public:
  // Reads the next line of `stream` into `buffer` without its line break (LF
  // or CR LF; a lone CR is dropped). At most bufferSize - 1 bytes are kept,
  // cut at a character boundary, and a zero always follows them; the rest of
  // a longer line is skipped. Returns the kept length, or -1 with the buffer
  // untouched when the end of the file was already reached or the buffer has
  // no room for the zero.
  int ReadLine(FileStream& stream, char* buffer, int bufferSize);

 private:
  enum class Encoding { Bytes, Utf16Le, Utf16Be };

  void DetectEncoding(FileStream& stream);
  // The next character's bytes into `out` (UTF-8, or one raw byte without a
  // mark); 0 at the end of the file.
  int NextCharacter(FileStream& stream, char out[4]);
  bool ReadUnit(FileStream& stream, uint32_t* unit);

  bool encodingKnown_ = false;
  Encoding encoding_ = Encoding::Bytes;
};

}  // namespace kit
