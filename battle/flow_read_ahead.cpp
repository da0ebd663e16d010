#include "battle/flow_read_ahead.h"

#include <cstring>

#include "battle/progress_hooks.h"
#include "battle/rematch.h"
#include "battle/script_command.h"
#include "battle/sub_game.h"
#include "files/split_fields.h"
#include "framework/number_text.h"

namespace {

using Scan = FlowReadAhead::Scan;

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

using NamingCommand = ScriptCommand<const char*, Scan&>;

// "@@CreateGame" is the story's word; what it builds is the battle.
constexpr NamingCommand kNamingCommands[] = {
    {"@@CreateGame", [](const char*, Scan&) { SubGame::PrefetchFiles(); }},
    {"@@EnemySet", PrefetchEnemy},
    {"@@SetStoryProgress", NoteStoryProgress},
    {"@@SetNum", FollowStoryProgress},
    {"@@NextStory", PrefetchNextStory},
    {"@@LoadGame", [](const char*, Scan& scan) { scan.progress.prefetchLoadGame(); }},
    {"@@Rematch", [](const char*, Scan& scan) { Rematch::PrefetchFiles(scan.battle); }},
};

}  // namespace

FlowReadAhead::FlowReadAhead(SubGame* battle, const ProgressHooks& progress)
    : scan_{std::nullopt, battle, progress} {
  if (battle) scan_.storyProgress = battle->GetInt("StoryProgress");
}

void FlowReadAhead::ReadAhead(const char* word, const char* argument) {
  RunScriptCommand(kNamingCommands, word, argument, scan_);
}
