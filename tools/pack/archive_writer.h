// Builds an archive image from a folder tree held in memory: names in code
// page 932, each file stored or coded as chosen, keyed or not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class EntryCoding { Stored, Lz, Huffman, LzHuffman };

struct PackFile {
  std::string name;  // UTF-8
  std::vector<uint8_t> data;
  EntryCoding coding = EntryCoding::Stored;
  uint64_t written = 0;  // FILETIME: 100 ns steps since 1601
};

struct PackFolder {
  std::string name;  // UTF-8; the root's is empty
  uint64_t written = 0;
  std::vector<PackFolder> folders;
  std::vector<PackFile> files;
};

struct PackOptions {
  // Keyed with this text (cut to 63 bytes) when set; not keyed otherwise.
  std::optional<std::string> keyText;
  // 255: Huffman-coded files are coded whole; otherwise only their first
  // and last K KiB are.
  uint8_t huffmanKilobytes = 255;
  // Off: the header block is stored as it is rather than LZ- and
  // Huffman-coded.
  bool codeHeaderBlock = true;
};

struct PackResult {
  std::vector<uint8_t> archive;  // empty when `error` is set
  std::string error;
  // Names that differ only in letter case: inside an archive only the
  // first of them can be found.
  std::vector<std::string> warnings;
};

PackResult WriteArchive(const PackFolder& root, const PackOptions& options);
