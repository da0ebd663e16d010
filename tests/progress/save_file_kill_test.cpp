// A game killed while it saves must leave the last save or the new one, never
// a missing, empty or half-written file. The child saves the way the kit's
// writer thread does, on its own thread: a forked child has no other.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <random>
#include <string>
#include <thread>

#include "platform/saved_file.h"
#include "progress/save_file.h"
#include "progress/save_slot_values.h"
#include "tests/progress/save_fixture.h"

namespace progress_testing {
namespace {

constexpr int kKills = 200;

// The numbers a save may hold whatever they are (levels, for one, are
// brought into range when read).
bool TakesAnyInt(const SaveSlotField& field) {
  return !field.isText && field.least == INT_MIN && field.most == INT_MAX;
}

// Every such number of the three slots set to `value`: a file that mixes
// two saves shows as numbers that differ.
void SetAllNumbers(Actor& subGame, int value) {
  for (int slot = 0; slot < kSaveFileSlotCount; ++slot) {
    for (const SaveSlotField& field : kSaveSlotFields) {
      if (TakesAnyInt(field)) subGame.SetInt(SaveSlotValueName(slot, field), value);
    }
  }
}

// Saves for ever, each save with the next number, until killed.
[[noreturn]] void SaveUntilKilled(Actor& subGame, int first) {
  for (int value = first;; ++value) {
    SetAllNumbers(subGame, value);
    kit::ReplaceFileWhole(kSaveFilePath, SaveFileBytes(subGame), false);
  }
}

bool KillAndReap(pid_t child) {
  int status = 0;
  return kill(child, SIGKILL) == 0 && waitpid(child, &status, 0) == child;
}

TEST_F(SaveFileTest, KilledWhileSavingAlwaysLeavesAWholeSave) {
  SetAllNumbers(subGame, 1);
  ASSERT_TRUE(kit::ReplaceFileWhole(kSaveFilePath, SaveFileBytes(subGame), false));
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
  int lastValue = 1;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) SaveUntilKilled(subGame, lastValue + 1);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ASSERT_TRUE(KillAndReap(child));
    ASSERT_EQ(ReadSaveFile(subGame), 0) << "after kill " << kill << ": " << DebugText();
    const int value = subGame.GetInt("0_existence");
    EXPECT_GE(value, lastValue);
    for (int slot = 0; slot < kSaveFileSlotCount; ++slot) {
      for (const SaveSlotField& field : kSaveSlotFields) {
        if (!TakesAnyInt(field)) continue;
        ASSERT_EQ(subGame.GetInt(SaveSlotValueName(slot, field)), value) << "after kill " << kill;
      }
    }
    lastValue = value;
  }
}

}  // namespace
}  // namespace progress_testing
