// What the battle flow lines of a freshly loaded script will read, named to
// the kit ahead of use: the battle's own files, enemy files, the chapter
// scripts they change to, and the files of the rematch and save screens.
#pragma once

#include <optional>

#include "story/script_prefetch.h"

class SubGame;
struct ProgressHooks;

class FlowReadAhead final : public LineReadAhead {
 public:
  // `battle` is the battle that runs the script, null when none runs yet: the
  // chapter its lines change starts from the battle's, and the battle reads
  // ahead the sheets its enemy files name.
  FlowReadAhead(SubGame* battle, const ProgressHooks& progress);

  void ReadAhead(const char* word, const char* argument) override;

  // What the lines read so far say about the ones after them: the chapter
  // (the running battle's, then as the lines set or change it), which a
  // later "@@NextStory" changes to.
  struct Scan {
    std::optional<int> storyProgress;
    SubGame* battle;
    const ProgressHooks& progress;
  };

 private:
  Scan scan_;
};
