// The kit's log: lines about failures that no caller is told of in detail
// (the game turns the log file off, so they go to the standard error).
#pragma once

namespace kit {

void AddLogText(const char* text);

}  // namespace kit
