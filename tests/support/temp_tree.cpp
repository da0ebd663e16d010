/*
 * Gives each test a fresh folder, made by mkdtemp under the system temp directory, and makes it
 * the current directory while the tree lives. On destruction the earlier current directory comes
 * back and the tree is removed. Writing, making folders and reading each call WaitForFileWrites
 * first, so a test sees the writes the game has queued and never changes a file under one of them.
 */
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/kit.h"
#include "platform/png_codec.h"

namespace fs = std::filesystem;

namespace testing_support {

TempTree::TempTree() {
  previousDir_ = fs::current_path().string();
  // mkdtemp fills in the X's in place, so `pattern` then names the folder it made; when it fails,
  // the test is marked failed and construction goes on.
  std::string pattern = (fs::temp_directory_path() / "game-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder";
  }
  root_ = pattern;
  fs::current_path(root_);
}

TempTree::~TempTree() {
  // The game's writes land in this tree, not in the next test's.
  WaitForFileWrites();
  std::error_code ignored;
  // The error_code forms keep a failure here from throwing out of the destructor.
  fs::current_path(previousDir_, ignored);
  fs::remove_all(root_, ignored);
}

void TempTree::Write(const std::string& path, const std::string& bytes) const {
  WaitForFileWrites();
  fs::path full = fs::path(root_) / path;
  fs::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out << bytes;
}

void TempTree::WritePng(const std::string& path, int width, int height, uint32_t rgba) const {
  kit::Pixels pixels;
  pixels.width = width;
  pixels.height = height;
  // The cast comes before the multiply, so the byte count is worked out in size_t rather than int.
  pixels.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.rgba.size(); i += 4) {
    // The top byte of `rgba` is red and the lowest is alpha: the default 0xff8040ff gives the
    // bytes ff, 80, 40, ff in every pixel.
    pixels.rgba[i] = static_cast<uint8_t>(rgba >> 24);
    pixels.rgba[i + 1] = static_cast<uint8_t>(rgba >> 16);
    pixels.rgba[i + 2] = static_cast<uint8_t>(rgba >> 8);
    pixels.rgba[i + 3] = static_cast<uint8_t>(rgba);
  }
  std::vector<uint8_t> png = kit::EncodePng(pixels);
  Write(path, std::string(png.begin(), png.end()));
}

void TempTree::MakeDir(const std::string& path) const {
  WaitForFileWrites();
  fs::create_directories(fs::path(root_) / path);
}

void TempTree::BlockWrites(const std::string& path) const {
  // Each name becomes a non-empty folder holding a file named "kept".
  for (const char* suffix : {".tmp", ".tmp2"}) Write(path + suffix + "/kept", "not the game's");
}

void TempTree::CopyFromData(const std::string& path) const {
  fs::path target = fs::path(root_) / path;
  fs::create_directories(target.parent_path());
  // Overwrites any file already at the target.
  fs::copy_file(fs::path(GAME_SOURCE_DIR) / "data" / path, target,
                fs::copy_options::overwrite_existing);
}

std::string TempTree::Read(const std::string& path) const {
  WaitForFileWrites();
  std::ifstream in(fs::path(root_) / path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace testing_support
