/*
 * Plays the bundled game from the title to its ending with scripted buttons and records what
 * happens as notes in trace. Each frame, ChooseInput presses buttons based on what is showing, in
 * this priority: a battle screen (result, shop, rematch, save/load), then a fight in progress,
 * then the story runner's select or push state. Observe then checks the frame's state and writes
 * notes for fights ending, screens closing, save and load snapshots, file changes and the return
 * to the title. A Route supplies the menu choices and fight outcomes, which are used up in order,
 * and StartLoop resets that progress so the route can be played again.
 */
#include "tests/support/playthrough.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>

#include "battle/game_state.h"
#include "battle/rematch.h"
#include "battle/result.h"
#include "battle/sub_game.h"
#include "platform/kit_state.h"
#include "progress/load_game.h"
#include "progress/power_up.h"
#include "story/script_object.h"

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// The route counts as finished once this script's select box is up again with no battle.
constexpr const char* kTitleScript = "trial/script/firstreade.txt";

// Blows exchanged before the fight is decided (a little over a second).
constexpr int kFightFrames = 80;
// Five taps fall inside 80 frames, at frames 1, 17, 33, 49 and 65, before the outcome is forced at
// 80.
constexpr int kAttackPeriod = 16;

// These two arrays are index-aligned with ProgressValues::upgrades, one entry per upgrade: the
// running player variable and the slot-prefixed save key.
constexpr const char* kUpgradeNames[] = {"Add_HP",  "Add_MP",         "Add_SP",        "Add_ATK",
                                         "Add_MGC", "Add_HealingCnt", "Add_HealingPow"};
constexpr const char* kSlotUpgradeSuffixes[] = {"_hp",  "_mp",         "_sp",        "_atk",
                                                "_mgc", "_healingCnt", "_healingPow"};

using Screen = BattleScreen;

const char* ScreenName(Screen screen) {
  switch (screen) {
    case Screen::kResult: return "result";
    case Screen::kShop: return "shop";
    case Screen::kRematch: return "rematch";
    case Screen::kSaveLoad: return "saveLoad";
    case Screen::kNone: break;
  }
  return "none";
}

// The battle screen open now, if any.
Screen OpenScreen(Game& game, Actor** found) {
  for (Actor* actor : game.actors()) {
    if (!actor->alive()) continue;
    Screen screen = Screen::kNone;
    if (dynamic_cast<Result*>(actor)) screen = Screen::kResult;
    if (dynamic_cast<PowerUp*>(actor)) screen = Screen::kShop;
    if (dynamic_cast<Rematch*>(actor)) screen = Screen::kRematch;
    if (dynamic_cast<LoadGame*>(actor)) screen = Screen::kSaveLoad;
    if (screen != Screen::kNone) {
      *found = actor;
      return screen;
    }
  }
  *found = nullptr;
  return Screen::kNone;
}

// The summed upgrade levels, 0 with no player. The shop compares this total before and after to
// tell whether a purchase went through.
int UpgradeLevels(const SubGame& battle) {
  const Player* player = battle.player.get();
  int total = 0;
  for (const char* name : kUpgradeNames) total += player ? player->GetInt(name) : 0;
  return total;
}

}  // namespace

const Route& WholeGameRoute() {
  // Each choice gives how many downward presses come before confirming, and the note it writes.
  // The fights list what Fight forces on the loser, one entry per fight.
  static const Route route = {
      {
          {0, "start"},    // the title
          {0, "lantern"},  // the prologue
          {0, "retry"},    // the first chapter's lost fight
          {3, "save"}, {1, "shop"}, {2, "rematch"}, {4, "load"},  // the base camp
          {0, "next"}, {0, "next"}, {0, "next"},
          {1, "toTitle"},  // the ending
      },
      // The first chapter twice, the rematch, the two later chapters.
      {FightOutcome::kLose, FightOutcome::kWin, FightOutcome::kWin, FightOutcome::kWin,
       FightOutcome::kWin},
  };
  return route;
}

// Compares every field except date.
bool ProgressValues::SameNumbers(const ProgressValues& other) const {
  return hours == other.hours && minutes == other.minutes &&
         storyProgress == other.storyProgress && roundCount == other.roundCount &&
         gems == other.gems && std::equal(std::begin(upgrades), std::end(upgrades), other.upgrades);
}

std::string ProgressValues::Describe() const {
  std::string text = std::to_string(hours) + ":" + std::to_string(minutes) + " story " +
                     std::to_string(storyProgress) + " round " + std::to_string(roundCount) +
                     " gems " + std::to_string(gems) + " upgrades";
  for (int level : upgrades) text += " " + std::to_string(level);
  return text + " date " + date;
}

ProgressValues RunningProgress(const SubGame& battle) {
  ProgressValues values;
  values.hours = battle.GetInt("TimHor");
  values.minutes = battle.GetInt("TimMin");
  values.storyProgress = battle.GetInt("StoryProgress");
  values.roundCount = battle.GetInt("SaveRoundCnt");
  values.gems = battle.GetInt("HaveEXP");
  // With no player the upgrade levels keep whatever ProgressValues starts them at.
  if (const Player* player = battle.player.get()) {
    for (int i = 0; i < 7; ++i) values.upgrades[i] = player->GetInt(kUpgradeNames[i]);
  }
  values.date = battle.GetString("YMDT");
  return values;
}

