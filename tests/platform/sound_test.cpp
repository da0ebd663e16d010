// The kit's sound operations on the headless backend, heard through its
// offline render and compared with the decoder's own output.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/audio/loop_region.h"
#include "platform/audio/mixer.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/temp_tree.h"

namespace {

using kit::SoundOp;

// The sound is one channel at kit::kMixRate, so one decoded sample equals one mixed frame.
constexpr int kLength = 4800;  // frames of the test sound, at the mix rate

// Each test gets a started headless kit and se/tone.ogg written into the temp tree. The fixture
// also keeps its own decode of the same bytes, which is what every rendered frame is compared
// against.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    ASSERT_EQ(StartKit(), 0);
    const std::string file = testing_support::EncodeOgg(
        testing_support::MakeTone(kLength, kit::kMixRate, 1), kit::kMixRate, 1);
    tree.Write("se/tone.ogg", file);
    auto decoder = kit::OggDecoder::Open({file.begin(), file.end()});
    ASSERT_NE(decoder, nullptr);
    reference.resize(kLength);
    // Read returns the number of frames decoded; anything short of kLength would leave the tail of
    // `reference` at zero.
    ASSERT_EQ(decoder->Read(reference.data(), kLength), kLength);
  }

  // The decoded sound's frame as the mixer outputs it at full volume;
  // silence outside the sound.
  float Frame(int64_t frame) const {
    // Dividing by 32768 maps int16 to [-1, 1), so -32768 becomes -1.0. Returning 0 outside the
    // sound lets voices that have ended or not yet started be summed without special cases.
    return frame >= 0 && frame < kLength ? reference[frame] / 32768.0f : 0.0f;
  }

  // Renders `frames` frames and checks both channels against `want`.
  template <typename Want>
  void ExpectRender(int frames, Want want) {
    // The output is interleaved stereo, two floats per frame.
    const std::vector<float> out = headless::RenderAudio(frames);
    ASSERT_EQ(out.size(), 2u * frames);
    for (int i = 0; i < frames; ++i) {
      // ASSERT stops at the first bad frame instead of reporting thousands. The tolerance absorbs
      // float rounding when voices are summed, and since the sound is mono the right channel must
      // equal the left exactly.
      ASSERT_NEAR(out[2 * i], want(i), 1e-6f) << "frame " << i;
      ASSERT_EQ(out[2 * i + 1], out[2 * i]) << "frame " << i;
    }
  }

  testing_support::TempTree tree;
  std::vector<int16_t> reference;
};

TEST_F(SoundTest, EachStartTakesTheNextVoiceInTurn) {
  const int sound = LoadSoundFile("se/tone.ogg", 3);
  ASSERT_GT(sound, 0);
  // Sound handles are expected to carry 0x04 in bits 24–31.
  EXPECT_EQ(sound >> 24, 0x04);
  // Three starts 480 frames apart overlap; the fourth takes the first voice
  // back to the top, leaving the other two where they are.
  for (int start = 0; start < 3; ++start) {
    ASSERT_EQ(StartSound(sound, kPlayBackground, 1), 0);
    ExpectRender(480, [&](int i) {
      float sum = 0;
      // Each earlier voice is 480 frames further along. For example, at start = 2 this sums
      // Frame(960+i), Frame(480+i) and Frame(i).
      for (int voice = 0; voice <= start; ++voice) sum += Frame(480 * (start - voice) + i);
      return sum;
    });
  }
  ASSERT_EQ(StartSound(sound, kPlayBackground, 1), 0);
  // After 1440 rendered frames, voice 0 restarts at 0, voice 1 is at 960 and voice 2 is at 480.
  ExpectRender(480, [&](int i) { return Frame(i) + Frame(960 + i) + Frame(480 + i); });
}

