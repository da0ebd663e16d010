// The preload lists: one data-tree path a line, read up to the first empty
// line or the end of the file.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The paths of the list; nullopt when it cannot be opened.
std::optional<std::vector<std::string>> ReadPreloadList(const char* listPath);