ProgressValues SlotProgress(const SubGame& battle, int slot) {
  // Slot keys are the slot number plus a suffix, so slot 0 reads "0_hor", "0_hp" and so on.
  const std::string prefix = std::to_string(slot);
  auto value = [&](const char* suffix) { return battle.GetInt(prefix + suffix); };
  ProgressValues values;
  values.hours = value("_hor");
  values.minutes = value("_min");
  values.storyProgress = value("_storyProgress");
  values.roundCount = value("_roundCnt");
  values.gems = value("_gem");
  for (int i = 0; i < 7; ++i) values.upgrades[i] = value(kSlotUpgradeSuffixes[i]);
  values.date = battle.GetString(prefix + "_YearMonthDateTime");
  return values;
}

Playthrough::Playthrough(GameHarness& harness, bool recordFrames) : harness_(harness) {
  // The data tree must be in place before Start creates the game. Input can only be replaced
  // afterward because the game exists only once Start has run. The game owns the buttons, and
  // buttons_ just points at them.
  harness_.UseBundledData();
  headless::Options options;
  options.recordFrames = recordFrames;
  harness_.Start(options);
  auto buttons = std::make_unique<ScriptedButtons>();
  buttons_ = buttons.get();
  harness_.game().input = std::move(buttons);
  StartLoop();
}

// This resets only the progress through one play of the route. Screen tracking, the last file and
// pending snapshots carry over.
void Playthrough::StartLoop() {
  trace.clear();
  frames = 0;
  choiceIndex_ = 0;
  downsLeft_ = -1;
  fightIndex_ = 0;
  inFight_ = false;
  closedFrames_ = 0;
  backAtTitle_ = false;
}

SubGame* Playthrough::battle() const { return harness_.game().subGame.get(); }

std::string Playthrough::DebugText() { return kit::State().debugText; }

const char* Playthrough::RunnerFile() const {
  ScriptObject* runner = harness_.game().story.get();
  return runner ? runner->script().fileName.c_str() : "";
}

const char* Playthrough::RunnerLine() const {
  ScriptObject* runner = harness_.game().story.get();
  if (!runner) return "";
  const ScriptBuffer& script = runner->script();
  // An index outside the script's line table gives an empty line, not an out-of-range read.
  return script.line >= 0 && script.line < kScriptLines ? script.lines[script.line] : "";
}

void Playthrough::Press(int button) {
  buttons_->Set(button);
  sinceLastPress_ = 0;
}

// Returning to the title restarts the route before any input is chosen, so the next loop begins
// fresh.
void Playthrough::ChooseInput() {
  if (backAtTitle_) StartLoop();
  ++sinceLastPress_;
  Actor* screen = nullptr;
  switch (OpenScreen(harness_.game(), &screen)) {
    case Screen::kResult:
      // Each press reveals a line; the fourth closes it.
      if (Ready()) Press(IK_B);
      return;
    case Screen::kRematch: {
      // The first row. A round after the first refuses its own difficulty
      // for an opponent not yet beaten in it: then one level lower.
      constexpr int kSteps[] = {IK_B, IK_LEFT, IK_B};
      PressInTurn(kSteps);
      return;
    }
    case Screen::kShop: {
      // One more level of the first row, bought, then the shop closed.
      constexpr int kSteps[] = {IK_RIGHT, IK_B, IK_A};
      PressInTurn(kSteps);
      return;
    }
    case Screen::kSaveLoad:
      UseSaveScreen(*static_cast<LoadGame*>(screen));
      return;
    case Screen::kNone:
      break;
  }
  if (SubGame* b = battle(); b && b->GetInt("GameState") == kGamePlay) {
    Fight(*b);
    return;
  }
  AnswerStory();
}

void Playthrough::AnswerStory() {
  const int state = harness_.state();
  if (state == kStorySelect) {
    AnswerSelect();
    return;
  }
  // Leaving a select box resets the choice state, so the next box loads its down count again.
  downsLeft_ = -1;
  if (state == kStoryPush && Ready()) Press(IK_B);
}

void Playthrough::AnswerSelect() {
  // downsLeft_ is -1 when the next choice has not been loaded, 0 or more for downward presses
  // still to make, and -2 once confirmed. When the choices run out nothing is pressed.
  if (downsLeft_ == -2) return;  // answered; the box is closing
  if (downsLeft_ == -1) {
    if (choiceIndex_ >= route_->choices.size()) return;
    downsLeft_ = route_->choices[choiceIndex_].downs;
  }
  if (!Ready()) return;
  if (downsLeft_ > 0) {
    Press(IK_DOWN);
    --downsLeft_;
    return;
  }
  const RouteChoice& choice = route_->choices[choiceIndex_++];
  Press(IK_B);
  downsLeft_ = -2;
  Note(std::string("choose:") + choice.what);
  // The running progress is taken before confirming a load so that it can be compared with the
  // values after the load.
  if (std::string(choice.what) == "load") {
    if (SubGame* b = battle()) {
      beforeLoading = RunningProgress(*b);
      if (beforeLoad) beforeLoad(*b);
    }
  }
}

