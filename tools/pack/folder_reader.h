// Reads a folder of the disk, with everything under it, into a PackFolder.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tools/pack/archive_writer.h"

// Chooses the coding of a file by its path inside the folder ("a/b.png").
using CodingChooser = std::function<EntryCoding(const std::string& path)>;

// Empty, with `error` set, when the folder or a file in it cannot be read.
// Entries that are neither files nor folders are left out.
std::optional<PackFolder> ReadFolder(const std::string& folder, const CodingChooser& choose,
                                     std::string* error);
