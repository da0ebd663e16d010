// Stretched and mirrored pictures for SDL's software renderer, kept from
// frame to frame. That renderer draws a stretched or mirrored copy by first
// scaling (and mirroring) the picture into new surfaces, every time: in a
// fight that took most of the frame and four to six heap allocations a
// picture. Made here once, by the same SDL steps in the same order, the copy
// becomes a plain one and puts exactly the same pixels on the screen.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <list>
#include <map>
#include <tuple>

#include "platform/backend.h"

namespace sdl {

// What SDL picks a surface's blitter by besides the formats: the blend mode
// and whether colour and alpha are modulated. A surface drawn with another
// kind than last time is mapped again, which allocates, so textures drawn
// every frame are kept one per kind. -1 for blend modes the kit never uses.
int ModulationKind(SDL_BlendMode blend, SDL_Color modulation);

class ScaledCopies {
 public:
  // Copies are dropped, least recently drawn first, beyond this many bytes.
  static constexpr size_t kBudgetBytes = size_t{64} << 20;

  ScaledCopies() = default;
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // The image, a rectangle of `sheet`, at width x height (1 or more each)
  // and mirrored by `flip`, as SDL's software renderer would scale it for a
  // copy of that size; for draws of one modulation kind. Null when SDL
  // cannot make it.
  SDL_Texture* Find(SDL_Renderer* renderer, const kit::Image& image, const kit::Pixels& sheet,
                    int width, int height, SDL_RendererFlip flip, int kind);

  // The copies of a released sheet go.
  void Forget(int sheetToken);
  // Textures belong to one renderer; a new renderer makes them again.
  void Drop();

 private:
  // Sheet token, the image's rectangle (x, y, width, height), the copy's
  // size, flip, modulation kind.
  using Key = std::tuple<int, int, int, int, int, int, int, int, int>;
  struct Entry {
    Key key;
    SDL_Texture* texture;
    size_t bytes;
  };

  void Evict(std::list<Entry>::iterator entry);

  std::list<Entry> recent_;  // most recently drawn first
  std::map<Key, std::list<Entry>::iterator> index_;
  size_t bytes_ = 0;
};

}  // namespace sdl
