// A battle object's slot values on a plain actor, in a throw-away game
// folder, with the save file readable and writable as plain text.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/game.h"
#include "framework/actor.h"
#include "tests/support/temp_tree.h"

namespace progress_testing {

// Every slot value of the four records by name, ints as their decimal text.
using SlotSnapshot = std::map<std::string, std::string>;

class SaveFileTest : public ::testing::Test {
 protected:
  SaveFileTest();

  std::string DebugText() const;
  // Waits for the writes handed to the kit and reports their failures on
  // the debug text, as the next frame would.
  void FinishWrites() const;
  // "save/a" from or to plain text (scrambled on disk).
  void WritePlainSave(const std::string& plain) const;
  std::string ReadPlainSave() const;
  SlotSnapshot Snapshot() const;
  // Sets every int of the three file slots to distinct values and each date
  // to its own text.
  void FillSlots();

  testing_support::TempTree tree;
  Game game;
  Actor subGame{&game};
};

// A slot line of fourteen fields: `value` in every number field.
std::string SlotLine(int value, const std::string& date = "2025/03/07/21:05:09");

// The plain text of a fresh save file, as the game first writes it.
extern const char kFreshSaveText[];

}  // namespace progress_testing
