// A player for the bundled game on the headless backend: from the title
// through the prologue, a lost and a won fight, the base camp's save, shop,
// rematch and load, the later chapters and the ending, back to the title.
// It reads the screen the way a player would (the runner's wait, the open
// battle screens) and answers with buttons, a press at most every few
// frames. Fights are decided by emptying the loser's HP after a short
// exchange of blows, so every run takes the same way.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/game_harness.h"
#include "tests/support/scripted_buttons.h"

class LoadGame;
class SubGame;

namespace testing_support {

// The values a save keeps, as the running battle holds them or as a slot
// holds them.
struct ProgressValues {
  int hours = 0;
  int minutes = 0;
  int storyProgress = 0;
  int roundCount = 0;
  int gems = 0;
  int upgrades[7] = {};
  std::string date;

  bool SameNumbers(const ProgressValues& other) const;
  bool operator==(const ProgressValues& other) const {
    return SameNumbers(other) && date == other.date;
  }
  std::string Describe() const;
};

inline void PrintTo(const ProgressValues& values, std::ostream* out) { *out << values.Describe(); }

// The running values ("YMDT" as the date) and those of a save slot.
ProgressValues RunningProgress(const SubGame& battle);
ProgressValues SlotProgress(const SubGame& battle, int slot);

enum class BattleScreen { kNone, kResult, kShop, kRematch, kSaveLoad };

// A choice of a "@@select" box: how many places down, and what it is for.
struct RouteChoice {
  int downs;
  const char* what;
};
enum class FightOutcome { kLose, kWin };

// The choices a play-through makes, in the order the boxes open, and how
// its fights end, in order. It is over once every choice is made and the
// story stands at the title's menu.
struct Route {
  std::vector<RouteChoice> choices;
  std::vector<FightOutcome> fights;
};

// Title, prologue, the first chapter lost and fought again, the base camp's
// save, shop, rematch and load, the two later chapters, the ending, title.
const Route& WholeGameRoute();

class Playthrough {
 public:
  // Gives the harness's game folder the bundled data tree (linked, not
  // copied), a "save/" folder with a button map, and starts the game.
  Playthrough(GameHarness& harness, bool recordFrames);

  // The route of the next play-through (the whole game until changed).
  void Follow(const Route& route) { route_ = &route; }

  // One frame in three steps, so a caller can time the frame alone:
  // choose this frame's buttons, run the frame, look at what it did. The
  // last returns true when the ending has brought the story back to the
  // title's menu; the next frame then starts another play-through.
  void ChooseInput();
  void Step() { harness_.Step(); }
  bool Observe();
  bool PlayFrame() {
    ChooseInput();
    Step();
    return Observe();
  }
  // Plays the route until back at the title; false when `limit` frames pass
  // first.
  bool PlayOnce(int limit);

  // The alive battle object, or null.
  SubGame* battle() const;
  // The kit's debug text as it stands.
  static std::string DebugText();

  // Called just before the load screen opens (after its choice is made);
  // the test can disturb the slots held in memory here.
  std::function<void(SubGame&)> beforeLoad;

  // What the last play-through did, one entry per step, in order.
  std::vector<std::string> trace;
  int frames = 0;
  // The slot and the running values right after saving, the running
  // values just before loading and right after.
  ProgressValues savedSlot, savedRunning, beforeLoading, loaded;

 private:
  void StartLoop();
  void AnswerStory();
  void AnswerSelect();
  void Fight(SubGame& battle);
  void UseSaveScreen(const LoadGame& screen);
  bool Ready() const { return sinceLastPress_ >= kPressGap; }
  void Press(int button);
  // The open screen's next button of `steps`, when the player is ready.
  template <size_t N>
  void PressInTurn(const int (&steps)[N]) {
    if (Ready() && screenStep_ < static_cast<int>(N)) Press(steps[screenStep_++]);
  }
  void Note(std::string entry) { trace.push_back(std::move(entry)); }
  const char* RunnerFile() const;
  const char* RunnerLine() const;

  static constexpr int kPressGap = 4;

  GameHarness& harness_;
  const Route* route_ = &WholeGameRoute();
  ScriptedButtons* buttons_ = nullptr;
  int sinceLastPress_ = 0;
  size_t choiceIndex_ = 0;
  int downsLeft_ = -1;
  size_t fightIndex_ = 0;
  bool inFight_ = false;
  int fightFrames_ = 0;
  BattleScreen screen_ = BattleScreen::kNone;
  int screenStep_ = 0;
  int shopLevelsBefore_ = 0;
  int shopGemsBefore_ = 0;
  int closedFrames_ = 0;
  bool saveSnapshotDue_ = false;
  bool loadSnapshotDue_ = false;
  bool backAtTitle_ = false;
  std::string lastFile_;
};

}  // namespace testing_support
