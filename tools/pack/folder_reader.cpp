/*
 * Loads a disk folder and everything under it into a PackFolder, depth-first. Every regular file
 * is read whole, its coding is chosen by its path inside the folder, and times are turned into 100
 * ns steps since 1601. Entries keep the order the directory iterator gives; the archive writer
 * sorts them later. The first failure stops the walk and sets `error`.
 */
#include "tools/pack/folder_reader.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr uint64_t kEpochGap = 11644473600ull;

uint64_t WrittenTime(const fs::path& path) {
  struct stat info {};
  // Returns 0 when stat fails or the time is before 1970. At tv_sec 0 the result is 11644473600 ×
  // 10,000,000.
  if (stat(path.c_str(), &info) != 0 || info.st_mtim.tv_sec < 0) return 0;
  return (static_cast<uint64_t>(info.st_mtim.tv_sec) + kEpochGap) * 10000000ull +
         static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
}

bool ReadBytes(const fs::path& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // The stream opens at its end, so tellg gives the file's size.
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  bytes->resize(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes->data()), size);
  // A short read counts as a failure.
  return in.gcount() == size;
}

bool Fill(const fs::path& disk, const std::string& inner, const CodingChooser& choose,
          PackFolder* folder, std::string* error) {
  std::error_code failure;
  folder->written = WrittenTime(disk);
  // An iteration error ends the loop and is reported after it; an error from is_directory or
  // is_regular_file also ends it.
  for (fs::directory_iterator it(disk, failure), end; !failure && it != end;
       it.increment(failure)) {
    const std::string name = it->path().filename().string();
    // The inner path joins the parent folders with "/", for example "a/b.png".
    const std::string path = inner + name;
    if (it->is_directory(failure)) {
      PackFolder sub;
      sub.name = name;
      if (!Fill(it->path(), path + "/", choose, &sub, error)) return false;
      folder->folders.push_back(std::move(sub));
    } else if (it->is_regular_file(failure)) {
      PackFile file;
      file.name = name;
      if (!ReadBytes(it->path(), &file.data)) {
        *error = path + ": cannot be read";
        return false;
      }
      file.coding = choose(path);
      file.written = WrittenTime(it->path());
      folder->files.push_back(std::move(file));
    }
  }
  if (failure) {
    *error = disk.string() + ": " + failure.message();
    return false;
  }
  return true;
}

}  // namespace

std::optional<PackFolder> ReadFolder(const std::string& folder, const CodingChooser& choose,
                                     std::string* error) {
  PackFolder root;
  if (!fs::is_directory(folder)) {
    *error = folder + ": no such folder";
    return std::nullopt;
  }
  if (!Fill(folder, "", choose, &root, error)) return std::nullopt;
  return root;
}
