/*
 * Maps a sound kind to its folder and formats folder, name and ".ogg" into the caller's buffer:
 * "se","Decision" gives "trial/sound/se/Decision.ogg". An unknown kind leaves it empty.
 */
#include "story/sound_files.h"

#include <cstdio>
#include <cstring>

namespace {

struct SoundFolder {
  const char* kind;
  const char* folder;
};

constexpr SoundFolder kSoundFolders[] = {
    {"bgm", "trial/sound/bgm/"},
    {"se", "trial/sound/se/"},
    {"voice", "trial/sound/voice/"},
};

}  // namespace

const char* SoundFilePath(const char* kind, std::string_view name, char (&out)[kSoundPathSize]) {
  out[0] = '\0';
  for (const SoundFolder& entry : kSoundFolders) {
    if (std::strcmp(kind, entry.kind) == 0) {
      // %.*s takes the view's length, since a string_view need not end in a terminator. snprintf
      // cuts anything longer than the buffer.
      std::snprintf(out, sizeof out, "%s%.*s.ogg", entry.folder, static_cast<int>(name.size()),
                    name.data());
      break;
    }
  }
  return out;
}
