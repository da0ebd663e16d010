#include "battle/sub_game.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/game.h"
#include "app/globals.h"
#include "battle/condition_expression.h"
#include "battle/effect_kind.h"
#include "battle/game_state.h"
#include "files/split_fields.h"
#include "framework/number_text.h"
#include "framework/virtual_buttons.h"
#include "platform/kit.h"
#include "story/image_command.h"
#include "story/script_buffer.h"
#include "story/script_object.h"

namespace {

// The move script and status file of "<move>,<status>".
struct EnemyFiles {
  std::string move;
  std::string status;
};

EnemyFiles EnemyFilesOf(const char* text) {
  char fields[2][kShortFieldSize];
  SplitShortFields(text, fields, ',', 2);
  return {std::string("trial/script/move/") + fields[0] + ".txt",
          std::string("trial/script/status/") + fields[1] + ".txt"};
}

// Bytes of a status file read for the sheets it names; an "img" line past
// them is loaded when the fight is set up, as without a read-ahead.
constexpr int kStatusPeekSize = 4096;

std::string StoryPath(int storyProgress) {
  return "trial/script/story_" + std::to_string(storyProgress) + ".txt";
}

}  // namespace

void SubGame::PrefetchFiles() {
  PrefetchScriptList();
  Player::PrefetchSheets();
  Enemy::PrefetchCharaImage(Enemy::kFirstLook);
  Cockpit::PrefetchMarks();
}

void SubGame::PrefetchEnemyFiles(const char* text) {
  const EnemyFiles files = EnemyFilesOf(text);
  PrefetchFile(files.move.c_str());
  PrefetchFile(files.status.c_str());
}

void SubGame::PrefetchStory(int storyProgress) { PrefetchFile(StoryPath(storyProgress).c_str()); }

void SubGame::PrefetchEnemyLook(const char* text) {
  std::string status = EnemyFilesOf(text).status;
  if (std::find(awaitedLooks_.begin(), awaitedLooks_.end(), status) == awaitedLooks_.end()) {
    awaitedLooks_.push_back(std::move(status));
  }
}

void SubGame::PrefetchArrivedLooks() {
  auto arrived = [](const std::string& status) {
    char text[kStatusPeekSize];
    const int length = PeekReadAheadFile(status.c_str(), text, sizeof text);
    if (length < 0) return false;
    Enemy::PrefetchLooks(status.c_str(), std::string_view(text, static_cast<size_t>(length)));
    return true;
  };
  awaitedLooks_.erase(std::remove_if(awaitedLooks_.begin(), awaitedLooks_.end(), arrived),
                      awaitedLooks_.end());
}

SubGame::SubGame(Game* game, const ProgressHooks& progress)
    : Actor(game), effects(*this), progress_(progress), progression(*this) {
  progress_.ensureSaveFile();
  InitVariables();
  AddFloat("CurtainAlpha", 0.0f);
  // The children, in this order: it fixes their order in the actor list, so
  // in each frame's updates and among equal draw orders.
  curtain.Reset(new Curtain(game, this));
  player.Reset(new Player(game, this));
  enemy.Reset(new Enemy(game, this));
  cockpit.Reset(new Cockpit(game, this, player.get(), enemy.get()));
  effects.Build(game);
  infoMsg.Reset(new InfoMsg(game, this));
  effects.ResetBattleEffects();
  ResetBattle();
  CloseCurtain();
}

SubGame::~SubGame() {
  // At shut-down the game deletes the newest actors first, so the children
  // may already be gone: the links say so and they are skipped.
  ResetBattle();
  RetireChildren();
  game()->subGameRunning = 0;
}

void SubGame::RetireChildren() {
  auto retire = [](Actor* child) {
    if (child) child->SetState(1);
  };
  retire(cockpit.get());
  retire(player.get());
  retire(enemy.get());
  retire(curtain.get());
  retire(infoMsg.get());
  effects.Retire();
}

void SubGame::InitVariables() {
  progression.Register();
  progress_.registerSaveSlots(*this);
  effects.LoadScripts();
  effects.RegisterEffects();
}

void SubGame::ProcessInput(const int*) {
  // The game's own button array, not the hook's parameter.
  if (GetInt("GameState") == kGamePlay && game()->buttons[IK_SELECT] == kButtonPressed) {
    JumpStory(GetString("SetPoseLabel").c_str());
  }
}

