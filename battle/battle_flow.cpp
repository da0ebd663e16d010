// The battle flow commands: the words a story script uses while a battle
// runs. A table, so a line whose word is not here goes on to the story
// dispatcher untouched.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "app/game.h"
#include "battle/game_state.h"
#include "battle/rematch.h"
#include "battle/result.h"
#include "battle/script_command.h"
#include "battle/sub_game.h"
#include "files/split_fields.h"
#include "framework/number_text.h"
#include "platform/kit.h"
#include "story/script_object.h"

namespace {

// What a command gets: the battle, the argument, and the whole line for its
// messages.
struct FlowLine {
  SubGame& subGame;
  const char* argument;
  const char* text;
  int number;  // 1-based, as the story's messages count lines
};

// A line whose number cannot be read is skipped and said to be wrong; read
// as 0 it could start an effect anywhere or empty a value.
void ReportBadLine(const FlowLine& line) {
  PrintDebugText("ScriptError ScriptLine %d：%s\n", line.number, line.text);
}

void PlayerStatus(const FlowLine& line) {
  char fields[3][kShortFieldSize];
  SplitShortFields(line.argument, fields, ',', 3);
  if (!StartsWithFloat(fields[2])) return ReportBadLine(line);
  if (Player* player = line.subGame.player.get()) {
    player->AffectF(fields[0], fields[1], ReadFloatPrefix(fields[2]));
  }
}

struct StateWord {
  const char* word;
  GameState state;
};
constexpr StateWord kStateWords[] = {
    {"play", kGamePlay}, {"pose", kGamePause}, {"judge", kGameJudge}, {"shop", kGameShop}};

// Any other word, a capitalised one included, is no fight.
void SetGameState(const FlowLine& line) {
  GameState state = kGameIdle;
  for (const StateWord& each : kStateWords) {
    if (std::strcmp(line.argument, each.word) == 0) state = each.state;
  }
  line.subGame.SetInt("GameState", state);
}

// Whether each of the argument's fields at `numbered` (of `count` fields
// split at ",") starts with a number.
bool FieldsAreNumbers(const char* argument, int count, std::initializer_list<int> numbered) {
  char fields[8][kShortFieldSize];
  SplitShortFields(argument, fields, ',', count);
  for (int field : numbered) {
    if (!StartsWithFloat(fields[field])) return false;
  }
  return true;
}

// count,folder,script,x,y,radius,(unused),interval
void EffectRush(const FlowLine& line) {
  if (!FieldsAreNumbers(line.argument, 8, {0, 2, 3, 4, 5, 7})) return ReportBadLine(line);
  line.subGame.BurstAdvEffects(line.argument);
}

// folder,script,x,y
void CallEffect(const FlowLine& line) {
  if (!FieldsAreNumbers(line.argument, 4, {1, 2, 3})) return ReportBadLine(line);
  line.subGame.SpawnAdvEffect(line.argument);
}

void CurtainOpen(const FlowLine& line) {
  if (Curtain* curtain = line.subGame.curtain.get()) curtain->Fade(true, 1.0f);
}

void StatusReset(const FlowLine& line) {
  line.subGame.effects.ResetBattleEffects();
  line.subGame.ResetBattle();
}

void EnemyScriptGoto(const FlowLine& line) {
  if (Enemy* enemy = line.subGame.enemy.get()) enemy->moveScript.GotoLabel(line.argument, 0);
}

void SetNum(const FlowLine& line) {
  char fields[4][kShortFieldSize];
  SplitShortFields(line.argument, fields, ',', 4);
  const char* type = fields[0];
  if (std::strcmp(type, "string") != 0 && !StartsWithFloat(fields[2])) {
    return ReportBadLine(line);
  }
  line.subGame.SetNum(line.argument);
}

void SetStoryProgress(const FlowLine& line) {
  if (!StartsWithInt(line.argument)) return ReportBadLine(line);
  line.subGame.SetInt("StoryProgress", ReadIntPrefix(line.argument));
}

// The screens join the game's actors, which own them from here on.
void OpenResult(const FlowLine& line) { new Result(line.subGame.game(), &line.subGame); }
void OpenPowerUp(const FlowLine& line) { line.subGame.progress().openPowerUp(line.subGame); }
// A script that runs on past "@@Rematch" without waiting would stack a
// menu a frame.
void OpenRematch(const FlowLine& line) {
  if (const Rematch* open = line.subGame.rematch.get(); open && open->alive()) {
    PrintDebugText("ScriptError ScriptLine %d：%s（再戦メニューはもう開いています）\n", line.number,
                   line.text);
    return;
  }
  line.subGame.rematch.Reset(new Rematch(line.subGame.game(), &line.subGame));
}

// Any number but 0 opens the screen to save.
void OpenLoadGame(const FlowLine& line) {
  if (!StartsWithInt(line.argument)) return ReportBadLine(line);
  line.subGame.progress().openLoadGame(line.subGame, ReadIntPrefix(line.argument) != 0);
}

void EndBattle(const FlowLine& line) {
  ScriptObject* runner = line.subGame.game()->story.get();
  // A script that cannot be loaded leaves the battle running on its next
  // line: ending it here would hand this very "@@end" to the story, which
  // would end the program.
  if (runner && runner->ChangeScript(line.argument)) line.subGame.SetState(1);
}

using FlowCommand = ScriptCommand<const FlowLine&>;

// In the order the words are tried.
const FlowCommand kFlowCommands[] = {
    {"@@AAAAAA", [](const FlowLine&) {}},
    {"@@PlayerStatus", PlayerStatus},
    {"@@SetPoseLabel", [](const FlowLine& l) { l.subGame.SetString("SetPoseLabel", l.argument); }},
    {"@@printOFF", [](const FlowLine&) { ClearDebugText(); }},
    {"@@EffectRush", EffectRush},
    {"@@CallEffect", CallEffect},
    {"@@CurtainOpen", CurtainOpen},
    {"@@CurtainClause", [](const FlowLine& l) { l.subGame.CloseCurtain(); }},
    {"@@SetGameState", SetGameState},
    {"@@StatusReset", StatusReset},
    {"@@SetNum", SetNum},
    {"@@ifGoto", [](const FlowLine& l) { l.subGame.IfGoto(l.argument); }},
    {"@@ReadingStoryProgress", [](const FlowLine& l) { l.subGame.ShowStoryBackground(); }},
    {"@@EnemyScriptGoto", EnemyScriptGoto},
    {"@@SetGotoLabel", [](const FlowLine& l) { l.subGame.SetString("SetGotoLabel", l.argument); }},
    {"@@NextStory", [](const FlowLine& l) { l.subGame.NextStory(); }},
    {"@@NewGame", [](const FlowLine& l) { l.subGame.NewGame(); }},
    {"@@EnemySet", [](const FlowLine& l) { l.subGame.SetEnemy(l.argument, false); }},
    {"@@Result", OpenResult},
    {"@@print", [](const FlowLine& l) { PrintDebugText("%s\n", l.argument); }},
    {"@@SetStoryProgress", SetStoryProgress},
    {"@@PowerUp", OpenPowerUp},
    {"@@Rematch", OpenRematch},
    {"@@LoadGame", OpenLoadGame},
    {"@@end", EndBattle},
};

}  // namespace

