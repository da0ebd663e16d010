#include "story/script_prefetch.h"

#include <cstring>

#include "files/split_fields.h"
#include "platform/kit.h"
#include "story/image_command.h"
#include "story/sound_files.h"

namespace {

// "@@img:<sub>>fields": the field of each picture-loading sub-command that
// names the file.
struct PictureCommand {
  const char* sub;
  int fileField;
};

constexpr PictureCommand kPictureCommands[] = {
    {"add", kImageAddFileField},
    {"change", kImageChangeFileField},
};

void PrefetchPicture(const char* argument) {
  char parts[2][kFieldSize];
  SplitFields(argument, parts, '>', 2);
  for (const PictureCommand& command : kPictureCommands) {
    if (std::strcmp(parts[0], command.sub) != 0) continue;
    char fields[kImageFileFieldCount][kFieldSize];
    if (SplitFields(parts[1], fields, ',', kImageFileFieldCount) > command.fileField) {
      PrefetchImageFile(fields[command.fileField]);
    }
  }
}

// Split as the sound command splits, so the names are the ones it loads.
void PrefetchSound(const char* argument) {
  char fields[2][kShortFieldSize];
  if (SplitShortFields(argument, fields, ',', 2) < 2 || std::strcmp(fields[1], "stop") == 0) return;
  char path[kSoundPathSize];
  if (*SoundFilePath(fields[0], fields[1], path) != '\0') PrefetchSoundFile(path);
}

// Split as the script change splits: the file, then the label. A story
// "@@end" has no file; the battle's names the script it changes to.
void PrefetchScript(const char* argument) {
  char fields[2][kFieldSize];
  if (SplitFields(argument, fields, ',', 2) >= 1 && fields[0][0] != '\0') PrefetchFile(fields[0]);
}

struct NamingCommand {
  const char* word;
  void (*prefetch)(const char* argument);
};

constexpr NamingCommand kNamingCommands[] = {
    {"@@img", PrefetchPicture},
    {"@@sound", PrefetchSound},
    {"@@ChangeScript", PrefetchScript},
    {"@@end", PrefetchScript},
};

}  // namespace

void PrefetchScriptFiles(const ScriptBuffer& script, LineReadAhead& more) {
  for (int i = 0; i < script.lineCount && i < kScriptLines; ++i) {
    char fields[2][kFieldSize];
    SplitFields(script.lines[i], fields, ':', 2);
    for (const NamingCommand& command : kNamingCommands) {
      if (std::strcmp(fields[0], command.word) == 0) command.prefetch(fields[1]);
    }
    more.ReadAhead(fields[0], fields[1]);
  }
}
