// The preload lists: one data-tree path a line, read up to the first empty
// line or the end of the file.
#pragma once

#include <functional>
#include <string>

// Hands every path of the list to `load`. When the list cannot be opened,
// shows `missingMessage` on the debug text instead.
void PreloadList(const char* listPath, const char* missingMessage,
                 const std::function<void(const std::string&)>& load);
