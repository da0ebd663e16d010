/*
 * Runs one story line as a command. RunStoryCommand takes the current line of the runner's script,
 * splits it at ':' into a word and an argument, and looks the word up first in the built-in table
 * and then in the table the caller adds, so an added word never replaces a built-in one. Each
 * command receives a StoryLine holding the game, runner, script, argument and full text. A word
 * found in neither table is reported with its line number.
 */
#include "story/dispatcher.h"

#include <cstring>
#include <iterator>

#include "app/game.h"
#include "files/split_fields.h"
#include "platform/kit.h"
#include "story/image_command.h"
#include "story/script_object.h"
#include "story/variables.h"

namespace {

void ReportScriptError(const StoryLine& line) {
  PrintDebugText("ScriptError ScriptLine %d：%s\n", line.script.line + 1, line.text);
}

// An unknown word still holds the story, as a screen's own word does; the
// author is told why it stopped.
void Wait(const StoryLine& line) {
  if (!line.runner.Wait(line.argument)) ReportScriptError(line);
}

void Image(const StoryLine& line) {
  if (!ExecImageCommand(line.game, line.argument)) ReportScriptError(line);
}

// "@@if": up to two items label@condition; the first that holds jumps.
void ConditionalJump(const StoryLine& line) {
  char items[2][kFieldSize];
  const int count = SplitFields(line.argument, items, ',', 2);
  for (int i = 0; i < count; ++i) {
    char parts[2][kFieldSize];
    SplitFields(items[i], parts, '@', 2);
    // An item "next@else" always jumps, so "a@cond,next@else" goes to a when cond holds and to
    // next otherwise; when no item holds, no jump is made.
    if (std::strcmp(parts[1], "else") == 0 || TestVariableCondition(line.game, parts[1])) {
      Goto_Line(line.script, parts[0]);
      return;
    }
  }
}

// In the order the words are tried.
const StoryCommand kStoryCommands[] = {
    {"@@AAAAAA", [](const StoryLine&) {}},
    {"@@print", [](const StoryLine& l) { PrintDebugText("%s\n", l.argument); }},
    {"@@sound", [](const StoryLine& l) { l.game.PlaySound(l.argument); }},
    {"@@goto", [](const StoryLine& l) { Goto_Line(l.script, l.argument); }},
    {"@@waite", Wait},
    {"@@select", [](const StoryLine& l) { l.runner.OpenChoices(l.argument); }},
    {"@@label", [](const StoryLine&) {}},
    {"@@ChangeScript", [](const StoryLine& l) { l.runner.ChangeScript(l.argument); }},
    {"@@img", Image},
    {"@@var", [](const StoryLine& l) { VariableControl(l.game, l.argument); }},
    {"@@if", ConditionalJump},
    {"@@msg", [](const StoryLine& l) { l.runner.ShowMessage(l.argument, 0.0f); }},
    {"@@name", [](const StoryLine& l) { l.runner.SetName(l.argument); }},
    {"@@msgclear", [](const StoryLine& l) { l.runner.ClearMessageLines(); }},
    {"@@nameclear", [](const StoryLine& l) { l.runner.ClearName(); }},
    {"@@msgoff", [](const StoryLine& l) { l.runner.HideMessageWindow(); }},
    {"@@ReturnPoint", [](const StoryLine& l) { l.script.returnPoint = l.script.line; }},
};

// The first match wins, and the words are compared with plain strcmp, so case matters.
const StoryCommand* Find(const StoryCommand* table, size_t count, const char* word) {
  for (size_t i = 0; i < count; ++i) {
    if (std::strcmp(word, table[i].word) == 0) return &table[i];
  }
  return nullptr;
}

}  // namespace

void RunStoryCommand(Game& game, ScriptObject& runner, const StoryCommand* added, size_t addedCount) {
  ScriptBuffer& script = runner.script();
  // Past the table nothing runs; an empty slot (past the stored lines)
  // carries no command.
  if (script.line < 0 || script.line >= kScriptLines) return;
  const char* text = script.lines[script.line];
  if (text[0] == '\0') return;

  char fields[2][kFieldSize];
  SplitFields(text, fields, ':', 2);
  // The argument points into fields, which lives only for this call, so no command may keep it
  // past its run.
  const StoryLine line{game, runner, script, fields[1], text};
  const StoryCommand* command = Find(kStoryCommands, std::size(kStoryCommands), fields[0]);
  if (!command) command = Find(added, addedCount, fields[0]);
  if (command) {
    command->run(line);
  } else {
    ReportScriptError(line);
  }
}
