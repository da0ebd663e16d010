// The move-script commands both fighters know; the enemy's script has more
// of its own. `Fighter` is the `Player` or the `Enemy`: each keeps its move
// script, and each condition jumps within its own.
#pragma once

#include "battle/script_command.h"
#include "files/split_fields.h"
#include "platform/kit.h"

template <typename Fighter>
using MoveCommand = ScriptCommand<Fighter&, const char*>;

template <typename Fighter>
inline const MoveCommand<Fighter> kFighterMoveCommands[] = {
    {"@@AAAAAA", [](Fighter&, const char*) {}},
    {"@@print", [](Fighter&, const char* a) { PrintDebugText("%s\n", a); }},
    {"@@SetInt", [](Fighter& f, const char* a) { f.SetIntCommand(a); }},
    {"@@SetFloat", [](Fighter& f, const char* a) { f.SetFloatCommand(a); }},
    {"@@ifGoto", [](Fighter& f, const char* a) { f.IfGoto(a, f.moveScript); }},
    {"@@goto", [](Fighter& f, const char* a) { f.moveScript.GotoLabel(a, 0); }},
    {"@@waite", [](Fighter& f, const char* a) { f.moveScript.Wait(a); }},
};

// Runs a fighter's current move-script line: a command every fighter knows,
// or one of `own`. False for a word no table knows; past the end of the
// script there is no line, which is nothing to report.
template <typename Fighter, typename... Own>
bool RunMoveLine(Fighter& fighter, const Own&... own) {
  const char* text = fighter.moveScript.CurrentLine();
  if (!text) return true;
  char fields[2][kShortFieldSize];
  SplitShortFields(text, fields, ':', 2);
  return RunScriptCommand(kFighterMoveCommands<Fighter>, fields[0], fighter, fields[1]) ||
         (RunScriptCommand(own, fields[0], fighter, fields[1]) || ...);
}
