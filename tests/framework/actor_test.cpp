/*
 * Tests Actor's named values, bound cells and SetPosition, and how Game runs its actor list:
 * actors made during an update, dead actors swept at the end of Update, newest-first deletion at
 * shutdown, and ActorLink clearing. The helper actors write "update name" and "delete name" into a
 * log vector that the test owns, so a test can compare the exact order of calls as a list of
 * strings. Because actor destructors write to that log, a test that still has live logging actors
 * must delete them while the log is still alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "framework/actor.h"
#include "framework/actor_link.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

namespace {

class ActorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    StartKit();
  }
  Game game;
};

// Records the order of calls it receives into a shared log.
class LoggingActor : public Actor {
 public:
  // The log pointer is not owned; it must outlive the actor, which is why tests call
  // DeleteAllActors before their local log goes out of scope.
  LoggingActor(Game* game, std::string name, std::vector<std::string>* log)
      : Actor(game), name_(std::move(name)), log_(log) {}
  // Logging in the destructor lets tests see when the game deletes an actor and in what order
  // relative to the others.
  ~LoggingActor() override { log_->push_back("delete " + name_); }
  void UpdateActor(float) override { log_->push_back("update " + name_); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// Makes a new actor during its first update.
class SpawningActor : public Actor {
 public:
  SpawningActor(Game* game, std::vector<std::string>* log) : Actor(game), log_(log) {}
  void UpdateActor(float) override {
    // The check on spawned_ makes the spawn happen once; later updates leave the child alone.
    if (!spawned_) spawned_ = new LoggingActor(game(), "child", log_);
  }
  // Public so the test can compare it with the last entry of game.actors().
  Actor* spawned_ = nullptr;

 private:
  std::vector<std::string>* log_;
};

// Owns another actor outright and deletes it with itself.
class OwningActor : public Actor {
 public:
  OwningActor(Game* game, std::vector<std::string>* log)
      : Actor(game), owned_(new LoggingActor(game, "owned", log)) {}
  // OwningActor is not a LoggingActor, so only the owned actor's destructor writes to the log; the
  // test at 272 expects exactly one "delete owned".
  ~OwningActor() override { delete owned_.get(); }
  ActorLink<LoggingActor> owned_;
};

// With kMayBeAbsent, getters return -999, -999.0f, "none" or null, and setters create nothing, so
// reads after the sets still give the absent values. Nine lookups of the same name leave one debug
// line in the frame, not one per lookup.
TEST_F(ActorTest, AbsentNamesReadDefaultsAndCreateNothing) {
  Actor actor(&game);
  constexpr Lookup kAbsent = Lookup::kMayBeAbsent;
  EXPECT_EQ(actor.GetInt("Missing", kAbsent), -999);
  EXPECT_EQ(actor.GetFloat("Missing", kAbsent), -999.0f);
  EXPECT_EQ(actor.GetString("Missing", kAbsent), "none");
  EXPECT_EQ(actor.GetFloatPtr("Missing", kAbsent), nullptr);
  EXPECT_EQ(actor.GetIntPtr("Missing", kAbsent), nullptr);
  EXPECT_EQ(actor.FloatCell("Missing", kAbsent), nullptr);

  actor.SetInt("Missing", 5, kAbsent);
  actor.SetString("Missing", "x", kAbsent);
  actor.SetFloat("Missing", 1.5f, kAbsent);
  EXPECT_EQ(actor.GetInt("Missing", kAbsent), -999);
  EXPECT_EQ(actor.GetString("Missing", kAbsent), "none");
  EXPECT_EQ(actor.GetFloat("Missing", kAbsent), -999.0f);
  // The message goes into the frame being built, so it only shows once PresentFrame has ended that
  // frame.
  EXPECT_EQ(headless::Frames().back().debugText, "");  // not presented yet
  PresentFrame();
  EXPECT_EQ(headless::Frames()[0].debugText, "Missingは存在しません\n");
}

// The game's own code names only what a constructor registered: a debug
// build stops at any other name and says which; a release build reads the
// absent value and writes nothing, as for a script.
TEST_F(ActorTest, CodeNamingAnUnregisteredValueStopsDebugBuilds) {
  // The threadsafe style makes each death test re-run the test binary for the death statement
  // instead of forking the current process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Actor actor(&game);
  Actor panel(&game);
  // In a debug build the statement must die with a message naming the value's type (int, float or
  // text) and the name. In a release build it runs, so the inner EXPECT checks the absent result.
  EXPECT_DEBUG_DEATH(EXPECT_EQ(actor.GetInt("Typo"), -999), "int named value \"Typo\"");
  EXPECT_DEBUG_DEATH(actor.SetInt("Typo", 1), "int named value \"Typo\"");
  EXPECT_DEBUG_DEATH(EXPECT_EQ(actor.GetIntPtr("Typo"), nullptr), "int named value \"Typo\"");
  EXPECT_DEBUG_DEATH(EXPECT_EQ(actor.GetFloat("Typo"), -999.0f), "float named value \"Typo\"");
  EXPECT_DEBUG_DEATH(actor.SetFloat("Typo", 1.0f), "float named value \"Typo\"");
  EXPECT_DEBUG_DEATH(EXPECT_EQ(actor.GetFloatPtr("Typo"), nullptr), "float named value \"Typo\"");
  EXPECT_DEBUG_DEATH(EXPECT_EQ(actor.FloatCell("Typo"), nullptr), "float named value \"Typo\"");
  EXPECT_DEBUG_DEATH(EXPECT_EQ(actor.GetString("Typo"), "none"), "text named value \"Typo\"");
  EXPECT_DEBUG_DEATH(actor.SetString("Typo", "x"), "text named value \"Typo\"");
  EXPECT_DEBUG_DEATH(panel.BindFloat("Ratio", actor, "Typo"), "float named value \"Typo\"");
  EXPECT_DEBUG_DEATH(panel.BindInt("State", actor, "Typo"), "int named value \"Typo\"");
  EXPECT_EQ(panel.GetFloatPtr("Ratio", Lookup::kMayBeAbsent), nullptr);
  EXPECT_EQ(panel.GetIntPtr("State", Lookup::kMayBeAbsent), nullptr);
}

// A plain Actor registers X and vel_Y as 0 and tag as empty, so these lookups pass without
// kMayBeAbsent.
TEST_F(ActorTest, ConstructorRegistersItsNames) {
  Actor actor(&game);
  EXPECT_EQ(actor.GetFloat("X"), 0.0f);
  EXPECT_EQ(actor.GetFloat("vel_Y"), 0.0f);
  EXPECT_EQ(actor.GetString("tag"), "");
  actor.SetFloat("X", 3.5f);
  EXPECT_EQ(actor.GetFloat("X"), 3.5f);
  EXPECT_EQ(actor.x, 0.0f);  // the named X is not the position
}

// A bound name shares one cell with its source: writes through either actor are seen by both.
// After the source is deleted the cell still holds 0.25 and can still be written through its
// pointer.
TEST_F(ActorTest, BoundCellsAreSharedAndOutliveTheirSource) {
  auto* player = new Actor(&game);
  player->AddFloat("RatioHP", 1.0f);
  player->AddInt("GameState", 0);
  Actor cockpit(&game);
  cockpit.BindFloat("Player_RatioHP", *player, "RatioHP");
  cockpit.BindInt("GameState", *player, "GameState");

  player->SetFloat("RatioHP", 0.25f);
  cockpit.SetInt("GameState", 3);
  EXPECT_EQ(cockpit.GetFloat("Player_RatioHP"), 0.25f);
  EXPECT_EQ(player->GetInt("GameState"), 3);

  delete player;
  EXPECT_EQ(cockpit.GetFloat("Player_RatioHP"), 0.25f);
  *cockpit.GetFloatPtr("Player_RatioHP") = 0.5f;
  EXPECT_EQ(cockpit.GetFloat("Player_RatioHP"), 0.5f);
}

// A zero coordinate means "leave this axis": {0, 300} keeps x at 10 and sets y. {-4, 0} sets x and
// keeps y at 300.
TEST_F(ActorTest, SetPositionLeavesZeroCoordinatesAlone) {
  Actor actor(&game);
  actor.x = 10.0f;
  actor.y = 20.0f;
  actor.SetPosition({0.0f, 300.0f});
  EXPECT_EQ(actor.x, 10.0f);
  EXPECT_EQ(actor.y, 300.0f);
  actor.SetPosition({-4.0f, 0.0f});
  EXPECT_EQ(actor.x, -4.0f);
  EXPECT_EQ(actor.y, 300.0f);
}

// The child joins the end of game.actors() but gets no UpdateActor in the frame it was made; it
// updates on the next Update.
TEST_F(ActorTest, ActorMadeDuringUpdateJoinsAfterItAndWaitsAFrame) {
  std::vector<std::string> log;
  auto* spawner = new SpawningActor(&game, &log);
  game.Update();
  ASSERT_NE(spawner->spawned_, nullptr);
  EXPECT_TRUE(log.empty());  // no update in the frame it was made
  EXPECT_EQ(game.actors().back(), spawner->spawned_);
  game.Update();
  EXPECT_EQ(log, std::vector<std::string>{"update child"});
  game.DeleteAllActors();  // before the log goes
}

// The dead first actor gets no update in that frame and is deleted after the live ones have
// updated. The second SetState(1) adds no second delete.
TEST_F(ActorTest, DeadActorsGetTheRestOfTheFrameAndGoAtItsEnd) {
  std::vector<std::string> log;
  auto* first = new LoggingActor(&game, "first", &log);
  new LoggingActor(&game, "second", &log);
  first->SetState(1);
  first->SetState(1);  // killing twice changes nothing further
  game.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"update second", "delete first"}));
  log.clear();
  game.DeleteAllActors();
  EXPECT_EQ(log, (std::vector<std::string>{"delete second"}));
}

// DeleteAllActors deletes in reverse creation order. The game's memoryOverlay is deleted too, and
// its link then tests false.
TEST_F(ActorTest, ShutDownDeletesNewestFirst) {
  std::vector<std::string> log;
  new LoggingActor(&game, "a", &log);
  new LoggingActor(&game, "b", &log);
  new LoggingActor(&game, "c", &log);
  game.DeleteAllActors();
  EXPECT_EQ(log, (std::vector<std::string>{"delete c", "delete b", "delete a"}));
  EXPECT_FALSE(game.memoryOverlay);  // the overlay is gone too, and its link knows
}

// Both actors are dead when the sweep runs. The owner's destructor deletes the owned actor, and
// the log shows one deletion, so the sweep does not reach the owned actor again.
TEST_F(ActorTest, ActorDeletedByAnotherDuringTheSweepIsNotDeletedTwice) {
  std::vector<std::string> log;
  auto* owner = new OwningActor(&game, &log);
  owner->owned_->SetState(1);
  owner->SetState(1);
  game.Update();
  EXPECT_EQ(log, std::vector<std::string>{"delete owned"});
}

// After Update deletes the dead actor, the link reads null. A default-made link tests false.
TEST_F(ActorTest, LinkForgetsADeletedActor) {
  std::vector<std::string> log;
  auto* actor = new LoggingActor(&game, "a", &log);
  ActorLink<LoggingActor> link(actor);
  EXPECT_EQ(link.get(), actor);
  actor->SetState(1);
  game.Update();
  EXPECT_EQ(link.get(), nullptr);
  EXPECT_FALSE(ActorLink<Actor>());
}

}  // namespace
