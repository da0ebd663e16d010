// Writes the seed corpora of the archive fuzz targets with the packer:
//   make_archive_seeds <corpus folder>   (tests/fuzz/corpus)
// Archives hold the files the archive targets read; LZ and Huffman streams
// code a few small texts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive_key.h"
#include "tools/pack/archive_writer.h"
#include "tools/pack/huffman_encoder.h"
#include "tools/pack/lz_encoder.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Repeats a numbered line until the text reaches size, then cuts it to exactly size; the number is
// the length so far modulo 97, so lines vary while much repeats. Size 0 gives an empty text.
std::string Text(size_t size) {
  std::string text;
  while (text.size() < size) text += "@@msg:lantern mist " + std::to_string(text.size() % 97) + "\n";
  text.resize(size);
  return text;
}

void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Holds the files of kSeedArchivePaths: a.txt at the root in the seed's coding, d/b.txt by LZ,
// d/h.txt by Huffman and d/e/c.txt stored; the last path in that list is a second spelling of
// d/e/c.txt.
PackFolder Tree(EntryCoding coding) {
  PackFolder e{"e", 0, {}, {{"c.txt", Bytes("stored bytes"), EntryCoding::Stored, 0}}};
  PackFolder d{"d", 0, {e}, {{"b.txt", Bytes(Text(300)), EntryCoding::Lz, 0},
                             {"h.txt", Bytes(Text(3000)), EntryCoding::Huffman, 0}}};
  return PackFolder{"", 0, {d}, {{"a.txt", Bytes(Text(500)), coding, 0}}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_archive_seeds <corpus folder>\n");
    return 2;
  }
  const fs::path corpus = argv[1];
  struct Seed {
    const char* name;
    bool keyed;
    bool codedHeader;
    uint8_t kilobytes;
    EntryCoding coding;
  };
  // Four seeds vary the key, the coding of the header block and the Huffman kilobytes; a.txt takes
  // the seed's own coding.
  for (const Seed& seed : {Seed{"plain", false, true, 255, EntryCoding::LzHuffman},
                           Seed{"keyed", true, true, 255, EntryCoding::LzHuffman},
                           Seed{"plain_header", false, false, 255, EntryCoding::Lz},
                           Seed{"keyed_part", true, true, 1, EntryCoding::Huffman}}) {
    PackOptions options;
    // Keyed seeds use the default key text, the key the targets open with.
    if (seed.keyed) options.keyText = std::string(kit::kDefaultArchiveKeyText);
    options.codeHeaderBlock = seed.codedHeader;
    options.huffmanKilobytes = seed.kilobytes;
    const PackResult result = WriteArchive(Tree(seed.coding), options);
    // A failed pack stops the tool with status 1 before this seed is written.
    if (!result.error.empty()) {
      std::fprintf(stderr, "%s\n", result.error.c_str());
      return 1;
    }
    // The same archive seeds both archive targets.
    for (const char* target : {"archive_open", "archive_memory"}) {
      Write(corpus / target / (std::string(seed.name) + ".dxa"), result.archive);
    }
  }
  // Sizes from empty up to several lines, written by both encoders.
  for (const size_t size : {0, 1, 40, 700}) {
    const std::string text = Text(size);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    Write(corpus / "lz_decode" / ("text" + std::to_string(size)), *EncodeArchiveLz(bytes, size));
    Write(corpus / "huffman_decode" / ("text" + std::to_string(size)),
          EncodeArchiveHuffman(bytes, size));
  }
  return 0;
}
