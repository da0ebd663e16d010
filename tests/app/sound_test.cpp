// Game::PlaySound: effects through the ring, voices, and music with its
// cosine cross-fade, as the kit sees the calls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "tests/support/game_harness.h"

namespace {

using kit::SoundCall;
using kit::SoundOp;
using testing_support::GameHarness;

// Each test gets a fresh harness: five sound files copied under trial/sound, a title script that
// only waits, a started game, and both music tracks loaded ahead so town and river hold positive
// handles before any test plays them.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"se/Decision.ogg", "se/CursorMove.ogg", "bgm/town_night.ogg",
                             "bgm/river_mist.ogg", "voice/akari_01.ogg"}) {
      harness.tree().CopyFromData(std::string("trial/sound/") + file);
    }
    // The single wait line keeps the script runner idle while the tests step frames and make their
    // own sound calls.
    harness.WriteScript("trial/script/firstreade.txt", {"@@waite:time,1000"});
    harness.Start();
    game = &harness.game();
    town = game->LoadSound("trial/sound/bgm/town_night.ogg");
    river = game->LoadSound("trial/sound/bgm/river_mist.ogg");
    ASSERT_GT(town, 0);
    ASSERT_GT(river, 0);
  }

  // The sound calls made since the last look.
  std::vector<SoundCall> NewCalls() {
    // The walk resumes in the frame last seen and skips the calls already returned there. It then
    // records the last frame and its call count, so calls added later to that same frame still
    // come back on the next look. For example, if 2 calls of frame 3 were seen and frame 3 now
    // holds 4, calls 2 and 3 come back, followed by every call of frame 4 onward.
    std::vector<SoundCall> calls;
    const auto& frames = headless::Frames();
    for (size_t f = seenFrames; f < frames.size(); ++f) {
      const auto& sounds = frames[f].sounds;
      for (size_t i = (f == seenFrames ? seenCalls : 0); i < sounds.size(); ++i) calls.push_back(sounds[i]);
    }
    seenFrames = frames.size() - 1;
    seenCalls = frames.back().sounds.size();
    return calls;
  }

  // The last volume set on a sound among the calls, -1 if none.
  static int LastVolume(const std::vector<SoundCall>& calls, int sound) {
    // Each match overwrites the last one, so the final Volume call for the handle wins.
    int volume = -1;
    for (const SoundCall& call : calls) {
      if (call.op == SoundOp::Volume && call.handle == sound) volume = call.volume;
    }
    return volume;
  }

  static bool Stopped(const std::vector<SoundCall>& calls, int sound) {
    for (const SoundCall& call : calls) {
      if (call.op == SoundOp::Stop && call.handle == sound) return true;
    }
    return false;
  }

  GameHarness harness;
  Game* game = nullptr;
  int town = -1;
  int river = -1;
  // These two fields mark where the next unread call sits: the frame index and the number of calls
  // already taken from it.
  size_t seenFrames = 0;
  size_t seenCalls = 0;
};

TEST_F(SoundTest, EffectsGoRoundTheRingAtTheirVolume) {
  // This drops the load and start calls made during SetUp, so only the plays below are counted.
  NewCalls();
  for (int i = 0; i < 10; ++i) game->PlaySound("se,Decision");
  std::vector<int> slots;
  // soundCache maps the full file path to the kit handle, so it identifies the effect's slots in
  // the ring.
  const int decision = game->soundCache.at("trial/sound/se/Decision.ogg");
  for (int i = 0; i < 9; ++i) {
    if (game->seRing[i] == decision) slots.push_back(i);
  }
  EXPECT_EQ(slots.size(), 9u);  // all nine slots were used
  EXPECT_EQ(game->seIndex, 1);  // 1..8, 0, 1
  std::vector<SoundCall> calls = NewCalls();
  int starts = 0;
  for (const SoundCall& call : calls) {
    if (call.op == SoundOp::Start) {
      ++starts;
      EXPECT_EQ(call.playType, kPlayBackground);
      EXPECT_EQ(call.fromTop, 1);
    }
  }
  EXPECT_EQ(starts, 10);
  // All ten starts used the same handle, so the last volume stands for every one of them.
  EXPECT_EQ(LastVolume(calls, decision), 204);

  *game->FloatSetting("MasterVolume") = 0.5f;
  game->PlaySound("se,Decision");
  // Halving the master volume gives 204 × 0.5 = 102.
  EXPECT_EQ(LastVolume(NewCalls(), decision), 102);

  // Stored volumes are not limited; what reaches the kit is.
  *game->FloatSetting("SEVolume") = 2147483647.0f;
  game->PlaySound("se,Decision");
  EXPECT_EQ(LastVolume(NewCalls(), decision), 255);
  *game->FloatSetting("SEVolume") = -3.0f;
  game->PlaySound("se,Decision");
  EXPECT_EQ(LastVolume(NewCalls(), decision), 0);
}

TEST_F(SoundTest, VoicesPlayAtTheKitsVolumeAndAMissingFileReportsOnce) {
  NewCalls();
  game->PlaySound("voice,akari_01");
  const int voice = game->soundCache.at("trial/sound/voice/akari_01.ogg");
  std::vector<SoundCall> calls = NewCalls();
  // There are exactly two calls and no Volume call, so a voice plays at whatever volume the kit
  // already holds.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, SoundOp::Load);
  EXPECT_EQ(calls[1].op, SoundOp::Start);
  EXPECT_EQ(calls[1].handle, voice);
  game->PlaySound("voice,missing");
  game->PlaySound("voice,missing");
  // The error appears only once a frame has run, and only one line shows for the two plays.
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "LoadSound:error:notReadFile trial/sound/voice/missing.ogg\n");
}

