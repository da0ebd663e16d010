// The cost of sound: mixing a busy scene, and loading and decoding the sample
// sounds. The mix is timed per second of audio; `core_percent` is the share
// of one core it takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/decode_worker.h"
#include "platform/audio/mixer.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/sound_loader.h"
#include "platform/file_access.h"

namespace {

namespace fs = std::filesystem;

// A device's buffer, as the SDL backend asks for it.
constexpr int kDeviceFrames = 1024;

// The data tree's sounds, relative to it, in a fixed order.
std::vector<std::string> SampleSounds() {
  std::vector<std::string> paths;
  std::error_code error;
  const fs::path root = fs::path(GAME_DATA_DIR) / "trial/sound";
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == ".ogg") {
      paths.push_back(fs::relative(it->path(), GAME_DATA_DIR).string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The sound decoded whole, null when it cannot be loaded.
std::shared_ptr<kit::PcmBuffer> LoadWhole(const std::string& path, kit::DecodeWorker& worker) {
  std::shared_ptr<kit::PcmBuffer> pcm = kit::LoadOggSound(path, worker).pcm;
  if (pcm) pcm->WaitFor(pcm->capacity());
  return pcm;
}

// Two music tracks cross-fading, nine effects and a voice, all looping so
// they sound for the whole measurement.
void BM_MixOneSecond(benchmark::State& state) {
  const std::vector<std::string> paths = SampleSounds();
  auto pick = [&](const std::string& folder, size_t count) {
    std::vector<std::string> chosen;
    for (const std::string& path : paths) {
      if (path.rfind("trial/sound/" + folder + "/", 0) == 0 && chosen.size() < count) {
        chosen.push_back(path);
      }
    }
    // Fewer files than voices: the same file plays more than once.
    for (size_t i = 0; !chosen.empty() && chosen.size() < count; ++i) chosen.push_back(chosen[i]);
    return chosen;
  };
  std::vector<std::string> playing = pick("bgm", 2);
  for (const auto& folder : {std::make_pair("se", 9), std::make_pair("voice", 1)}) {
    std::vector<std::string> more = pick(folder.first, folder.second);
    playing.insert(playing.end(), more.begin(), more.end());
  }
  if (playing.size() != 12) {
    state.SkipWithError("the sample sounds are missing");
    return;
  }
  fs::current_path(GAME_DATA_DIR);
  kit::DecodeWorker worker;
  kit::Mixer mixer;
  for (const std::string& path : playing) {
    std::shared_ptr<kit::PcmBuffer> pcm = LoadWhole(path, worker);
    if (!pcm) {
      state.SkipWithError(("cannot load " + path).c_str());
      return;
    }
    const int id = mixer.AddSound(std::move(pcm), 3);
    mixer.SetVolume(id, 127);
    mixer.Start(id, true, true);
  }
  std::vector<float> buffer(kDeviceFrames * kit::kMixChannels);
  const auto began = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int done = 0; done < kit::kMixRate; done += kDeviceFrames) {
      mixer.Mix(buffer.data(), std::min(kDeviceFrames, kit::kMixRate - done));
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
  state.counters["core_percent"] = 100 * spent.count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

// What LoadSoundFile blocks for: reading the file, its headers and the first
// second of audio.
void BM_Load(benchmark::State& state, const std::string& path) {
  fs::current_path(GAME_DATA_DIR);
  kit::DecodeWorker worker;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kit::LoadOggSound(path, worker));
  }
}

// The whole decode, on whichever thread does it.
void BM_Decode(benchmark::State& state, const std::string& path) {
  fs::current_path(GAME_DATA_DIR);
  const std::optional<std::vector<uint8_t>> bytes = kit::ReadWholeFile(path);
  double seconds = 0;
  std::vector<int16_t> pcm;
  for (auto _ : state) {
    std::unique_ptr<kit::OggDecoder> decoder = kit::OggDecoder::Open(*bytes);
    const kit::SoundFormat format = decoder->format();
    pcm.resize(static_cast<size_t>(format.frames) * format.channels);
    benchmark::DoNotOptimize(decoder->Read(pcm.data(), format.frames));
    seconds = static_cast<double>(format.frames) / format.rate;
  }
  state.counters["audio_s"] = seconds;
  state.counters["x_realtime"] = benchmark::Counter(
      seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (const std::string& path : SampleSounds()) {
    benchmark::RegisterBenchmark(("BM_Load/" + path).c_str(), BM_Load, path)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_Decode/" + path).c_str(), BM_Decode, path)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
