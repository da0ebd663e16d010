#include "story/script_prefetch.h"

#include <cstring>
#include <optional>

#include "battle/rematch.h"
#include "battle/sub_game.h"
#include "files/split_fields.h"
#include "framework/number_text.h"
#include "platform/kit.h"
#include "progress/load_game.h"
#include "story/image_command.h"
#include "story/sound_files.h"

namespace {

// What the lines read so far say about the ones after them: the chapter
// (the running battle's, then as the lines set or change it), which a later
// "@@NextStory" changes to; and the battle, null when none runs.
struct Scan {
  std::optional<int> storyProgress;
  SubGame* battle;
};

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

void PrefetchPicture(const char* argument, Scan&) {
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
void PrefetchSound(const char* argument, Scan&) {
  char fields[2][kShortFieldSize];
  if (SplitShortFields(argument, fields, ',', 2) < 2 || std::strcmp(fields[1], "stop") == 0) return;
  char path[kSoundPathSize];
  if (*SoundFilePath(fields[0], fields[1], path) != '\0') PrefetchSoundFile(path);
}

// Split as the script change splits: the file, then the label. A story
// "@@end" has no file.
void PrefetchScript(const char* argument, Scan&) {
  char fields[2][kFieldSize];
  if (SplitFields(argument, fields, ',', 2) >= 1 && fields[0][0] != '\0') PrefetchFile(fields[0]);
}

// Read as the battle reads it.
void NoteStoryProgress(const char* argument, Scan& scan) {
  if (StartsWithInt(argument)) scan.storyProgress = ReadIntPrefix(argument);
}

// "@@SetNum" on the chapter changes it as the battle would, when it is known.
void FollowStoryProgress(const char* argument, Scan& scan) {
  char fields[4][kShortFieldSize];
  SplitShortFields(argument, fields, ',', 4);
  if (!scan.storyProgress || std::strcmp(fields[0], "int") != 0 ||
      std::strcmp(fields[1], "StoryProgress") != 0 || !StartsWithFloat(fields[2])) {
    return;
  }
  const std::optional<float> changed =
      SubGame::SetNumResult(static_cast<float>(*scan.storyProgress), fields[2], fields[3]);
  if (changed) scan.storyProgress = SaturatingInt(*changed);
}

// The chapter is known from a running battle or a "@@SetStoryProgress" above.
void PrefetchNextStory(const char*, Scan& scan) {
  if (scan.storyProgress) SubGame::PrefetchStory(*scan.storyProgress);
}

void PrefetchEnemy(const char* argument, Scan& scan) {
  SubGame::PrefetchEnemyFiles(argument);
  if (scan.battle) scan.battle->PrefetchEnemyLook(argument);
}

struct NamingCommand {
  const char* word;
  void (*prefetch)(const char* argument, Scan& scan);
};

constexpr NamingCommand kNamingCommands[] = {
    {"@@img", PrefetchPicture},
    {"@@sound", PrefetchSound},
    {"@@ChangeScript", PrefetchScript},
    {"@@end", PrefetchScript},
    {"@@CreateGame", [](const char*, Scan&) { SubGame::PrefetchFiles(); }},
    {"@@EnemySet", PrefetchEnemy},
    {"@@SetStoryProgress", NoteStoryProgress},
    {"@@SetNum", FollowStoryProgress},
    {"@@NextStory", PrefetchNextStory},
    {"@@LoadGame", [](const char*, Scan&) { LoadGame::PrefetchFiles(); }},
    {"@@Rematch", [](const char*, Scan& scan) { Rematch::PrefetchFiles(scan.battle); }},
};

}  // namespace

void PrefetchScriptFiles(const ScriptBuffer& script, SubGame* battle) {
  Scan scan{std::nullopt, battle};
  if (battle) scan.storyProgress = battle->GetInt("StoryProgress");
  for (int i = 0; i < script.lineCount && i < kScriptLines; ++i) {
    char fields[2][kFieldSize];
    SplitFields(script.lines[i], fields, ':', 2);
    for (const NamingCommand& command : kNamingCommands) {
      if (std::strcmp(fields[0], command.word) == 0) command.prefetch(fields[1], scan);
    }
  }
}