TEST_F(SoundTest, StartGoesOnWhereTheVoiceStoppedUnlessFromTheTop) {
  const int sound = LoadSoundFile("se/tone.ogg", 1);
  ASSERT_EQ(StartSound(sound, kPlayBackground, 1), 0);
  ExpectRender(1000, [&](int i) { return Frame(i); });
  // StopSound pauses rather than rewinds: the later start with fromTop 0 resumes at frame 1000.
  ASSERT_EQ(StopSound(sound), 0);
  ExpectRender(100, [](int) { return 0.0f; });
  ASSERT_EQ(StartSound(sound, kPlayBackground, 0), 0);
  ExpectRender(1000, [&](int i) { return Frame(1000 + i); });
  ASSERT_EQ(StartSound(sound, kPlayBackground, 1), 0);
  // Background play does not loop, and Frame returns 0 past kLength.
  ExpectRender(kLength + 100, [&](int i) { return Frame(i); });  // once, then silence
  // Played to its end, a voice starts again even without "from the top".
  ASSERT_EQ(StartSound(sound, kPlayBackground, 0), 0);
  ExpectRender(100, [&](int i) { return Frame(i); });
}

TEST_F(SoundTest, StopSilencesEveryVoice) {
  const int sound = LoadSoundFile("se/tone.ogg", 3);
  for (int i = 0; i < 3; ++i) {
    // The 100-frame renders spread the voices apart; the return values are not checked here.
    StartSound(sound, kPlayLoop, 1);
    headless::RenderAudio(100);
  }
  ASSERT_EQ(StopSound(sound), 0);
  // A full kLength of silence shows that no looping voice came back.
  ExpectRender(kLength, [](int) { return 0.0f; });
}

