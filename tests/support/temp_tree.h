// A throw-away game folder for one test: files are written under a fresh
// temporary directory, which is the current directory while the tree lives.
// Like the game's own reads, each look at the tree (and each change a test
// makes to it) comes after the writes the game has handed to the kit.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"

namespace testing_support {

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // Writes a file (creating its folders) relative to the tree's root.
  void Write(const std::string& path, const std::string& bytes) const;
  // Writes a PNG of the given size filled with one colour.
  void WritePng(const std::string& path, int width, int height, uint32_t rgba = 0xff8040ffu) const;
  void MakeDir(const std::string& path) const;
  // Puts folders that are not the game's to remove at both names a save of
  // `path` puts its temporary file at: no write of that file can be made,
  // whoever runs the test (permission bits would not stop root).
  void BlockWrites(const std::string& path) const;
  // Copies a file of the bundled data tree (data/<path>) to the same path.
  void CopyFromData(const std::string& path) const;
  std::string Read(const std::string& path) const;
  const std::string& root() const { return root_; }

 private:
  std::string root_;
  std::string previousDir_;
};

}  // namespace testing_support
