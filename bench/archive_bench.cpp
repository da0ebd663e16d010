// The archive layer's costs, side by side with their peers in one run: the
// LZ and Huffman decoders next to LZ4, zlib's raw inflate and libdeflate on
// the same bytes (with memcpy as the limit), and reading every file of the
// sample tree through the game's access, loose and from archives, next to
// plain reads.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <libdeflate.h>
#include <lz4.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_file_access.h"
#include "archive/archive_huffman.h"
#include "archive/archive_lz.h"
#include "bench/side_by_side.h"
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

// Each coder against its peer on the same bytes, with memcpy of the output
// as the limit: our LZ against LZ4 (the same kind of coder), our Huffman
// coding against a raw inflate with one reused stream and against
// libdeflate, and against inflate of a stream of Huffman codes only. Speeds count decoded bytes; "ratio" is coded size / input size.
void BM_DecodersSideBySide(benchmark::State& state) {
  const Bytes input = Input(static_cast<int>(state.range(0)));
  Bytes out(input.size());

  const Bytes lz = *EncodeArchiveLz(input.data(), input.size());
  const Bytes huffman = EncodeArchiveHuffman(input.data(), input.size());
  Bytes lz4(static_cast<size_t>(LZ4_compressBound(static_cast<int>(input.size()))));
  lz4.resize(static_cast<size_t>(LZ4_compress_default(reinterpret_cast<const char*>(input.data()),
                                                      reinterpret_cast<char*>(lz4.data()),
                                                      static_cast<int>(input.size()),
                                                      static_cast<int>(lz4.size()))));
  // Raw deflate (no header, no checksum) at zlib's default level, and with
  // Huffman codes only (no matches: the same kind of coding as ours).
  auto rawDeflate = [&](int strategy) {
    Bytes coded(compressBound(input.size()));
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, strategy);
    stream.next_in = const_cast<uint8_t*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = coded.data();
    stream.avail_out = static_cast<uInt>(coded.size());
    deflate(&stream, Z_FINISH);
    coded.resize(stream.total_out);
    deflateEnd(&stream);
    return coded;
  };
  const Bytes deflated = rawDeflate(Z_DEFAULT_STRATEGY);
  const Bytes huffmanOnly = rawDeflate(Z_HUFFMAN_ONLY);
  z_stream inflater{};
  inflateInit2(&inflater, -15);
  libdeflate_decompressor* libdeflate = libdeflate_alloc_decompressor();

  auto check = [&](const char* name) {
    if (out != input) state.SkipWithError((std::string(name) + " round trip differs").c_str());
    std::fill(out.begin(), out.end(), 0);
  };
  const std::vector<bench_support::Way> ways = {
      {"memcpy", [&] { std::memcpy(out.data(), input.data(), input.size()); }},
      {"lz", [&] { kit::DecodeArchiveLz(lz.data(), lz.size(), out.data(), out.size()); }},
      {"lz4",
       [&] {
         LZ4_decompress_safe(reinterpret_cast<const char*>(lz4.data()),
                             reinterpret_cast<char*>(out.data()), static_cast<int>(lz4.size()),
                             static_cast<int>(out.size()));
       }},
      {"huffman",
       [&] { kit::DecodeArchiveHuffman(huffman.data(), huffman.size(), out.data(), out.size()); }},
      {"inflate",
       [&] {
         inflateReset(&inflater);
         inflater.next_in = const_cast<uint8_t*>(deflated.data());
         inflater.avail_in = static_cast<uInt>(deflated.size());
         inflater.next_out = out.data();
         inflater.avail_out = static_cast<uInt>(out.size());
         inflate(&inflater, Z_FINISH);
       }},
      {"libdeflate",
       [&] {
         libdeflate_deflate_decompress(libdeflate, deflated.data(), deflated.size(), out.data(),
                                       out.size(), nullptr);
       }},
      {"inflate_huffman_only",
       [&] {
         inflateReset(&inflater);
         inflater.next_in = const_cast<uint8_t*>(huffmanOnly.data());
         inflater.avail_in = static_cast<uInt>(huffmanOnly.size());
         inflater.next_out = out.data();
         inflater.avail_out = static_cast<uInt>(out.size());
         inflate(&inflater, Z_FINISH);
       }},
  };
  for (const bench_support::Way& way : ways) {
    way.run();
    check(way.name.c_str());
  }
  std::vector<double> seconds;
  for (auto _ : state) seconds = bench_support::TimeSideBySide(ways, 15);
  inflateEnd(&inflater);
  libdeflate_free_decompressor(libdeflate);

  auto speed = [&](size_t i) { return input.size() / seconds[i] / 1e6; };
  for (size_t i = 0; i < ways.size(); ++i) state.counters[ways[i].name + "_MBps"] = speed(i);
  state.counters["lz_ratio"] = static_cast<double>(lz.size()) / input.size();
  state.counters["lz4_ratio"] = static_cast<double>(lz4.size()) / input.size();
  state.counters["huffman_ratio"] = static_cast<double>(huffman.size()) / input.size();
  state.counters["deflate_ratio"] = static_cast<double>(deflated.size()) / input.size();
  state.counters["lz_vs_lz4"] = speed(1) / speed(2);
  state.counters["huffman_vs_inflate"] = speed(3) / speed(4);
  state.counters["huffman_vs_libdeflate"] = speed(3) / speed(5);
  state.counters["huffman_vs_inflate_huffman_only"] = speed(3) / speed(6);
  state.counters["huffman_only_ratio"] = static_cast<double>(huffmanOnly.size()) / input.size();
  state.SetLabel((state.range(0) == 0 ? "tree files, " : "decoded pixels, ") +
                 std::to_string(input.size()) + " bytes");
}
BENCHMARK(BM_DecodersSideBySide)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A game folder holding the sample tree either loose (trial/) or packed
// into trial.dxa alone, with the game's key; the coding of each file as
// `coding` says.
class TreeFolder {
 public:
  explicit TreeFolder(std::optional<std::function<EntryCoding(const std::string&)>> coding) {
    char pattern[] = "/tmp/archive-bench-XXXXXX";
    root_ = mkdtemp(pattern);
    if (!coding) {
      fs::copy(kTrial, root_ / "trial", fs::copy_options::recursive);
      return;
    }
    std::string error;
    const PackResult packed =
        WriteArchive(*ReadFolder(kTrial.string(), *coding, &error),
                     PackOptions{GAME_ARCHIVE_KEY, 255, true});
    std::ofstream(root_ / "trial.dxa", std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.archive.data()),
               static_cast<std::streamsize>(packed.archive.size()));
  }
  ~TreeFolder() { fs::remove_all(root_); }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// Every file of the tree read whole through `access`, from the game folder