TEST_F(SoundTest, VolumeIsALinearGainClampedTo255) {
  const int sound = LoadSoundFile("se/tone.ogg", 1);
  const struct {
    int given, applied;
  } cases[] = {{128, 128}, {0, 0}, {300, 255}, {-5, 0}, {255, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    ASSERT_EQ(SetSoundVolume(c.given, sound), 0);
    ASSERT_EQ(StartSound(sound, kPlayBackground, 1), 0);
    // The gain is applied/255, so 128 gives about 0.502. Each case starts from the top, so it
    // compares against frames from 0.
    ExpectRender(500, [&](int i) { return Frame(i) * (c.applied / 255.0f); });
  }
}

TEST_F(SoundTest, LoopRegionRepeatsSampleExactlyAcrossItsSeam) {
  // The cases are the whole sound, a middle stretch, and a one-frame region that repeats a single
  // sample. The end is exclusive, so kLength itself is accepted.
  const struct { int64_t start, end; } regions[] = {{0, kLength}, {1000, 3000}, {4000, 4001}};
  for (const auto& region : regions) {
    SCOPED_TRACE(testing::Message() << region.start << ".." << region.end);
    const int sound = LoadSoundFile("se/tone.ogg", 1);
    ASSERT_TRUE(kit::SetSoundLoopRegion(sound, region.start, region.end));
    ASSERT_EQ(StartSound(sound, kPlayLoop, 1), 0);
    // Uneven pieces, so seams fall inside and between renders.
    int64_t played = 0;
    auto looped = [&](int i) {
      const int64_t frame = played + i;
      // Frames before the end play straight through, lead-in included. Past the end they wrap: for
      // 1000..3000, frame 3500 maps to 1000 + 2500 % 2000 = 1500.
      return Frame(frame < region.end
                       ? frame
                       : region.start + (frame - region.start) % (region.end - region.start));
    };
    // The pieces total 19873 frames, including a one-frame render, so the loop wraps many times.
    for (int piece : {777, 4096, 1, 5000, 9999}) {
      ExpectRender(piece, looped);
      played += piece;
    }
    // Releasing the handle lets the next region begin with a fresh sound and voice.
    ReleaseHandle(sound);
  }
}

TEST_F(SoundTest, LoopRegionMustLieWithinTheSound) {
  const int sound = LoadSoundFile("se/tone.ogg", 1);
  // These are refused: a negative start, an empty region, a reversed region, and an end past the
  // sound.
  for (auto [start, end] :
       {std::pair<int64_t, int64_t>{-1, 10}, {10, 10}, {20, 10}, {0, kLength + 1}}) {
    EXPECT_FALSE(kit::SetSoundLoopRegion(sound, start, end)) << start << ".." << end;
  }
  EXPECT_FALSE(kit::SetSoundLoopRegion(-1, 0, 10));
  // A refused region leaves the whole sound looping.
  ASSERT_EQ(StartSound(sound, kPlayLoop, 1), 0);
  // Over 5300 frames the index i % kLength wraps, so frame 4800 plays frame 0 again.
  ExpectRender(kLength + 500, [&](int i) { return Frame(i % kLength); });
}

TEST_F(SoundTest, LongSoundPlaysWholeWhileItDecodes) {
  constexpr int kLong = 3 * kit::kMixRate + 123;
  const std::string file = testing_support::EncodeOgg(
      testing_support::MakeTone(kLong, kit::kMixRate, 2), kit::kMixRate, 2);
  tree.Write("bgm/long.ogg", file);
  auto decoder = kit::OggDecoder::Open({file.begin(), file.end()});
  std::vector<int16_t> whole(2 * kLong);
  // `whole` holds two interleaved samples per frame; Read counts frames, not samples.
  ASSERT_EQ(decoder->Read(whole.data(), kLong), kLong);

  const int music = LoadSoundFile("bgm/long.ogg", 3);
  ASSERT_GT(music, 0);
  ASSERT_EQ(StartSound(music, kPlayLoop, 1), 0);
  const std::vector<float> out = headless::RenderAudio(kLong + 10);
  for (int i = 0; i < kLong + 10; ++i) {
    // The 10 extra frames check the wrap back to frame 0. Exact equality holds because a single
    // voice at full volume is just the scaled sample.
    const int frame = i % kLong;
    ASSERT_EQ(out[2 * i], whole[2 * frame] / 32768.0f) << i;
    ASSERT_EQ(out[2 * i + 1], whole[2 * frame + 1] / 32768.0f) << i;
  }
}

TEST_F(SoundTest, DamagedSoundLoopsOverWhatDecodes) {
  constexpr int kDeclared = 5 * kit::kMixRate;
  std::string file = testing_support::EncodeOgg(
      testing_support::MakeTone(kDeclared, kit::kMixRate, 1), kit::kMixRate, 1);
  // Flips bits in 64 bytes starting a third of the way in, so the decode stops early.
  for (size_t i = file.size() / 3; i < file.size() / 3 + 64; ++i) file[i] ^= 0xA5;
  tree.Write("bgm/damaged.ogg", file);
  auto decoder = kit::OggDecoder::Open({file.begin(), file.end()});
  std::vector<int16_t> left(kDeclared);
  // `length` is how many frames the decoder recovered from the damaged file.
  const int64_t length = decoder->Read(left.data(), kDeclared);
  ASSERT_LT(length, kDeclared);  // the damage cost some audio

  const int music = LoadSoundFile("bgm/damaged.ogg", 3);
  ASSERT_GT(music, 0);
  ASSERT_EQ(StartSound(music, kPlayLoop, 1), 0);
  const std::vector<float> out = headless::RenderAudio(static_cast<int>(length) + 1000);
  // The loop restarts after `length` frames, so output at length + i matches left[i]. This shows
  // the loop length is what decoded, not what the file declares.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(out[2 * (length + i)], left[i] / 32768.0f) << i;
  }
}

TEST_F(SoundTest, BadFilesAndHandlesAreRefused) {
  tree.Write("se/text.ogg", "not a sound");
  tree.Write("se/empty.ogg", "");
  for (const char* path : {"se/missing.ogg", "se/text.ogg", "se/empty.ogg"}) {
    EXPECT_EQ(LoadSoundFile(path, 3), -1) << path;
  }
  EXPECT_EQ(LoadSoundFile(nullptr, 3), -1);
  const int sound = LoadSoundFile("se/tone.ogg", 3);
  // The handles -1 and 0, and sound + 1, which was never issued, are all refused.
  for (int handle : {-1, 0, sound + 1}) {
    EXPECT_EQ(StartSound(handle, kPlayBackground, 1), -1);
    EXPECT_EQ(StopSound(handle), -1);
    EXPECT_EQ(SetSoundVolume(100, handle), -1);
  }
  EXPECT_EQ(StartSound(sound, 2, 1), -1);  // not a play type
  // Silence confirms that none of the refused calls started anything.
  ExpectRender(100, [](int) { return 0.0f; });
}

