// Archives for the tests, built with the packer from a list of files.
#pragma once

#include <string>
#include <vector>

#include "archive/archive_stream.h"
#include "tools/pack/archive_writer.h"

namespace archive_testing {

struct FixtureFile {
  std::string path;  // "a/b.txt"
  std::string bytes;
  EntryCoding coding = EntryCoding::Stored;
};

// The folder tree the files' paths describe.
PackFolder MakeTree(const std::vector<FixtureFile>& files);

// The archive's bytes; fails the test when the packer refuses.
std::vector<uint8_t> Pack(const std::vector<FixtureFile>& files, const PackOptions& options = {});
std::string PackToString(const std::vector<FixtureFile>& files, const PackOptions& options = {});

// Reads the rest of the stream `chunk` bytes at a time.
std::string ReadAll(kit::ArchiveStream& stream, size_t chunk = 4096);

// Bytes that every coding can shrink, but not trivially: runs, repeats and
// a spread of byte values, from a fixed seed.
std::string SampleBytes(size_t size, unsigned seed = 1);

}  // namespace archive_testing
