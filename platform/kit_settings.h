// The start-up choices the game hands to the kit before it starts (window
// mode, archives, log file, code page, the debug text's look). The kit keeps
// them here for the parts of the platform layer that act on them; a new
// backend starts from the defaults.
#pragma once

#include <optional>
#include <string>

namespace kit {

struct StartupSettings {
  bool windowed = false;
  std::string archiveExtension;
  std::optional<std::string> archiveKey;  // kept in memory only, never printed
  bool useArchive = true;  // on at start; the game sets it on as well
  bool logFile = false;
  int codePage = 0;
  int fontWeight = 0;
  int fontStyle = 0;
};

const StartupSettings& CurrentStartupSettings();

}  // namespace kit
