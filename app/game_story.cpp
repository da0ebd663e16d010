// The Game's side of the story: its story operations as calls into the
// story's own types, and the story commands that reach other folders, which
// the story's table leaves to app/.
#include <cstring>

#include "app/draw_memory_usage.h"
#include "app/game.h"
#include "app/progress_hooks.h"
#include "battle/flow_read_ahead.h"
#include "battle/sub_game.h"
#include "settings/game_config.h"
#include "settings/input_config.h"
#include "story/dispatcher.h"
#include "story/script_object.h"
#include "story/script_prefetch.h"

namespace {

// "@@CreateGame:sub": the battle takes over the story's lines until its own
// "@@end". One battle at a time.
void CreateGame(const StoryLine& line) {
  Game& game = line.game;
  if (!game.subGameRunning && std::strcmp(line.argument, "sub") == 0) {
    game.subGameRunning = 1;
    game.subGame.Reset(new SubGame(&game, kProgressHooks));
  }
}

// The screens take the buttons themselves, through "MainState".
void OpenInputConfig(const StoryLine& line) {
  Game& game = line.game;
  const int* mainState = game.IntSetting("MainState");
  new InputConfig(&game, game.keyMap, mainState ? *mainState : 0, line.argument);
}

// The program ends after this frame; outside a battle the runner and the
// overlay go with it.
void EndStory(const StoryLine& line) {
  Game& game = line.game;
  if (!game.subGameRunning) {
    if (DrawMemoryUsage* overlay = game.memoryOverlay.get()) overlay->SetState(1);
    line.runner.SetState(1);
  }
  game.running = 0;
}

const StoryCommand kHandOvers[] = {
    {"@@CreateGame", CreateGame},
    {"@@gameconfig", [](const StoryLine& l) { new GameConfig(&l.game); }},
    {"@@configcontroller", OpenInputConfig},
    {"@@end", EndStory},
};

}  // namespace

int Game::RunStoryLine() {
  if (ScriptObject* runner = story.get()) RunStoryCommand(*this, *runner, kHandOvers);
  return 1;
}

void Game::PrefetchScript(const ScriptBuffer& script) {
  FlowReadAhead flowWords(subGame.get(), kProgressHooks);
  PrefetchScriptFiles(script, flowWords);
}

VarRecord* Game::FindVariable(const char* name) { return variables.Find(name); }

VarRecord* Game::AddVariable(const char* name, float value, const char* text, uint8_t save) {
  return variables.Add(name, value, text, save);
}

void Game::ExpandVariables(char* out, size_t outSize, const char* text) {
  variables.Expand(out, outSize, text);
}

void Game::ClearVariables() { variables.Clear(); }
