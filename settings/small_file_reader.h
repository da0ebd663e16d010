// Reading the small files under "save/" whole, the counterpart of
// settings/save_file_writer.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The bytes of the file at `path`, or nothing when it cannot be opened, when
// its size cannot be learnt or exceeds `maxBytes`, or when reading fails. A
// missing file is the usual first run and passes silently; the other
// failures say so on the debug text.
std::optional<std::string> ReadSmallFile(const std::string& path, std::uintmax_t maxBytes);

// True only when nothing at all is at `path`: a file that is there but cannot
// be opened is not missing, and must not be replaced as if it were.
bool IsFileMissing(const std::string& path);