void Playthrough::Fight(SubGame& b) {
  // The fight counter restarts for each fight. Observe clears inFight_ once the battle leaves
  // kGamePlay.
  if (!inFight_) {
    inFight_ = true;
    fightFrames_ = 0;
  }
  ++fightFrames_;
  // Taps of the attack button: pressed one frame, released the next.
  if (fightFrames_ % kAttackPeriod == 1) buttons_->Set(IK_R, kButtonPressed);
  if (fightFrames_ % kAttackPeriod == 2) buttons_->Set(IK_R, kButtonReleased);
  if (fightFrames_ != kFightFrames) return;
  // Each fight forces one outcome, at frame 80. Once the listed outcomes run out, fights keep only
  // the attack taps.
  if (fightIndex_ >= route_->fights.size()) return;
  const FightOutcome outcome = route_->fights[fightIndex_++];
  UnitChara* loser = outcome == FightOutcome::kWin ? static_cast<UnitChara*>(b.enemy.get())
                                              : static_cast<UnitChara*>(b.player.get());
  if (loser) loser->SetFloat("NowHP", 0.0f);
}

void Playthrough::UseSaveScreen(const LoadGame& screen) {
  if (!Ready()) return;
  // The runner's current line tells saving from loading, so any line other than "@@LoadGame:1"
  // counts as loading.
  const bool saving = std::string(RunnerLine()) == "@@LoadGame:1";
  if (screenStep_ == 0) {
    // Slot 0: where the cursor starts in both modes on a new game.
    Press(IK_B);
    (saving ? saveSnapshotDue_ : loadSnapshotDue_) = true;
    screenStep_ = 1;
  } else if (saving && screenStep_ == 1 && !screen.locked()) {
    Press(IK_A);
    screenStep_ = 2;
  }
}

bool Playthrough::Observe() {
  ++frames;
  SubGame* b = battle();
  // The flags set by UseSaveScreen are consumed here, the first observation after the press. With
  // no battle the snapshot is dropped.
  if (saveSnapshotDue_ && b) {
    savedSlot = SlotProgress(*b, 0);
    savedRunning = RunningProgress(*b);
    Note("saved");
  }
  saveSnapshotDue_ = false;
  if (loadSnapshotDue_ && b) {
    loaded = RunningProgress(*b);
    Note("loaded");
  }
  loadSnapshotDue_ = false;

  // A fight counts as won only if the enemy is dead and lost only if the player is dead; otherwise
  // it has stopped.
  if (inFight_ && (!b || b->GetInt("GameState") != kGamePlay)) {
    inFight_ = false;
    const bool won = b && b->enemy && b->enemy->IsDead();
    const bool lost = b && b->player && b->player->IsDead();
    Note(won ? "fight:won" : lost ? "fight:lost" : "fight:stopped");
  }

  // Where the runner stands once the first frame after a screen's closing
  // has run its line (a jump's target for a jump).
  if (closedFrames_ > 0 && --closedFrames_ == 0) Note(std::string("at:") + RunnerLine());

  Actor* found = nullptr;
  const Screen screen = OpenScreen(harness_.game(), &found);
  if (screen != screen_) {
    if (screen_ == Screen::kShop && b) {
      // A purchase needs both more upgrade levels and fewer gems than when the shop opened.
      const bool bought = UpgradeLevels(*b) > shopLevelsBefore_ && b->GetInt("HaveEXP") < shopGemsBefore_;
      Note(bought ? "shop:bought" : "shop:nothing");
    } else if (screen_ != Screen::kNone) {
      Note(std::string(ScreenName(screen_)) + ":closed");
    }
    // Set after the check above, so the "at:" note comes one observation after the close.
    if (screen_ != Screen::kNone) closedFrames_ = 1;
    if (screen == Screen::kShop && b) {
      shopLevelsBefore_ = UpgradeLevels(*b);
      shopGemsBefore_ = b->GetInt("HaveEXP");
    }
    screen_ = screen;
    screenStep_ = 0;
  }

  const std::string file = RunnerFile();
  if (file != lastFile_) {
    lastFile_ = file;
    Note("file:" + fs::path(file).filename().string());
  }
  // All four must hold: every choice used, no battle, the title script, and its select box
  // showing.
  if (choiceIndex_ == route_->choices.size() && !b && file == kTitleScript &&
      harness_.state() == kStorySelect) {
    backAtTitle_ = true;
    Note("title");
  }
  return backAtTitle_;
}

// Plays frames until PlayFrame reports the title reached, giving up after limit frames.
bool Playthrough::PlayOnce(int limit) {
  for (int i = 0; i < limit; ++i) {
    if (PlayFrame()) return true;
  }
  return false;
}

}  // namespace testing_support
