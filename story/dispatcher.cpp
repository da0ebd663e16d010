// The story command table: Game::RunStoryLine runs the runner's current line.
#include <cstring>

#include "app/draw_memory_usage.h"
#include "app/game.h"
#include "battle/sub_game.h"
#include "files/split_fields.h"
#include "platform/kit.h"
#include "settings/game_config.h"
#include "settings/input_config.h"
#include "story/image_command.h"
#include "story/script_object.h"
#include "story/variables.h"

namespace {

// "@@if": up to two items label@condition; the first that holds jumps.
void RunConditionalJump(Game& game, ScriptBuffer& script, const char* argument) {
  char items[2][kFieldSize];
  const int count = SplitFields(argument, items, ',', 2);
  for (int i = 0; i < count; ++i) {
    char parts[2][kFieldSize];
    SplitFields(items[i], parts, '@', 2);
    if (std::strcmp(parts[1], "else") == 0 || TestVariableCondition(game, parts[1])) {
      Goto_Line(script, parts[0]);
      return;
    }
  }
}

void ReportScriptError(const ScriptBuffer& script, const char* line) {
  PrintDebugText("ScriptError ScriptLine %d：%s\n", script.line + 1, line);
}

}  // namespace

int Game::RunStoryLine() {
  ScriptObject* runner = story.get();
  if (!runner) return 1;
  ScriptBuffer& script = runner->script();
  // Past the table nothing runs; an empty slot (past the stored lines)
  // carries no command.
  if (script.line < 0 || script.line >= kScriptLines) return 1;
  const char* line = script.lines[script.line];
  if (line[0] == '\0') return 1;

  char fields[2][kFieldSize];
  SplitFields(line, fields, ':', 2);
  const char* command = fields[0];
  const char* argument = fields[1];
  auto is = [command](const char* word) { return std::strcmp(command, word) == 0; };

  if (is("@@AAAAAA")) {
  } else if (is("@@print")) {
    PrintDebugText("%s\n", argument);
  } else if (is("@@sound")) {
    PlaySound(argument);
  } else if (is("@@goto")) {
    Goto_Line(script, argument);
  } else if (is("@@waite")) {
    // An unknown word still holds the story, as a screen's own word does;
    // the author is told why it stopped.
    if (!runner->Wait(argument)) ReportScriptError(script, line);
  } else if (is("@@select")) {
    runner->OpenChoices(argument);
  } else if (is("@@label")) {
  } else if (is("@@ChangeScript")) {
    runner->ChangeScript(argument);
  } else if (is("@@img")) {
    if (!ExecImageCommand(*this, argument)) ReportScriptError(script, line);
  } else if (is("@@var")) {
    VariableControl(*this, argument);
  } else if (is("@@if")) {
    RunConditionalJump(*this, script, argument);
  } else if (is("@@msg")) {
    runner->ShowMessage(argument, 0.0f);
  } else if (is("@@name")) {
    runner->SetName(argument);
  } else if (is("@@msgclear")) {
    runner->ClearMessageLines();
  } else if (is("@@nameclear")) {
    runner->ClearName();
  } else if (is("@@msgoff")) {
    runner->HideMessageWindow();
  } else if (is("@@ReturnPoint")) {
    script.returnPoint = script.line;
  } else if (is("@@CreateGame")) {
    if (!subGameRunning && std::strcmp(argument, "sub") == 0) {
      subGameRunning = 1;
      subGame.Reset(new SubGame(this));
    }
  } else if (is("@@gameconfig")) {
    new GameConfig(this);
  } else if (is("@@configcontroller")) {
    const int* mainState = IntSetting("MainState");
    new InputConfig(this, keyMap, mainState ? *mainState : 0, argument);
  } else if (is("@@end")) {
    if (!subGameRunning) {
      if (DrawMemoryUsage* overlay = memoryOverlay.get()) overlay->SetState(1);
      runner->SetState(1);
    }
    running = 0;
  } else {
    ReportScriptError(script, line);
  }
  return 1;
}
