/*
 * Turns sheets of RGBA pixels into SDL textures, one per image rectangle, and keeps them until the
 * sheet or the renderer goes away. A sheet gets a token that is its slot in `sheets_` plus one.
 * Each texture is cached under its token and rectangle, so repeated draws reuse it. Remove
 * destroys one sheet's textures, and DropTextures destroys them all but keeps the sheets, so the
 * next TextureFor builds them again.
 */
#include "platform/sdl/texture_store.h"

#include <climits>
#include <vector>

namespace sdl {

SDL_Texture* StaticTexture(SDL_Renderer* renderer, Uint32 format, const void* pixels, int width,
                           int height, int pitch) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, height);
  // When the upload fails, the new texture is destroyed, so a caller never gets a texture with
  // undefined contents.
  if (texture && SDL_UpdateTexture(texture, nullptr, pixels, pitch) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

SDL_Texture* TextureFromRgba(SDL_Renderer* renderer, const uint8_t* rgba, int width, int height,
                             int pitch) {
  // The converted copy is packed at width * 4 bytes a row, while the source keeps the sheet's
  // wider pitch. This lets a tile be read straight out of its sheet without copying it first.
  std::vector<uint8_t> converted(static_cast<size_t>(width) * height * 4);
  if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, pitch, kTextureFormat,
                        converted.data(), width * 4) != 0) {
    return nullptr;
  }
  return StaticTexture(renderer, kTextureFormat, converted.data(), width, height, width * 4);
}

TextureStore::~TextureStore() { DropTextures(); }

int TextureStore::Add(const std::shared_ptr<const kit::Pixels>& sheet) {
  sheets_.push_back(sheet);
  // The vector only grows, so a removed token stays a null slot and is never handed out again.
  return static_cast<int>(sheets_.size());
}

void TextureStore::Remove(int token) {
  // Unknown tokens are ignored. Removing a token a second time finds a null sheet and an empty
  // range, so it does nothing.
  if (token < 1 || token > static_cast<int>(sheets_.size())) return;
  sheets_[token - 1].reset();
  // Keys sort by token first, so the sheet's textures lie together.
  auto first = textures_.lower_bound(Key{token, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
  // The first key of the next token bounds the range, so only this token's rectangles are
  // destroyed.
  auto last = textures_.lower_bound(Key{token + 1, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
  for (auto it = first; it != last; ++it) SDL_DestroyTexture(it->second);
  textures_.erase(first, last);
}

const kit::Pixels* TextureStore::SheetUnder(const kit::Image& image) const {
  if (image.sheetToken < 1 || image.sheetToken > static_cast<int>(sheets_.size())) {
    return nullptr;
  }
  const kit::Pixels* sheet = sheets_[image.sheetToken - 1].get();
  // After these checks the whole rectangle lies inside the sheet, so TextureFor's row arithmetic
  // stays within `rgba`.
  if (!sheet || image.width <= 0 || image.height <= 0 || image.x < 0 || image.y < 0 ||
      image.x + image.width > sheet->width || image.y + image.height > sheet->height) {
    return nullptr;
  }
  return sheet;
}

SDL_Texture* TextureStore::TextureFor(SDL_Renderer* renderer, const kit::Image& image) {
  const kit::Pixels* found = renderer ? SheetUnder(image) : nullptr;
  if (!found) return nullptr;
  const kit::Pixels& sheet = *found;
  const Key key{image.sheetToken, image.x, image.y, image.width, image.height};
  if (auto found = textures_.find(key); found != textures_.end()) return found->second;

  const int pitch = sheet.width * 4;
  // For example, a 16×16 tile at (32, 8) on a 256-wide sheet starts 8 × 1024 + 128 bytes into the
  // pixels, and its rows are read 1024 bytes apart.
  const uint8_t* first = sheet.rgba.data() + static_cast<size_t>(image.y) * pitch + image.x * 4;
  SDL_Texture* texture = TextureFromRgba(renderer, first, image.width, image.height, pitch);
  // A refused texture is not cached, so the next draw tries again.
  if (!texture) return nullptr;
  textures_.emplace(key, texture);
  return texture;
}

void TextureStore::DropTextures() {
  for (auto& entry : textures_) SDL_DestroyTexture(entry.second);
  textures_.clear();
}

}  // namespace sdl
