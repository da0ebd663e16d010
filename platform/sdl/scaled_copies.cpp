#include "platform/sdl/scaled_copies.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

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
    const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) +
                                                         static_cast<size_t>(fromY) * surface.pitch);
    uint32_t* to = &pixels[static_cast<size_t>(y) * w];
    if (flip & SDL_FLIP_HORIZONTAL) {
      std::reverse_copy(from, from + w, to);
    } else {
      std::copy(from, from + w, to);
    }
  }
  return pixels;
}

// SDL's software renderer scales a picture for a plain copy by stretching
// it linearly in its own format. For a mirrored copy it stretches the same
// way, converts the result to ARGB8888 (the rotator's layout) and mirrors
// that; unscaled, it mirrors the picture as it is.
SDL_Texture* MakeCopy(SDL_Renderer* renderer, const kit::Image& image, const kit::Pixels& sheet,
                      int width, int height, SDL_RendererFlip flip) {
  auto* first = const_cast<uint8_t*>(sheet.rgba.data()) +
                (static_cast<size_t>(image.y) * sheet.width + image.x) * 4;
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormatFrom(first, image.width, image.height, 32,
                                                        sheet.width * 4, SDL_PIXELFORMAT_RGBA32),
                     SDL_FreeSurface);
  if (!picture) return nullptr;
  SDL_Surface* result = picture.get();
  SurfacePtr scaled(nullptr, SDL_FreeSurface);
  SurfacePtr converted(nullptr, SDL_FreeSurface);
  if (width != image.width || height != image.height) {
    scaled.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!scaled || SDL_SoftStretchLinear(picture.get(), nullptr, scaled.get(), nullptr) != 0) {
      return nullptr;
    }
    result = scaled.get();
    if (flip != SDL_FLIP_NONE) {
      converted.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
      if (!converted) return nullptr;
      SDL_SetSurfaceBlendMode(scaled.get(), SDL_BLENDMODE_NONE);
      if (SDL_BlitSurface(scaled.get(), nullptr, converted.get(), nullptr) != 0) return nullptr;
      result = converted.get();
    }
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer, result->format->format,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) return nullptr;
  int status;
  if (flip != SDL_FLIP_NONE) {
    const std::vector<uint32_t> mirrored = Mirrored(*result, flip);
    status = SDL_UpdateTexture(texture, nullptr, mirrored.data(), width * 4);
  } else {
    status = SDL_UpdateTexture(texture, nullptr, result->pixels, result->pitch);
  }
  if (status != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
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
