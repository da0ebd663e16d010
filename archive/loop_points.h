// Loop points of sounds: the stretch that looped play repeats, as the music's
// author marked it, either in a small text file beside the sound or in the
// sound's own Ogg Vorbis comments. The text file wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_access.h"

struct vorbis_comment;

namespace kit {

// Samples of the sound at its own rate: looped play runs to `end` (exclusive)
// and goes on at `start`. Every reader gives only start < end.
struct LoopPoints {
  int64_t start = 0;
  int64_t end = 0;

  bool operator==(const LoopPoints& other) const {
    return start == other.start && end == other.end;
  }
};

// The longest side-file path, in UTF-16 code units, that the loader has room
// for.
constexpr size_t kMaxLoopPointPathUnits = 1535;

// The side file of a sound: its path with everything from the last "." on
// (a "." in a folder name counts too) replaced by "_loop.txt", or with
// "_loop.txt" appended when there is no ".". Empty when that path is longer
// than kMaxLoopPointPathUnits.
std::optional<std::string> MakeLoopPointFilePath(const std::string& soundPath);

// Reads a side file through the file access in force (or `access`), so it
// may lie in an archive. Empty when the file is missing or holds no valid
// loop.
std::optional<LoopPoints> ReadLoopPointFile(const std::string& path);
std::optional<LoopPoints> ReadLoopPointFile(FileAccess& access, const std::string& path);

// The side file's format, on the file's bytes:
//   LOOPSTART=<samples>
//   LOOPLENGTH=<samples>   (or LOOPEND=<samples>)
// in UTF-16 or UTF-8 with a byte-order mark, otherwise code page 932.
std::optional<LoopPoints> ParseLoopPointFile(const uint8_t* bytes, size_t size);

// The "LOOPSTART=" and "LOOPLENGTH=" comments of an Ogg Vorbis stream
// `totalSamples` long (negative when its length is unknown). The last of a
// repeated key counts; a length alone loops from the start, a start alone to
// the end of the stream, and a loop running past the end stops there.
std::optional<LoopPoints> ReadLoopPointComments(const vorbis_comment& comments,
                                                int64_t totalSamples);

}  // namespace kit