// `root`.
int64_t ReadTree(const fs::path& root, kit::FileAccess& access,
                 const std::vector<std::string>& paths) {
  fs::current_path(root);
  int64_t total = 0;
  for (const std::string& path : paths) {
    const std::unique_ptr<kit::FileStream> stream = access.Open(path);
    if (!stream) continue;
    Bytes bytes(static_cast<size_t>(stream->Size()));
    if (kit::ReadFully(*stream, bytes.data(), bytes.size())) total += stream->Size();
  }
  return total;
}

// The same files read with plain C stdio calls: the floor.
int64_t ReadTreePlain(const fs::path& root, const std::vector<std::string>& paths) {
  fs::current_path(root);
  int64_t total = 0;
  for (const std::string& path : paths) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) continue;
    std::fseek(file, 0, SEEK_END);
    Bytes bytes(static_cast<size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    total += static_cast<int64_t>(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
  }
  return total;
}

// The whole sample tree read six ways, side by side: plain stdio reads; the
// loose files through the game's own (archive-aware) access; and through the
// same access from archives, every file stored, LZ, LZ+Huffman, and packed
// as the README packs it (pictures and sounds stored, the rest LZ). Ratios
// are times against the loose read through the game's access, which is
// itself against plain reads.
void BM_TreeReadsSideBySide(benchmark::State& state) {
  const std::string previous = fs::current_path().string();
  SetArchiveExtension("dxa");
  SetArchiveKey(GAME_ARCHIVE_KEY);
  const std::vector<std::string> paths = TreeFiles();
  auto every = [](EntryCoding coding) {
    return std::function<EntryCoding(const std::string&)>(
        [coding](const std::string&) { return coding; });
  };
  const std::function<EntryCoding(const std::string&)> readme = [](const std::string& path) {
    const std::string extension = fs::path(path).extension().string();
    return extension == ".png" || extension == ".ogg" ? EntryCoding::Stored : EntryCoding::Lz;
  };
  const TreeFolder loose(std::nullopt);
  const TreeFolder stored(every(EntryCoding::Stored));
  const TreeFolder lz(every(EntryCoding::Lz));
  const TreeFolder lzHuffman(every(EntryCoding::LzHuffman));
  const TreeFolder packedAsReadme(readme);
  // One access per folder, kept, as the game keeps its own for the run.
  std::vector<std::unique_ptr<kit::ArchiveFileAccess>> accesses;
  for (int i = 0; i < 5; ++i) accesses.push_back(std::make_unique<kit::ArchiveFileAccess>());
  int64_t expected = 0;
  int64_t wrong = 0;
  auto read = [&](const TreeFolder& folder, kit::FileAccess& access) {
    return [&] { wrong += ReadTree(folder.root(), access, paths) != expected; };
  };
  const std::vector<bench_support::Way> ways = {
      {"plain", [&] { expected = ReadTreePlain(loose.root(), paths); }},
      {"loose", read(loose, *accesses[0])},
      {"stored", read(stored, *accesses[1])},
      {"lz", read(lz, *accesses[2])},
      {"lz_huffman", read(lzHuffman, *accesses[3])},
      {"readme", read(packedAsReadme, *accesses[4])},
  };
  std::vector<double> seconds;
  for (auto _ : state) seconds = bench_support::TimeSideBySide(ways, 31);
  fs::current_path(previous);
  if (wrong != 0) state.SkipWithError("a read gave another size than the plain read");
  for (size_t i = 0; i < ways.size(); ++i) state.counters[ways[i].name + "_ms"] = seconds[i] * 1e3;
  state.counters["loose_vs_plain"] = seconds[1] / seconds[0];
  for (size_t i = 2; i < ways.size(); ++i) {
    state.counters[ways[i].name + "_vs_loose"] = seconds[i] / seconds[1];
  }
  state.SetLabel(std::to_string(paths.size()) + " files, " + std::to_string(expected) + " bytes");
}
BENCHMARK(BM_TreeReadsSideBySide)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