TEST_F(SoundTest, CallsAreRecordedFrameByFrame) {
  // The load succeeds although the file was written as se/tone.ogg; the record keeps the path
  // exactly as given.
  const int sound = LoadSoundFile("SE\\Tone.ogg", 3, -1);
  ASSERT_GT(sound, 0);
  StartSound(sound, kPlayLoop, 1);
  SetSoundVolume(300, sound);
  // PresentFrame closes the first frame's record, and later calls go to the open second frame.
  ASSERT_EQ(PresentFrame(), 0);
  // The invalid stop and the failed load are still recorded, the load with handle -1.
  StopSound(-1, 0);
  LoadSoundFile("se/missing.ogg", 2);

  const auto& frames = headless::Frames();
  ASSERT_EQ(frames.size(), 2u);
  const std::vector<kit::SoundCall>& first = frames[0].sounds;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].op, SoundOp::Load);
  EXPECT_EQ(first[0].handle, sound);
  EXPECT_EQ(first[0].path, "SE\\Tone.ogg");
  EXPECT_EQ(first[0].playBuffers, 3);
  EXPECT_EQ(first[1].op, SoundOp::Start);
  EXPECT_EQ(first[1].playType, kPlayLoop);
  EXPECT_EQ(first[1].fromTop, 1);
  EXPECT_EQ(first[2].op, SoundOp::Volume);
  EXPECT_EQ(first[2].volume, 300);
  const std::vector<kit::SoundCall>& second = frames[1].sounds;
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].op, SoundOp::Stop);
  EXPECT_EQ(second[0].handle, -1);
  EXPECT_EQ(second[1].op, SoundOp::Load);
  EXPECT_EQ(second[1].handle, -1);
  EXPECT_EQ(second[1].path, "se/missing.ogg");
}

TEST_F(SoundTest, SoundsLiveFromStartToReleaseOrStop) {
  const int released = LoadSoundFile("se/tone.ogg", 3);
  const int kept = LoadSoundFile("se/tone.ogg", 3);
  EXPECT_NE(released, kept);
  EXPECT_EQ(StartSound(released, kPlayLoop, 1), 0);
  // Releasing a playing sound stops it, and a second release of the same handle is refused.
  EXPECT_EQ(ReleaseHandle(released), 0);
  EXPECT_EQ(ReleaseHandle(released), -1);
  EXPECT_EQ(StartSound(released, kPlayBackground, 1), -1);
  ExpectRender(100, [](int) { return 0.0f; });  // released while playing: gone

  EXPECT_EQ(StartSound(kept, kPlayLoop, 1), 0);
  // StopKit drops loaded sounds: after a restart, the old handle stays refused.
  EXPECT_EQ(StopKit(), 0);
  EXPECT_EQ(StartSound(kept, kPlayBackground, 1), -1);
  EXPECT_EQ(LoadSoundFile("se/tone.ogg", 3), -1);  // stopped, like before the start
  ASSERT_EQ(StartKit(), 0);
  EXPECT_EQ(StartSound(kept, kPlayBackground, 1), -1);
  ExpectRender(100, [](int) { return 0.0f; });
}

TEST(SoundBeforeStartTest, OperationsRefuseAndRecordNothing) {
  testing_support::TempTree tree;
  headless::Install();
  tree.Write("a.ogg",
             testing_support::EncodeOgg(testing_support::MakeTone(100, 48000, 1), 48000, 1));
  EXPECT_EQ(LoadSoundFile("a.ogg", 3), -1);
  EXPECT_EQ(StartSound(1, kPlayBackground, 1), -1);
  EXPECT_EQ(StopSound(1), -1);
  EXPECT_EQ(SetSoundVolume(1, 1), -1);
  // Even before the start, Frames() has a last frame, and it records no sound calls.
  EXPECT_TRUE(headless::Frames().back().sounds.empty());
  EXPECT_TRUE(headless::RenderAudio(10).empty());
}

}  // namespace
