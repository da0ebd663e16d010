// Reading the files under "save/" whole, the counterpart of
// files/save_file_writer.h: a read finds the last write the game made of
// the file, waiting for it when it is still being written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct SmallFile {
  std::optional<std::string> bytes;  // the file whole, when it could be read
  // Something is there that is not to be read: a file over the size given,
  // a folder, a file without permission, a failed read. Said on the debug
  // text; a missing file (the usual first run) is not refused, and silent.
  bool refused = false;
};

SmallFile ReadSmallFile(const std::string& path, std::uintmax_t maxBytes);

// Whether a file that can be read is at `path`, good or damaged.
bool CanReadSmallFile(const std::string& path);
