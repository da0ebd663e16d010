// The archive layer's costs: the LZ and Huffman decoders next to zlib's
// inflate on the same bytes (bytes_per_second counts decoded output), and
// reading every file of the sample tree through its archive next to reading
// the loose files.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_file_access.h"
#include "archive/archive_huffman.h"
#include "archive/archive_lz.h"
#include "platform/file_access.h"
#include "platform/kit.h"
#include "platform/png_codec.h"
#include "tools/pack/archive_writer.h"
#include "tools/pack/folder_reader.h"
#include "tools/pack/huffman_encoder.h"
#include "tools/pack/lz_encoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const fs::path kTrial = fs::path(GAME_DATA_DIR) / "trial";

// The sample tree's files, relative to the data folder, in a fixed order.
std::vector<std::string> TreeFiles() {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(kTrial)) {
    if (entry.is_regular_file()) paths.push_back(fs::relative(entry.path(), GAME_DATA_DIR).string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

Bytes ReadDisk(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two inputs: every file of the tree end to end (mostly PNG and Ogg, which
// hardly compress), and the tree's pictures decoded to RGBA (which do), the
// first 4 MiB of them.
Bytes Input(int which) {
  Bytes bytes;
  for (const std::string& path : TreeFiles()) {
    const Bytes file = ReadDisk(fs::path(GAME_DATA_DIR) / path);
    if (which == 0) {
      bytes.insert(bytes.end(), file.begin(), file.end());
    } else if (fs::path(path).extension() == ".png" && bytes.size() < (4u << 20)) {
      const std::optional<kit::Pixels> pixels = kit::DecodePng(file.data(), file.size());
      if (pixels) bytes.insert(bytes.end(), pixels->rgba.begin(), pixels->rgba.end());
    }
  }
  if (which == 1) bytes.resize(std::min<size_t>(bytes.size(), 4u << 20));
  return bytes;
}

void Label(benchmark::State& state, const Bytes& input, size_t coded) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.SetLabel((state.range(0) == 0 ? "tree files " : "pixels ") + std::to_string(input.size()) +
                 " -> " + std::to_string(coded) + " bytes");
}

void BM_LzDecode(benchmark::State& state) {
  const Bytes input = Input(static_cast<int>(state.range(0)));
  const Bytes coded = *EncodeArchiveLz(input.data(), input.size());
  Bytes out(input.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(kit::DecodeArchiveLz(coded.data(), coded.size(), out.data(), out.size()));
  }
  if (out != input) state.SkipWithError("LZ round trip differs");
  Label(state, input, coded.size());
}
BENCHMARK(BM_LzDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HuffmanDecode(benchmark::State& state) {
  const Bytes input = Input(static_cast<int>(state.range(0)));
  const Bytes coded = EncodeArchiveHuffman(input.data(), input.size());
  Bytes out(input.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        kit::DecodeArchiveHuffman(coded.data(), coded.size(), out.data(), out.size()));
  }
  if (out != input) state.SkipWithError("Huffman round trip differs");
  Label(state, input, coded.size());
}
BENCHMARK(BM_HuffmanDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
  const Bytes input = Input(static_cast<int>(state.range(0)));
  uLongf codedSize = compressBound(input.size());
  Bytes coded(codedSize);
  compress2(coded.data(), &codedSize, input.data(), input.size(), Z_DEFAULT_COMPRESSION);
  coded.resize(codedSize);
  Bytes out(input.size());
  for (auto _ : state) {
    uLongf outSize = out.size();
    benchmark::DoNotOptimize(uncompress(out.data(), &outSize, coded.data(), coded.size()));
  }
  if (out != input) state.SkipWithError("inflate round trip differs");
  Label(state, input, coded.size());
}
BENCHMARK(BM_ZlibInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A game folder with the sample tree twice: loose under trial/ and packed
// into trial.dxa with the game's key, each file coded as the argument says.
class TreeFolder {
 public:
  explicit TreeFolder(EntryCoding coding) {
    char pattern[] = "/tmp/archive-bench-XXXXXX";
    root_ = mkdtemp(pattern);
    fs::copy(kTrial, root_ / "trial", fs::copy_options::recursive);
    std::string error;
    const PackResult packed = WriteArchive(
        *ReadFolder(kTrial.string(), [&](const std::string&) { return coding; }, &error),
        PackOptions{GAME_ARCHIVE_KEY, 255, true});
    std::ofstream(root_ / "trial.dxa", std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.archive.data()),
               static_cast<std::streamsize>(packed.archive.size()));
    previous_ = fs::current_path();
    fs::current_path(root_);
    SetArchiveExtension("dxa");
    SetArchiveKey(GAME_ARCHIVE_KEY);
  }
  ~TreeFolder() {
    kit::InstallFileAccess(nullptr);
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

 private:
  fs::path root_;
  fs::path previous_;
};

int64_t ReadTree(const std::vector<std::string>& paths) {
  int64_t total = 0;
  for (const std::string& path : paths) {
    const auto bytes = kit::ReadWholeFile(path);
    total += bytes ? static_cast<int64_t>(bytes->size()) : 0;
  }
  return total;
}

enum TreeRead { kLoose, kArchive, kArchiveFirstOpen };

// Argument 0: how the tree is read; argument 1: the archive's coding.
void BM_ReadSampleTree(benchmark::State& state) {
  const auto coding = static_cast<EntryCoding>(state.range(1));
  TreeFolder folder(coding);
  const std::vector<std::string> paths = TreeFiles();
  const auto read = static_cast<TreeRead>(state.range(0));
  if (read == kLoose) {
    kit::InstallFileAccess(kit::MakePlainFileAccess());
  } else {
    kit::InstallFileAccess(std::make_unique<kit::ArchiveFileAccess>());
  }
  int64_t total = 0;
  for (auto _ : state) {
    // A fresh access opens and decodes the archive's header block again.
    if (read == kArchiveFirstOpen) kit::InstallFileAccess(std::make_unique<kit::ArchiveFileAccess>());
    total = ReadTree(paths);
  }
  state.SetBytesProcessed(state.iterations() * total);
  const char* codings[] = {"stored", "lz", "huffman", "lz+huffman"};
  const char* reads[] = {"loose files", "archive", "archive, first open"};
  state.SetLabel(std::string(reads[read]) +
                 (read == kLoose ? "" : std::string(", ") + codings[state.range(1)]) + ", " +
                 std::to_string(paths.size()) + " files");
}
BENCHMARK(BM_ReadSampleTree)
    ->Args({kLoose, 0})
    ->Args({kArchive, static_cast<int>(EntryCoding::Stored)})
    ->Args({kArchive, static_cast<int>(EntryCoding::Lz)})
    ->Args({kArchive, static_cast<int>(EntryCoding::LzHuffman)})
    ->Args({kArchiveFirstOpen, static_cast<int>(EntryCoding::Lz)})
    ->Unit(benchmark::kMillisecond);

}  // namespace
