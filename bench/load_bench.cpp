// Where files are loaded and what it costs the game thread, on the bundled
// story with real decoding:
// - the scripted play-through on the headless backend, frames paced at 60 Hz
//   as a display would pace them: per-frame game-thread CPU time (median,
//   99th percentile, maximum, as shares of the 16.67 ms budget) and every
//   frame in which the game thread opened a file, with its times;
// - start-up to the first presented frame, on the headless backend and on
//   the SDL backend offscreen (software renderer, fonts found as in play);
// - resident memory over 1,000 reloads of a 2560x1920 sheet cut into twelve
//   640x640 tiles, the old tiles released after or before each reload;
// - libpng against libspng on the bundled pictures (same bytes out?);
// - the script loader on every bundled script, per KiB, held in memory as the
//   read-ahead leaves it and read from the page cache, beside the per-byte
//   loader it replaced, a plain fread + memchr split into the same slots and
//   the bare copy or read of the bytes.
#include <benchmark/benchmark.h>
#include <spng.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "archive/archive_file_access.h"
#include "battle/mini_script.h"
#include "bench/side_by_side.h"
#include "platform/file_access.h"
#include "platform/headless/headless.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "platform/png_codec.h"
#include "platform/sdl/sdl_backend.h"
#include "story/script_buffer.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBudgetMicroseconds = 1e6 / 60;
constexpr int kFrames = 1100;

double ThreadCpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