int SubGame::RunBattleCommand() {
  ScriptObject* runner = game()->story.get();
  if (!runner) return 1;
  const ScriptBuffer& script = runner->script();
  // Past the table there is no line to read, and nothing to hand on.
  if (script.line < 0 || script.line >= kScriptLines) return 0;
  const char* text = script.lines[script.line];

  char fields[2][kFieldSize];
  SplitFields(text, fields, ':', 2);
  const FlowLine line{*this, fields[1], text, script.line + 1};
  return RunScriptCommand(kFlowCommands, fields[0], line) ? 0 : 1;
}

void SubGame::SetNum(const char* argument) {
  char fields[4][kShortFieldSize];
  SplitShortFields(argument, fields, ',', 4);
  const char* type = fields[0];
  const char* name = fields[1];
  const char* op = fields[3];
  if (std::strcmp(type, "string") == 0) {
    SetString(name, fields[2], Lookup::kMayBeAbsent);
    return;
  }
  const bool isInt = std::strcmp(type, "int") == 0;
  const bool isFloat = std::strcmp(type, "float") == 0;
  float x = 0.0f;
  if (isInt) x = static_cast<float>(GetInt(name, Lookup::kMayBeAbsent));
  if (isFloat) x = GetFloat(name, Lookup::kMayBeAbsent);
  const std::optional<float> result = SetNumResult(x, fields[2], op);
  if (!result) return;
  if (isInt) SetInt(name, SaturatingInt(*result), Lookup::kMayBeAbsent);
  if (isFloat) SetFloat(name, *result, Lookup::kMayBeAbsent);
}

std::optional<float> SubGame::SetNumResult(float x, const char* number, const char* op) {
  const float v = ReadFloatPrefix(number);
  if (std::strcmp(op, "+") == 0) {
    x = x + v;
  } else if (std::strcmp(op, "-") == 0) {
    x = x - v;
  } else if (std::strcmp(op, "*") == 0) {
    x = x * v;
  } else if (std::strcmp(op, "/") == 0) {
    x = x / v;
  } else if (std::strcmp(op, "=") == 0) {
    x = v;
  }
  // 0/0 and the like change nothing rather than store a NaN.
  if (std::isnan(x)) return std::nullopt;
  return x;
}
