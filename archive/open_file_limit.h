// Linux gives a process far fewer open descriptors by default than the
// archive layer may hold open files at once.
#pragma once

#include <cstdint>

namespace kit {

// Raises the soft limit of open descriptors toward the open-file table's
// size (and a reserve for the rest of the program) as far as the hard limit
// allows. Returns the soft limit in force afterwards, -1 when it cannot be
// read. When the system still refuses a descriptor, the open that needed it
// fails and the kit's log says that too many files are open.
int64_t RaiseOpenFileLimit();

}  // namespace kit
