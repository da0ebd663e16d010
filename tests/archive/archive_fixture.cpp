/*
 * Builds archive bytes and sample data for the archive tests. MakeTree turns each fixture file's
 * slash-separated path into nested PackFolders and puts the file's bytes and coding in the last
 * one. Pack passes that tree to WriteArchive and fails the test on any reported error, and
 * PackToString returns the same bytes as a string for writing into a temp tree. ReadAll drains a
 * stream chunk by chunk, and SampleBytes makes seeded data mixing runs, copies of earlier bytes
 * and single letters.
 */
#include "tests/archive/archive_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace archive_testing {
namespace {

// FolderFor walks the path one name at a time, reusing a subfolder of that name or appending a new
// one. For "a/b" it finds or adds a under root, then b under a. An empty path returns root itself.
PackFolder* FolderFor(PackFolder* root, const std::string& folderPath) {
  PackFolder* folder = root;
  size_t start = 0;
  while (start < folderPath.size()) {
    const size_t end = folderPath.find('/', start);
    const std::string name = folderPath.substr(start, end - start);
    start = end == std::string::npos ? folderPath.size() : end + 1;
    PackFolder* next = nullptr;
    for (PackFolder& sub : folder->folders) {
      if (sub.name == name) next = &sub;
    }
    if (next == nullptr) {
      folder->folders.push_back(PackFolder{name, 0, {}, {}});
      next = &folder->folders.back();
    }
    folder = next;
  }
  return folder;
}

}  // namespace

PackFolder MakeTree(const std::vector<FixtureFile>& files) {
  PackFolder root;
  for (const FixtureFile& file : files) {
    const size_t slash = file.path.rfind('/');
    // A path with no slash puts the file directly in the root folder.
    PackFolder* folder =
        FolderFor(&root, slash == std::string::npos ? "" : file.path.substr(0, slash));
    PackFile packed;
    packed.name = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
    packed.data.assign(file.bytes.begin(), file.bytes.end());
    packed.coding = file.coding;
    folder->files.push_back(std::move(packed));
  }
  return root;
}

std::vector<uint8_t> Pack(const std::vector<FixtureFile>& files, const PackOptions& options) {
  PackResult result = WriteArchive(MakeTree(files), options);
  EXPECT_EQ(result.error, "");
  return std::move(result.archive);
}

std::string PackToString(const std::vector<FixtureFile>& files, const PackOptions& options) {
  const std::vector<uint8_t> bytes = Pack(files, options);
  return std::string(bytes.begin(), bytes.end());
}

std::string ReadAll(kit::ArchiveStream& stream, size_t chunk) {
  std::string all;
  std::string buffer(chunk, '\0');
  for (;;) {
    const size_t got = stream.Read(buffer.data(), chunk);
    // A zero-byte read is taken as the stream's end.
    if (got == 0) return all;
    all.append(buffer, 0, got);
  }
}

std::string SampleBytes(size_t size, unsigned seed) {
  // The same seed always gives the same bytes.
  std::mt19937 random(seed);
  std::string bytes;
  while (bytes.size() < size) {
    switch (random() % 4) {
      case 0: bytes.append(random() % 40 + 1, static_cast<char>(random() % 256)); break;
      case 1: {
        // A copy needs earlier bytes, so this case adds nothing while the string is empty.
        if (bytes.empty()) break;
        const size_t from = random() % bytes.size();
        bytes += bytes.substr(from, random() % 300);
        break;
      }
      default: bytes += static_cast<char>("etaoin shrdlu"[random() % 13]); break;
    }
  }
  // A run or copy may overshoot, so the string is trimmed to exactly size.
  bytes.resize(size);
  return bytes;
}

}  // namespace archive_testing