void SubGame::UpdateActor(float deltaTime) {
  ScriptObject* runner = game()->story.get();
  if (runner && runner->script().state == kStoryRun && RunBattleCommand() == 1) {
    game()->RunStoryLine();
  }
  Judge(deltaTime);
  CountPlayTime(deltaTime);
  CountBattleTime(deltaTime);
  PrefetchArrivedLooks();
}

void SubGame::JumpStory(const char* label) {
  if (ScriptObject* runner = game()->story.get()) Goto_Line(runner->script(), label);
}

void SubGame::Judge(float deltaTime) {
  if (GetInt("GameState") != kGamePlay) return;
  const Player* p = player.get();
  const Enemy* e = enemy.get();
  const bool playerDead = p && p->IsDead();
  if (!playerDead && !(e && e->IsDead())) return;
  if (progression.JudgeDelayPassed(deltaTime)) {
    const std::string& label = GetString("SetGotoLabel");
    JumpStory(label != "none" ? label.c_str() : playerDead ? "lose" : "win");
  }
}

void SubGame::CountPlayTime(float deltaTime) { progression.CountPlayTime(deltaTime); }

void SubGame::CountBattleTime(float deltaTime) {
  if (GetInt("GameState") != kGamePlay) return;
  progression.CountBattleTime(deltaTime);
}

void SubGame::ResetBattle() {
  progression.ResetBattleClock();
  if (Player* p = player.get()) p->ResetStatus();
  if (Enemy* e = enemy.get()) e->ResetStatus();
  Cockpit* panel = cockpit.get();
  if (!panel) return;
  panel->UpdateActor(deltaTime);
  for (const char* bar : {"Player_HPRatioSize", "Player_MPRatioSize", "Player_CGRatioSize",
                          "Player_SPRatioSize", "Player_GReturnRatioSize", "Enemy_HPRatioSize",
                          "Enemy_BGRatioSize"}) {
    panel->SetFloat(bar, 0.0f);
  }
  HideMarks();
}

void SubGame::HideMarks() {
  if (Cockpit* panel = cockpit.get()) {
    for (Effect* mark : {panel->resistMark.get(), panel->chargeMark.get(), panel->attackMark.get(),
                         panel->guardMark.get()}) {
      if (mark) mark->visible = 0;
    }
  }
  if (Enemy* e = enemy.get()) e->SetInt("Charge", 0);
}

void SubGame::CloseCurtain() {
  if (Curtain* c = curtain.get()) c->Fade(false, 1.0f);
  HideMarks();
  if (Cockpit* panel = cockpit.get()) {
    panel->SetFloat("Player_CGRatioSize", 0.0f);
    panel->SetFloat("Player_GReturnRatioSize", 0.0f);
  }
}

void SubGame::SetEnemy(const char* text, bool keepRound) {
  if (!keepRound) SetInt("RoundCnt", GetInt("SaveRoundCnt"));
  Enemy* e = enemy.get();
  if (!e) return;
  const EnemyFiles files = EnemyFilesOf(text);
  e->moveScript.Load(files.move.c_str());
  e->KeepMarkSheets();
  e->LoadStatus(files.status.c_str());
  // Its sheets are loaded now, whether they were read ahead or not.
  awaitedLooks_.erase(std::remove(awaitedLooks_.begin(), awaitedLooks_.end(), files.status),
                      awaitedLooks_.end());
  // A lost fight may be fought again, which sets the same enemy up anew.
  PrefetchEnemyFiles(text);
}

void SubGame::NextStory() {
  if (ScriptObject* runner = game()->story.get()) {
    runner->ChangeScript(StoryPath(GetInt("StoryProgress")).c_str());
  }
}

void SubGame::ShowStoryBackground() {
  // Chapter n shows the background of n - 2 (a negative number keeps its
  // sign); the subtraction stops at int's end.
  const int picture = SaturatingAdd(GetInt("StoryProgress"), -2);
  const std::string command = "change>bg,1,2,trial/img/bg/story_" + std::to_string(picture) + ".png";
  ExecImageCommand(*game(), command.c_str());
}

void SubGame::NewGame() {
  progression.StartNewGame();
  if (Player* p = player.get()) {
    for (const char* name :
         {"Add_HP", "Add_MP", "Add_SP", "Add_ATK", "Add_MGC", "Add_HealingCnt", "Add_HealingPow"}) {
      p->SetInt(name, 0);
    }
  }
}

void SubGame::IfGoto(const char* argument) {
  auto read = [this](std::string_view name) {
    return ReadOperand(this, player.get(), enemy.get(), name);
  };
  if (auto label = ChooseIfGotoLabel(argument, read)) JumpStory(label->text);
}
