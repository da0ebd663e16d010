// A data tree held in memory, so fuzz targets read their inputs without
// touching the disk.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/file_access.h"

namespace fuzzing {

class MemoryFiles : public kit::FileAccess {
 public:
  void Put(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }
  std::unique_ptr<kit::FileStream> Open(const std::string& path) override;

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace fuzzing
