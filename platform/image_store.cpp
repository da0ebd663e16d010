/*
 * Keeps one uploaded sheet per load key. Acquire reuses the token stored for the key, or else
 * takes the picture from the loader, uploads it and records it, then adds the users. Release
 * subtracts users and, at zero or below, forgets the sheet and tells the device when one is given.
 */
#include "platform/image_store.h"

#include "platform/path_text.h"

namespace kit {

std::optional<Image> ImageStore::Acquire(const std::string& path, int users, Backend& device,
                                         FileLoader& loader) {
  const std::string key = LoadKey(path);
  int token = 0;
  if (auto known = byKey_.find(key); known != byKey_.end()) {
    token = known->second;
  } else {
    std::shared_ptr<const Pixels> pixels = loader.Take(LoadKind::Picture, key, path).picture;
    // A failed load or upload records nothing, so a later Acquire of the same path tries again.
    if (!pixels) return std::nullopt;
    token = device.UploadSheet(pixels);
    if (token < 0) return std::nullopt;
    sheets_[token] = Sheet{key, std::move(pixels), 0};
    byKey_[key] = token;
  }
  Sheet& sheet = sheets_[token];
  sheet.users += users;
  Image image;
  image.sheet = sheet.pixels;
  image.sheetToken = token;
  image.width = sheet.pixels->width;
  image.height = sheet.pixels->height;
  return image;
}

void ImageStore::Release(int sheetToken, int users, Backend* device) {
  auto found = sheets_.find(sheetToken);
  if (found == sheets_.end()) return;
  found->second.users -= users;
  if (found->second.users > 0) return;
  byKey_.erase(found->second.key);
  // An unknown token is ignored, and the count is checked only after subtracting.
  sheets_.erase(found);
  if (device != nullptr) device->ReleaseSheet(sheetToken);
}

void ImageStore::Clear() {
  sheets_.clear();
  byKey_.clear();
}

}  // namespace kit
