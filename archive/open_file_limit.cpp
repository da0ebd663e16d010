/*
 * Lifts the process's soft limit on open descriptors so the archive layer's open-file table can
 * fill up, with a reserve kept for the rest of the program.
 */
#include "archive/open_file_limit.h"

#include <sys/resource.h>

#include "archive/archive_tables.h"

namespace kit {

int64_t RaiseOpenFileLimit() {
  // Room for the window, the sound device, fonts and the save files.
  constexpr rlim_t kReserve = 256;
  constexpr rlim_t kWanted = ArchiveTables::kMaxOpenFiles + kReserve;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return -1;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < kWanted) {
    rlimit raised = limit;
    // A lower hard limit caps the raise: with a hard limit of 4096, the soft limit becomes 4096
    // rather than 33024.
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= kWanted
                          ? kWanted
                          : limit.rlim_max;
    // If the raise is refused, the old limit stays and is what gets returned.
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur == RLIM_INFINITY ? INT64_MAX : static_cast<int64_t>(limit.rlim_cur);
}

}  // namespace kit
