#include "story/sound_files.h"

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

std::string SoundFilePath(const char* kind, const std::string& name) {
  for (const SoundFolder& entry : kSoundFolders) {
    if (std::strcmp(kind, entry.kind) == 0) return entry.folder + name + ".ogg";
  }
  return {};
}
