// Fonts of the default Japanese face and rendered texts. A rendered text
// (font, text, colours) stays as a texture in a small least-recently-used
// cache, so a text drawn every frame is rendered once.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace sdl {

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  // The text's top-left lies this far inside the texture (room for the edge).
  int inset = 0;
  // How far the em box of the first line starts below the texture's line
  // box. The game places a text by the top of its characters, as if a line
  // were exactly the font size tall, so drawing lifts the texture by this.
  int lead = 0;
};

class TextRenderer {
 public:
  TextRenderer() = default;
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool Start();  // false when SDL_ttf cannot start
  void Stop();   // closes every font; tokens stay valid and reopen after Start

  // A font of the default face at a pixel size; returns its token (from 1).
  // The face is opened on first use.
  int AddFont(int size);

  // The text rendered in 0xRRGGBB with an outline when `edgeColour` is not 0;
  // line feeds start new lines. Null when there is nothing to draw (no face,
  // an empty text, an unknown token).
  const TextTexture* Render(SDL_Renderer* renderer, int token, std::string_view text,
                            uint32_t colour, uint32_t edgeColour);

  // Rendered texts belong to one renderer.
  void DropTextures();

 private:
  struct FontSlot {
    int size = 0;
    TTF_Font* ttf = nullptr;
    bool opened = false;  // tried to open, whether or not it worked
  };
  using Key = std::tuple<int, uint32_t, uint32_t, std::string>;
  struct Entry {
    Key key;
    TextTexture text;
  };

  TTF_Font* FontOf(int token);

  bool started_ = false;
  std::vector<FontSlot> fonts_;
  std::list<Entry> recent_;  // most recently used first
  // Found by a view of the text, so a text drawn again is not copied.
  std::map<Key, std::list<Entry>::iterator, std::less<>> index_;
};

}  // namespace sdl