double WallMicroseconds() {
  return std::chrono::duration<double, std::micro>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A game folder of its own: the bundled tree and a saved button map, so the
// story starts without asking for the buttons. The current directory while
// it lives.
class GameFolder {
 public:
  GameFolder() {
    char pattern[] = "/tmp/load-bench-XXXXXX";
    root_ = mkdtemp(pattern);
    const fs::path source = fs::path(GAME_DATA_DIR).parent_path();
    fs::copy(source / "data" / "trial", root_ / "trial", fs::copy_options::recursive);
    fs::create_directories(root_ / "save");
    fs::copy_file(source / "tests" / "golden" / "CC.txt", root_ / "save" / "CC.txt");
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  ~GameFolder() {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

 private:
  fs::path root_;
  fs::path previous_;
};

// The game's own access, noting the files the game thread opens.
class OpenLog final : public kit::FileAccess {
 public:
  struct Open {
    int frame;
    std::string path;
  };
  std::unique_ptr<kit::FileStream> Open(const std::string& path) override {
    if (std::this_thread::get_id() == gameThread_) opens_.push_back({headless::PresentedFrames(), path});
    return inner_.Open(path);
  }
  const std::vector<struct Open>& opens() const { return opens_; }

 private:
  kit::ArchiveFileAccess inner_;
  std::thread::id gameThread_ = std::this_thread::get_id();
  std::vector<struct Open> opens_;
};

headless::Options ScriptedPlayer() {
  headless::Options options;
  options.recordFrames = false;
  for (int frame = 30; frame < kFrames; frame += 40) options.input.HoldKey(kKeyEnter, frame, frame + 5);
  for (int frame = 210; frame < kFrames; frame += 40) options.input.HoldKey(kKeyDown, frame, frame + 5);
  return options;
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(share * values.size()))];
}

void BM_PlayThrough(benchmark::State& state) {
  GameFolder folder;
  std::vector<double> cpu;
  std::vector<double> wall;
  const OpenLog* log = nullptr;
  for (auto _ : state) {
    headless::Install(ScriptedPlayer());
    SetArchiveExtension("dxa");
    SetArchiveKey(GAME_ARCHIVE_KEY);
    auto access = std::make_unique<OpenLog>();
    log = access.get();
    kit::InstallFileAccess(std::move(access));
    Game game;
    game.Initialize();
    PresentFrame();
    const size_t preloadOpens = log->opens().size();
    cpu.assign(1, 0.0);  // frame 0 is the start-up
    wall.assign(1, 0.0);
    double next = WallMicroseconds();
    for (int frame = 1; frame <= kFrames; ++frame) {
      next += kBudgetMicroseconds;
      const double cpuStart = ThreadCpuMicroseconds();
      const double wallStart = WallMicroseconds();
      ClearRenderTarget();
      game.PollInput();
      game.Update();
      game.Draw();
      PresentFrame();
      cpu.push_back(ThreadCpuMicroseconds() - cpuStart);
      wall.push_back(WallMicroseconds() - wallStart);
      std::this_thread::sleep_for(std::chrono::microseconds(
          static_cast<int64_t>(std::max(0.0, next - WallMicroseconds()))));
    }
    game.DeleteAllActors();
    StopKit();
    std::vector<double> frameCpu(cpu.begin() + 1, cpu.end());
    state.counters["median_pct"] = Percentile(frameCpu, 0.5) / kBudgetMicroseconds * 100;
    state.counters["p99_pct"] = Percentile(frameCpu, 0.99) / kBudgetMicroseconds * 100;
    state.counters["max_pct"] = Percentile(frameCpu, 1.0) / kBudgetMicroseconds * 100;
    std::vector<double> frameWall(wall.begin() + 1, wall.end());
    state.counters["max_wall_pct"] = Percentile(frameWall, 1.0) / kBudgetMicroseconds * 100;
    int framesWithOpens = 0;
    double worstLoadingFrameUs = 0;
    int lastFrame = -1;
    for (size_t i = preloadOpens; i < log->opens().size(); ++i) {
      const auto& open = log->opens()[i];
      // PresentedFrames() counts the start-up's present: frame n's opens
      // are noted while n frames have been presented.
      const int frame = open.frame;
      if (frame <= 0 || frame > kFrames) continue;
      if (frame != lastFrame) ++framesWithOpens;
      lastFrame = frame;
      worstLoadingFrameUs = std::max(worstLoadingFrameUs, wall[frame]);
      if (state.iterations() == 0) {
        std::fprintf(stderr, "frame %4d  cpu %8.3f ms  wall %8.3f ms  opens %s\n", frame,
                     cpu[frame] / 1e3, wall[frame] / 1e3, open.path.c_str());
      }
    }
    state.counters["frames_opening_files"] = framesWithOpens;
    state.counters["worst_opening_frame_ms"] = worstLoadingFrameUs / 1e3;
  }
}
BENCHMARK(BM_PlayThrough)->Iterations(1)->Unit(benchmark::kSecond);

// The SDL backend offscreen on a fixed clock, or the headless one, neither
// keeping frames.
void InstallBackend(bool sdlBackend) {
  if (sdlBackend) {
    sdl::Options options;
    options.offscreen = true;
    options.fixedClock = true;
    kit::InstallBackend(sdl::MakeBackend(options));
  } else {
    headless::Options options;
    options.recordFrames = false;
    headless::Install(options);
  }
}

// Start-up to the first present: median of 15 runs, wall time.
void StartUp(benchmark::State& state, bool sdlBackend) {
  GameFolder folder;
  std::vector<double> runs;
  for (auto _ : state) {
    for (int run = 0; run < 15; ++run) {
      const double start = WallMicroseconds();
      InstallBackend(sdlBackend);
      SetArchiveExtension("dxa");
      SetArchiveKey(GAME_ARCHIVE_KEY);
      SetUseArchive(1);
      auto game = std::make_unique<Game>();
      game->Initialize();
      SetRenderTarget(kBackBuffer);
      PresentFrame();
      runs.push_back(WallMicroseconds() - start);
      game->DeleteAllActors();
      game.reset();
      StopKit();
    }
  }
  state.counters["median_ms"] = Percentile(runs, 0.5) / 1e3;
  state.counters["min_ms"] = Percentile(runs, 0.0) / 1e3;
  state.counters["max_ms"] = Percentile(runs, 1.0) / 1e3;
}
void BM_StartUpHeadless(benchmark::State& state) { StartUp(state, false); }
void BM_StartUpSdlOffscreen(benchmark::State& state) { StartUp(state, true); }
BENCHMARK(BM_StartUpHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpSdlOffscreen)->Iterations(1)->Unit(benchmark::kMillisecond);

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * sysconf(_SC_PAGESIZE) / (1 << 20);
}

