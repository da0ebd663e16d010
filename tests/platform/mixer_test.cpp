// The mixer on hand-made sample buffers, where every output value is known.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// One int16 step as a mixed float: at volume 1 a sample s comes out as s * kUnit, so a stored 10
// is expected as 10 * kUnit.
constexpr float kUnit = 1.0f / 32768.0f;

// A buffer of `frames` frames at `rate`; frame i, channel c holds value(i, c).
// The first `written` are committed, the rest left for the test to write.
template <typename Value>
std::shared_ptr<kit::PcmBuffer> MakeBuffer(int rate, int channels, int frames, int written,
                                           Value value) {
  std::shared_ptr<kit::PcmBuffer> pcm = kit::PcmBuffer::Create(rate, channels, frames);
  // The cursor is taken before any commit, so it points at frame 0 and the loop fills the whole
  // capacity; a later Commit in a test only exposes samples already written here.
  int16_t* out = pcm->WriteCursor();
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) out[i * channels + c] = static_cast<int16_t>(value(i, c));
  }
  pcm->Commit(written);
  return pcm;
}

// Never zero and within int16: frame 0 gives 10 and frame 2999 gives 30000, then the ramp repeats,
// so a 0.0 in the output can only be silence.
int Ramp(int frame, int /*channel*/) { return (frame % 3000 + 1) * 10; }

TEST(MixerTest, WaitsInSilenceWhereTheDecoderIsAndGoesOnFromThere) {
  std::shared_ptr<kit::PcmBuffer> pcm = MakeBuffer(kit::kMixRate, 1, 100, 40, Ramp);
  kit::Mixer mixer;
  mixer.Start(mixer.AddSound(pcm, 1), false, true);

  // Stereo output, two floats a frame; only the left one, out[2 * i], is checked.
  std::vector<float> out(2 * 60);
  mixer.Mix(out.data(), 60);
  for (int i = 0; i < 60; ++i) {
    // 40 of 100 frames are committed, so frames 0 to 39 carry the ramp and 40 to 59 are silent
    // while the buffer waits for the decoder.
    EXPECT_EQ(out[2 * i], i < 40 ? Ramp(i, 0) * kUnit : 0.0f) << i;
  }
  pcm->Commit(60);
  pcm->Finish();
  // Filled with -1 first, so a frame the mixer left unwritten could not pass as the expected 0.
  out.assign(2 * 80, -1.0f);
  mixer.Mix(out.data(), 80);
  for (int i = 0; i < 80; ++i) {
    // Play resumes at source frame 40, where it stopped, not at 60; 60 more frames are now
    // committed, so output 60 onwards is silence after Finish.
    EXPECT_EQ(out[2 * i], i < 60 ? Ramp(40 + i, 0) * kUnit : 0.0f) << i;
  }
}

TEST(MixerTest, RenderWaitsForTheDecoder) {
  std::shared_ptr<kit::PcmBuffer> pcm = MakeBuffer(kit::kMixRate, 1, 5000, 10, Ramp);
  kit::Mixer mixer;
  mixer.Start(mixer.AddSound(pcm, 1), false, true);
  std::thread decoder([&] {
    for (int i = 0; i < 10; ++i) {
      std::this_thread::yield();
      // Ten commits of 499 on top of the first 10 make exactly 5000, the buffer's capacity.
      pcm->Commit(499);
    }
    pcm->Finish();
  });
  // Runs while the thread is still committing; the check expects no silent frame, so Render has to
  // wait for committed frames instead of filling the gap with zeros as Mix does.
  const std::vector<float> out = mixer.Render(5000);
  // Joined before the thread object is destroyed, which would otherwise end the program.
  decoder.join();
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(out[2 * i], Ramp(i, 0) * kUnit) << i;
}

TEST(MixerTest, HalfRateStereoInterpolatesMidwayAndEndsOnTime) {
  constexpr int kFrames = 50;
  auto value = [](int frame, int channel) {
    // Channel 0 is positive and channel 1 never positive, so swapped channels would show.
    return channel == 0 ? (frame + 1) * 100 : -frame * 30;
  };
  std::shared_ptr<kit::PcmBuffer> pcm = MakeBuffer(kit::kMixRate / 2, 2, kFrames, kFrames, value);
  pcm->Finish();
  kit::Mixer mixer;
  mixer.Start(mixer.AddSound(pcm, 1), false, true);
  const std::vector<float> out = mixer.Render(2 * kFrames + 10);
  for (int k = 0; k < kFrames; ++k) {
    for (int c = 0; c < 2; ++c) {
      // Past the last frame the sound fades towards silence.
      const float next = k + 1 < kFrames ? value(k + 1, c) : 0.0f;
      // Each source frame becomes two output frames of two floats each, so source frame k starts
      // at out[4 * k].
      EXPECT_FLOAT_EQ(out[4 * k + c], value(k, c) * kUnit) << k;
      // The in-between frame is the midpoint; for k = 0, channel 0 that is (100 + 200) / 2 = 150,
      // and for k = 49 it is (5000 + 0) / 2 = 2500.
      EXPECT_FLOAT_EQ(out[4 * k + 2 + c], (value(k, c) + next) / 2 * kUnit) << k;
    }
  }
  // Float 200 is output frame 100, the first one past the 50 source frames at twice the rate; from
  // there the 10 extra frames must be silent.
  for (size_t i = 4 * kFrames; i < out.size(); ++i) EXPECT_EQ(out[i], 0.0f) << i;
}

}  // namespace
