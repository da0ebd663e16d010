#include "platform/sdl/scaled_copies.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/pixel_formats.h"
#include "platform/sdl/texture_store.h"

namespace sdl {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The mirror SDL's rotator makes for a turn of 0 degrees: pixels swapped end
// for end along each mirrored axis, nothing blended.
std::vector<uint32_t> Mirrored(const SDL_Surface& surface, SDL_RendererFlip flip) {
  const int w = surface.w, h = surface.h;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const int fromY = flip & SDL_FLIP_VERTICAL ? h - 1 - y : y;
    const auto* row = static_cast<const uint8_t*>(surface.pixels) +
                      static_cast<size_t>(fromY) * surface.pitch;
    const auto* from = reinterpret_cast<const uint32_t*>(row);
    uint32_t* to = &pixels[static_cast<size_t>(y) * w];
    if (flip & SDL_FLIP_HORIZONTAL) {
      std::reverse_copy(from, from + w, to);
    } else {
      std::copy(from, from + w, to);
    }
  }
  return pixels;
}

// SDL's software renderer scales a texture for a copy by stretching it
// linearly in its own layout, and mirrors it (scaled or not) by swapping its
// pixels. A mirrored, scaled copy is kept in RGBA byte order: SDL blends a
// copy whose channels lie elsewhere than the screen's with its exact
// per-channel blend (/255), and one laid out like the screen with a quicker
// one (>>8) that leaves partly transparent pixels a level or two darker.
// SDL's own mirrored copies of scaled pictures used to reach the RGBA screen
// the first way, and the mirrored fighters of the golden frames are so.
SDL_Texture* MakeCopy(SDL_Renderer* renderer, const kit::Image& image, const kit::Pixels& sheet,
                      int width, int height, SDL_RendererFlip flip) {
  SurfacePtr picture(
      SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, kTextureFormat),
      SDL_FreeSurface);
  const int pitch = sheet.width * 4;
  if (!picture ||
      SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32,
                        sheet.rgba.data() + static_cast<size_t>(image.y) * pitch + image.x * 4,
                        pitch, kTextureFormat, picture->pixels, picture->pitch) != 0) {
    return nullptr;
  }
  const bool scaling = width != image.width || height != image.height;
  SurfacePtr scaled(nullptr, SDL_FreeSurface);
  SDL_Surface* result = picture.get();
  if (scaling) {
    scaled.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTextureFormat));
    if (!scaled || SDL_SoftStretchLinear(picture.get(), nullptr, scaled.get(), nullptr) != 0) {
      return nullptr;
    }
    result = scaled.get();
  }
  const void* pixels = result->pixels;
  int rowBytes = result->pitch;
  std::vector<uint32_t> mirrored;
  if (flip != SDL_FLIP_NONE) {
    mirrored = Mirrored(*result, flip);
    pixels = mirrored.data();
    rowBytes = width * 4;
  }
  const Uint32 layout = flip != SDL_FLIP_NONE && scaling
                            ? static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32)
                            : kTextureFormat;
  std::vector<uint32_t> reordered;
  if (layout != kTextureFormat) {
    reordered.resize(static_cast<size_t>(width) * height);
    if (SDL_ConvertPixels(width, height, kTextureFormat, pixels, rowBytes, layout,
                          reordered.data(), width * 4) != 0) {
      return nullptr;
    }
    pixels = reordered.data();
    rowBytes = width * 4;
  }
  return StaticTexture(renderer, layout, pixels, width, height, rowBytes);
}

}  // namespace

int ModulationKind(SDL_BlendMode blend, SDL_Color modulation) {
  int mode;
  switch (blend) {
    case SDL_BLENDMODE_NONE: mode = 0; break;
    case SDL_BLENDMODE_BLEND: mode = 1; break;
    case SDL_BLENDMODE_ADD: mode = 2; break;
    default: return -1;
  }
  const bool colour = (modulation.r & modulation.g & modulation.b) != 0xFF;
  const bool alpha = modulation.a != 0xFF;
  return mode * 4 + (colour ? 2 : 0) + (alpha ? 1 : 0);
}

ScaledCopies::~ScaledCopies() { Drop(); }

SDL_Texture* ScaledCopies::Find(SDL_Renderer* renderer, const kit::Image& image,
                                const kit::Pixels& sheet, int width, int height,
                                SDL_RendererFlip flip, int kind) {
  const Key key{image.sheetToken, image.x, image.y, image.width, image.height,
                width, height, static_cast<int>(flip), kind};
  if (auto found = index_.find(key); found != index_.end()) {
    recent_.splice(recent_.begin(), recent_, found->second);
    return found->second->texture;
  }
  SDL_Texture* texture = MakeCopy(renderer, image, sheet, width, height, flip);
  if (!texture) return nullptr;
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  while (!recent_.empty() && bytes_ + bytes > kBudgetBytes) Evict(std::prev(recent_.end()));
  recent_.push_front(Entry{key, texture, bytes});
  index_.emplace(key, recent_.begin());
  bytes_ += bytes;
  return texture;
}

void ScaledCopies::Forget(int sheetToken) {
  for (auto it = recent_.begin(); it != recent_.end();) {
    const auto next = std::next(it);
    if (std::get<0>(it->key) == sheetToken) Evict(it);
    it = next;
  }
}

void ScaledCopies::Drop() {
  while (!recent_.empty()) Evict(recent_.begin());
}

void ScaledCopies::Evict(std::list<Entry>::iterator entry) {
  SDL_DestroyTexture(entry->texture);
  bytes_ -= entry->bytes;
  index_.erase(entry->key);
  recent_.erase(entry);
}

}  // namespace sdl