void BM_SheetReloads(benchmark::State& state) {
  char pattern[] = "/tmp/sheet-bench-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  const fs::path previous = fs::current_path();
  fs::current_path(root);
  kit::Pixels sheet;
  sheet.width = 2560;
  sheet.height = 1920;
  sheet.rgba.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
  for (size_t i = 0; i < sheet.rgba.size(); ++i) sheet.rgba[i] = static_cast<uint8_t>(i * 7 / 5);
  const std::vector<uint8_t> png = kit::EncodePng(sheet);
  std::ofstream("sheet.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  sheet = kit::Pixels{};

  const bool sdlBackend = state.range(2) != 0;
  InstallBackend(sdlBackend);
  StartKit();
  SetScreenMode(1280, 720, 32, 60);
  // Each tile is drawn once, so the device makes its textures too.
  auto draw = [](const int* handles) {
    ClearRenderTarget();
    for (int i = 0; i < 12; ++i) DrawImageRotated(320, 320, 1.0, 0.0, handles[i], 1, 0, 0);
    PresentFrame();
  };
  const double before = ResidentMegabytes();
  int tiles[12];
  LoadImageTiles("sheet.png", 12, 4, 3, 640, 640, tiles);
  draw(tiles);
  const double oneLoad = ResidentMegabytes();
  const bool releaseFirst = state.range(1) != 0;
  for (auto _ : state) {
    for (int reload = 0; reload < state.range(0); ++reload) {
      int fresh[12];
      if (releaseFirst) {
        for (int handle : tiles) ReleaseHandle(handle);
      }
      LoadImageTiles("sheet.png", 12, 4, 3, 640, 640, fresh);
      draw(fresh);
      if (!releaseFirst) {
        for (int handle : tiles) ReleaseHandle(handle);
      }
      std::copy(std::begin(fresh), std::end(fresh), tiles);
    }
  }
  const double after = ResidentMegabytes();
  StopKit();
  fs::current_path(previous);
  fs::remove_all(root);
  state.counters["rss_before_MB"] = before;
  state.counters["rss_one_load_MB"] = oneLoad;
  state.counters["rss_after_1000_MB"] = after;
  state.counters["growth_MB"] = after - oneLoad;
}
// Arguments: reloads; 0 loads the new tiles before releasing the old ones
// (the sheet stays), 1 releases first (every reload decodes again); the
// backend, 0 headless, 1 SDL offscreen.
BENCHMARK(BM_SheetReloads)
    ->Args({1000, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({1000, 0, 1})
    ->Args({1000, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

std::vector<uint8_t> DecodeWithSpng(const std::vector<uint8_t>& file) {
  spng_ctx* context = spng_ctx_new(0);
  spng_set_png_buffer(context, file.data(), file.size());
  size_t size = 0;
  std::vector<uint8_t> out;
  if (spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size) == 0) {
    out.resize(size);
    if (spng_decode_image(context, out.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) out.clear();
  }
  spng_ctx_free(context);
  return out;
}

void BM_PngDecodersSideBySide(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(GAME_DATA_DIR) / "trial")) {
    if (entry.path().extension() != ".png") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  int differing = 0;
  for (const std::vector<uint8_t>& file : files) {
    const auto ours = kit::DecodePng(file.data(), file.size());
    const std::vector<uint8_t> theirs = DecodeWithSpng(file);
    if (!ours || theirs.size() != ours->rgba.size() ||
        !std::equal(theirs.begin(), theirs.end(), ours->rgba.begin())) {
      ++differing;
    }
  }
  const std::vector<bench_support::Way> ways = {
      {"libpng",
       [&] {
         for (const auto& file : files) benchmark::DoNotOptimize(kit::DecodePng(file.data(), file.size()));
       }},
      {"libspng",
       [&] {
         for (const auto& file : files) benchmark::DoNotOptimize(DecodeWithSpng(file));
       }},
  };
  std::vector<double> seconds;
  for (auto _ : state) seconds = bench_support::TimeSideBySide(ways, 9);
  state.counters["libpng_ms"] = seconds[0] * 1e3;
  state.counters["libspng_ms"] = seconds[1] * 1e3;
  state.counters["libspng_vs_libpng"] = seconds[1] / seconds[0];
  state.counters["pictures_differing"] = differing;
  state.SetLabel(std::to_string(files.size()) + " pictures");
}
BENCHMARK(BM_PngDecodersSideBySide)->Iterations(1)->Unit(benchmark::kMillisecond);

struct ScriptFile {
  std::string path;  // relative to the data folder, as the game names it
  std::string bytes;
  bool story;  // a story script (the runner's buffer), else a move-script buffer's
};

std::vector<ScriptFile> BundledScripts() {
  std::vector<ScriptFile> files;
  const fs::path data(GAME_DATA_DIR);
  for (const auto& entry : fs::recursive_directory_iterator(data / "trial" / "script")) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    files.push_back({fs::relative(entry.path(), data).generic_string(), std::move(bytes),
                     entry.path().parent_path().filename() == "script"});
  }
  return files;
}

// The scripts held in memory, as the read-ahead hands them to OpenReadFile.
class HeldScripts final : public kit::FileAccess {
 public:
  explicit HeldScripts(const std::vector<ScriptFile>& files) : files_(files) {}
  std::unique_ptr<kit::FileStream> Open(const std::string& path) override {
    for (const ScriptFile& file : files_) {
      if (file.path != path) continue;
      return kit::MakeMemoryFileStream({file.bytes.begin(), file.bytes.end()});
    }
    return nullptr;
  }

 private:
  const std::vector<ScriptFile>& files_;
};

// The loader as it was, for the "before" figure: a reset of the whole table,
// then one byte at a time through the kit, each read and end test a handle
// look-up, with the per-byte tests it made, into a table cleared again.
void LoadPerByte(const char* path, char (*lines)[kScriptLineSize]) {
  std::memset(lines, 0, sizeof(*lines) * kScriptLines);
  std::memset(lines, 0, sizeof(*lines) * kScriptLines);
  const int file = OpenReadFile(path, 0);
  int count = 0;
  int length = 0;
  size_t offset = 0;
  int firstByte = -1;
  for (;;) {
    const int byte = ReadFileByte(file);
    if (IsFileAtEnd(file) || byte < 0) break;
    if (++offset == 1) firstByte = byte;
    if ((offset == 2 && (firstByte == 0xFF || firstByte == 0xFE)) || byte == 0) break;
    if (byte == '\r') continue;
    if (length == 0 && (byte == ' ' || byte == '\t')) continue;
    if (length >= kScriptLineSize - 1) break;
    if (byte != '\n') {
      if (count >= kScriptLines) break;
      lines[count][length++] = static_cast<char>(byte);
      if (offset == 3 && length == 3 && std::memcmp(lines[count], "\xEF\xBB\xBF", 3) == 0) {
        std::memset(lines[count], 0, 3);
        length = 0;
      }
      continue;
    }
    if (length == 0) continue;
    lines[count][length] = '\0';
    if (std::strcmp(lines[count], "@@ReadEnd") == 0) break;
    ++count;
    length = 0;
  }
  ReleaseHandle(file);
}

// What a plain reader would write: lines split at line feeds with memchr, a
// carriage return before the feed and leading blanks dropped, empty lines
// skipped; the slots the last file used are cleared first.
void SplitPlain(const char* bytes, size_t size, char (*lines)[kScriptLineSize], int& used) {
  for (int i = 0; i < used; ++i) std::memset(lines[i], 0, std::strlen(lines[i]));
  used = 0;
  const char* end = bytes + size;
  while (bytes < end && used < kScriptLines) {
    const char* feed = static_cast<const char*>(std::memchr(bytes, '\n', end - bytes));
    const char* stop = feed ? feed : end;
    const char* text = bytes;
    while (text < stop && (*text == ' ' || *text == '\t')) ++text;
    size_t length = std::min<size_t>(stop - text, kScriptLineSize - 1);
    if (length > 0 && text[length - 1] == '\r') --length;
    if (length > 0) std::memcpy(lines[used++], text, length);
    bytes = feed ? feed + 1 : end;
  }
}

std::string ReadWithStdio(const char* path, std::vector<char>& buffer) {
  FILE* file = std::fopen(path, "rb");
  const size_t size = std::fread(buffer.data(), 1, buffer.size(), file);
  std::fclose(file);
  return std::string(buffer.data(), size);
}

// Microseconds per KiB of script of each way, and the ratios.
void ReportPerKiB(benchmark::State& state, const std::vector<bench_support::Way>& ways,
                  const std::vector<double>& seconds, double kib) {
  for (size_t i = 0; i < ways.size(); ++i) {
    state.counters[ways[i].name + "_us_per_KiB"] = seconds[i] * 1e6 / kib;
  }
  state.counters["before_vs_loader"] = seconds[1] / seconds[0];
  state.counters["loader_vs_plain"] = seconds[0] / seconds[2];
  state.counters["loader_vs_bytes"] = seconds[0] / seconds[3];
}

// Arguments: 0 held in memory (the read-ahead's case, the game thread's own
// load path), 1 read from the page cache.
void BM_ScriptLoaderSideBySide(benchmark::State& state) {
  const std::vector<ScriptFile> files = BundledScripts();
  double kib = 0;
  for (const ScriptFile& file : files) kib += file.bytes.size() / 1024.0;
  const bool fromDisk = state.range(0) != 0;
  headless::Options options;
  options.recordFrames = false;
  headless::Install(options);
  StartKit();
  const fs::path previous = fs::current_path();
  fs::current_path(GAME_DATA_DIR);
  if (fromDisk) {
    kit::InstallFileAccess(nullptr);
  } else {
    kit::InstallFileAccess(std::make_unique<HeldScripts>(files));
  }
  auto story = std::make_unique<ScriptBuffer>();
  auto move = std::make_unique<MiniScript>();
  auto plain = std::make_unique<char[][kScriptLineSize]>(kScriptLines);
  int plainUsed = 0;
  std::vector<char> readBuffer(1 << 20);
  const std::vector<bench_support::Way> ways = {
      {"loader",
       [&] {
         for (const ScriptFile& file : files) {
           if (file.story) {
             story->Load(file.path);
           } else {
             move->Load(file.path.c_str());
           }
         }
       }},
      {"per_byte_before",
       [&] {
         for (const ScriptFile& file : files) LoadPerByte(file.path.c_str(), plain.get());
         plainUsed = kScriptLines;
       }},
      {fromDisk ? "fread_memchr" : "memchr",
       [&] {
         for (const ScriptFile& file : files) {
           const std::string bytes =
               fromDisk ? ReadWithStdio(file.path.c_str(), readBuffer) : file.bytes;
           SplitPlain(bytes.data(), bytes.size(), plain.get(), plainUsed);
         }
       }},
      {fromDisk ? "fread" : "memcpy",
       [&] {
         for (const ScriptFile& file : files) {
           benchmark::DoNotOptimize(fromDisk ? ReadWithStdio(file.path.c_str(), readBuffer)
                                             : file.bytes);
         }
       }},
  };
  std::vector<double> seconds;
  for (auto _ : state) seconds = bench_support::TimeSideBySide(ways, 41);
  ReportPerKiB(state, ways, seconds, kib);
  state.SetLabel(std::to_string(files.size()) + " scripts, " + std::to_string(kib) + " KiB");
  kit::InstallFileAccess(nullptr);
  fs::current_path(previous);
  StopKit();
}
BENCHMARK(BM_ScriptLoaderSideBySide)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