TEST_F(SoundTest, CrossFadeFollowsTheCosineAndStopsTheOutgoingTrack) {
  game->PlaySound("bgm,town_night,1");
  std::vector<SoundCall> calls = NewCalls();
  // With a fade time of 1, the new track starts looping at volume 0 and rises over 64 frames.
  EXPECT_EQ(LastVolume(calls, town), 0);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().op, SoundOp::Start);
  EXPECT_EQ(calls.back().playType, kPlayLoop);

  harness.Step(32);  // half way: c = 0.5
  // 0.5 × 127.5 = 63.75, which truncates to 63.
  EXPECT_EQ(LastVolume(NewCalls(), town), static_cast<int>(0.5f * 127.5f));
  harness.Step(32);
  calls = NewCalls();
  EXPECT_EQ(LastVolume(calls, town), 127);
  EXPECT_EQ(game->bgmFading, 0);

  game->PlaySound("bgm,river_mist,1");
  harness.Step(16);  // a quarter: c = 0.5 - 0.5 cos(pi / 4)
  calls = NewCalls();
  // Here c ≈ 0.146, so river gets int(18.67) = 18 and town gets int(108.83) = 108.
  const float c = 0.5f - 0.5f * std::cos(3.14159265f * 0.25f);
  EXPECT_EQ(LastVolume(calls, river), static_cast<int>(c * 127.5f));
  EXPECT_EQ(LastVolume(calls, town), static_cast<int>((1.0f - c) * 127.5f));
  // 16 + 48 = 64 frames completes the fade: the outgoing track is stopped and the incoming one
  // sits at full volume.
  harness.Step(48);
  calls = NewCalls();
  EXPECT_TRUE(Stopped(calls, town));
  EXPECT_FALSE(Stopped(calls, river));
  EXPECT_EQ(LastVolume(calls, river), 127);
}

TEST_F(SoundTest, TheMusicAlreadyPlayingMakesNoCalls) {
  game->PlaySound("bgm,town_night,0");
  harness.Step();
  NewCalls();
  // Asking again for the playing track gives no calls and starts no fade, even with another fade
  // time.
  game->PlaySound("bgm,town_night,2");
  EXPECT_TRUE(NewCalls().empty());
  EXPECT_EQ(game->bgmFading, 0);
}

TEST_F(SoundTest, StopOfZeroSecondsSilencesInTheNextUpdate) {
  game->PlaySound("bgm,town_night,0");
  harness.Step();
  game->PlaySound("bgm,stop,0");
  harness.Step();
  std::vector<SoundCall> calls = NewCalls();
  EXPECT_TRUE(Stopped(calls, town));
  // After the zero-second stop, currentBgm drops to 0, which is the no-music value.
  EXPECT_EQ(game->currentBgm, 0);
}

TEST_F(SoundTest, MissingFadeTimeChangesAtOnce) {
  game->PlaySound("bgm,town_night");
  harness.Step();
  // Without a fade field, the track reaches full volume within the first update.
  EXPECT_EQ(LastVolume(NewCalls(), town), 127);
  EXPECT_EQ(game->bgmFading, 0);
}

TEST_F(SoundTest, BackToTheOutgoingTrackMidFadeKeepsItPlaying) {
  game->PlaySound("bgm,town_night,0");
  harness.Step();
  game->PlaySound("bgm,river_mist,2");
  harness.Step(20);
  NewCalls();
  // Switching back mid-fade stops the half-risen river at once, while town rises again to 127 and
  // is never stopped.
  game->PlaySound("bgm,town_night,1");  // river was fading in: it is stopped
  std::vector<SoundCall> calls = NewCalls();
  EXPECT_TRUE(Stopped(calls, river));
  harness.Step(64);
  calls = NewCalls();
  EXPECT_FALSE(Stopped(calls, town));
  EXPECT_EQ(LastVolume(calls, town), 127);
}

TEST_F(SoundTest, MasterVolumeScalesTheMusic) {
  *game->FloatSetting("MasterVolume") = 0.5f;
  // Half of 127.5 is 63.75, which truncates to 63. BGMVolume 4 pushes the product past the top,
  // which is held at 127, and a negative factor is held at 0.
  EXPECT_EQ(game->BgmVolume(1.0f), 63);
  *game->FloatSetting("BGMVolume") = 4.0f;  // stored values are not limited
  EXPECT_EQ(game->BgmVolume(1.0f), 127);
  EXPECT_EQ(game->BgmVolume(-1.0f), 0);
}

TEST_F(SoundTest, OverlongCommandFieldsAreCut) {
  // "se," takes 3 of the 159 bytes kept, leaving 156 x's, which the field limit then cuts to 149.
  game->PlaySound(("se," + std::string(300, 'x')).c_str());
  // The command keeps 159 bytes and each field 149.
  EXPECT_EQ(game->soundCache.count("trial/sound/se/" + std::string(149, 'x') + ".ogg"), 1u);
}

}  // namespace
