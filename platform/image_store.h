// Decoded pictures shared by file: every image handle made from one file is
// a view of one decoded sheet, decoded and handed to the device once. Each
// handle counts as a user of its sheet; when the last is released the sheet
// leaves the kit and the device.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/file_loader.h"

namespace kit {

class ImageStore {
 public:
  // The whole sheet of `path` with `users` more users, decoded (or taken from
  // the loader) and uploaded on first use. Nullopt when the file cannot be
  // loaded or the device refuses the sheet.
  std::optional<Image> Acquire(const std::string& path, int users, Backend& device,
                               FileLoader& loader);
  // `users` users of the sheet fewer.
  void Release(int sheetToken, int users, Backend* device);
  // Whether the sheet of `key` is in the store.
  bool Holds(const std::string& key) const { return byKey_.count(key) != 0; }
  // Forgets every sheet without telling the device (the device is gone or
  // starts over).
  void Clear();

  int sheetCount() const { return static_cast<int>(sheets_.size()); }

 private:
  struct Sheet {
    std::string key;
    std::shared_ptr<const Pixels> pixels;
    int users = 0;
  };
  std::map<int, Sheet> sheets_;       // by the device's token
  std::map<std::string, int> byKey_;  // token of each file's sheet
};

}  // namespace kit
