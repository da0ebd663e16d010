// The uploaded sheets and their textures. A texture is made on first draw
// for exactly the rectangle an image shows, so a stretched or filtered tile
// never samples its neighbours on the sheet.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/pixel_formats.h"

namespace sdl {

// A static texture of `pixels` laid out in `format`, rows `pitch` bytes
// apart; null when the renderer refuses it.
SDL_Texture* StaticTexture(SDL_Renderer* renderer, Uint32 format, const void* pixels, int width,
                           int height, int pitch);

// A static texture (kTextureFormat) of kit RGBA pixels, rows `pitch` bytes
// apart; null when the renderer refuses it.
SDL_Texture* TextureFromRgba(SDL_Renderer* renderer, const uint8_t* rgba, int width, int height,
                             int pitch);

class TextureStore {
 public:
  TextureStore() = default;
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // Keeps the sheet and returns its token (from 1).
  int Add(const std::shared_ptr<const kit::Pixels>& sheet);
  // Lets go of the sheet and destroys the textures made from it.
  void Remove(int token);

  // The texture of the image's rectangle; null when the image does not lie
  // on a known sheet or the renderer refuses the texture.
  SDL_Texture* TextureFor(SDL_Renderer* renderer, const kit::Image& image);
  // The sheet the image is a rectangle of; null when it lies on none.
  const kit::Pixels* SheetUnder(const kit::Image& image) const;

  // Textures belong to one renderer; a new renderer makes them again.
  void DropTextures();

 private:
  using Key = std::tuple<int, int, int, int, int>;  // token, x, y, width, height
  std::vector<std::shared_ptr<const kit::Pixels>> sheets_;  // null once removed
  std::map<Key, SDL_Texture*> textures_;
};

}  // namespace sdl
