// Absolute paths for the archive mapping: a path of the data tree joined to
// the game's folder, "\" taken as "/", "." and ".." resolved by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The game's folder (the current directory) without a trailing "/" ("" for
// the file-system root); empty when it cannot be read.
std::optional<std::string> GameFolder();

// `path` made absolute against `folder`. Empty components ("a//b") are kept
// so that the mapping can refuse them.
std::string MakeFullPath(std::string_view folder, std::string_view path);

}  // namespace kit
