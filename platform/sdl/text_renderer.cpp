/*
 * Turns text into SDL textures for the SDL backend and keeps the most recently drawn 64 of them.
 * Fonts are registered by pixel size and opened from the default face when first used. Render
 * looks up (font, colour, edge colour, text) and moves a hit to the front; on a miss, Compose
 * renders every line with SDL_ttf, first outlined in the edge colour and then filled and offset by
 * the edge width, blends the layers onto one RGBA canvas and uploads it. DropTextures or Stop must
 * run while the renderer that made the textures still exists.
 */
#include "platform/sdl/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/backend.h"
#include "platform/sdl/font_finder.h"
#include "platform/sdl/texture_store.h"

namespace sdl {
namespace {

// When a 65th distinct text is rendered, the least recently drawn one is destroyed.
constexpr size_t kCachedTexts = 64;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SDL_Color ColourOf(uint32_t rgb) {
  // Takes R, G and B from 0xRRGGBB and ignores any higher byte; the colour is always opaque.
  return SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                   static_cast<Uint8>(rgb), 255};
}

// Edges grow with the type so large captions keep a visible rim.
int EdgeWidth(int fontSize) { return fontSize >= 24 ? 2 : 1; }

// One line rendered as RGBA32 bytes; null for an empty line or an error.
SurfacePtr RenderLine(TTF_Font* font, const std::string& line, SDL_Color colour) {
  SurfacePtr none(nullptr, SDL_FreeSurface);
  if (line.empty()) return none;
  // TTF_RenderUTF8_Blended draws anti-aliased glyphs; the conversion to RGBA32 lets Over read each
  // pixel's bytes as R, G, B, A.
  SurfacePtr rendered(TTF_RenderUTF8_Blended(font, line.c_str(), colour), SDL_FreeSurface);
  if (!rendered) return none;
  return SurfacePtr(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0),
                    SDL_FreeSurface);
}

struct Layer {
  SurfacePtr surface;
  int x, y;
};

// Straight-alpha "over": the layer is laid on what the canvas holds already.
void Over(kit::Pixels& canvas, const Layer& layer) {
  const SDL_Surface* s = layer.surface.get();
  for (int y = 0; y < s->h; ++y) {
    const auto* src = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    // Compose sizes the canvas to hold every layer at its offset, so rows and columns stay in
    // range.
    uint8_t* dst = canvas.rgba.data() + ((layer.y + y) * canvas.width + layer.x) * 4;
    for (int x = 0; x < s->w; ++x, src += 4, dst += 4) {
      const float sa = src[3] / 255.0f, da = dst[3] / 255.0f;
      // Source alpha 0.5 over opaque canvas gives oa 1 and an even mix of the two colours. Over an
      // empty canvas (da 0) the result is the source colour at the source alpha.
      const float oa = sa + da * (1 - sa);
      // When both pixels are fully transparent the canvas pixel is left as it is.
      if (oa <= 0) continue;
      for (int c = 0; c < 3; ++c) {
        dst[c] = static_cast<uint8_t>((src[c] * sa + dst[c] * da * (1 - sa)) / oa + 0.5f);
      }
      dst[3] = static_cast<uint8_t>(oa * 255 + 0.5f);
    }
  }
}

std::vector<std::string> SplitLines(const std::string& text) {
  // Always returns at least one line: "a\n" gives "a" and "", and "\n\nx" puts x on the third
  // line. Empty lines render nothing but still take up a line's height.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// The text's lines, each under its edge when there is one; a texture of null
// when nothing could be rendered.
TextTexture Compose(SDL_Renderer* renderer, TTF_Font* font, int fontSize, const std::string& text,
                    uint32_t colour, uint32_t edgeColour) {
  // An edge colour of 0 means no edge, so a pure black edge cannot be asked for.
  const int edge = edgeColour ? EdgeWidth(fontSize) : 0;
  const int lineSkip = TTF_FontLineSkip(font);
  const std::vector<std::string> lines = SplitLines(text);

  std::vector<Layer> layers;
  if (edge) {
    // The outline is set on the shared font and reset afterwards, so fill layers and later texts
    // render without it.
    TTF_SetFontOutline(font, edge);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (auto s = RenderLine(font, lines[i], ColourOf(edgeColour))) {
        layers.push_back(Layer{std::move(s), 0, static_cast<int>(i) * lineSkip});
      }
    }
    TTF_SetFontOutline(font, 0);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto s = RenderLine(font, lines[i], ColourOf(colour))) {
      // Outlined glyphs reach the edge width beyond the plain ones on each side, so the fill is
      // offset by edge to sit centred in its rim.
      layers.push_back(Layer{std::move(s), edge, static_cast<int>(i) * lineSkip + edge});
    }
  }
  // Every line empty, or every render failed: the texture is null.
  if (layers.empty()) return {};

  kit::Pixels canvas;
  for (const Layer& layer : layers) {
    canvas.width = std::max(canvas.width, layer.x + layer.surface->w);
    canvas.height = std::max(canvas.height, layer.y + layer.surface->h);
  }
  canvas.rgba.assign(static_cast<size_t>(canvas.width) * canvas.height * 4, 0);
  // Edge layers come first, so fills are laid over every rim, including the rims of neighbouring
  // lines.
  for (const Layer& layer : layers) Over(canvas, layer);

  SDL_Texture* texture =
      TextureFromRgba(renderer, canvas.rgba.data(), canvas.width, canvas.height, canvas.width * 4);
  if (!texture) return {};
  // Japanese faces put the top of the em box 0.88 em above the baseline.
  const int lead = std::max(0, TTF_FontAscent(font) - static_cast<int>(std::lround(0.88 * fontSize)));
  return TextTexture{texture, canvas.width, canvas.height, edge, lead};
}

}  // namespace

TextRenderer::~TextRenderer() { Stop(); }

bool TextRenderer::Start() {
  // Repeated calls do nothing once TTF has started.
  if (!started_) started_ = TTF_Init() == 0;
  return started_;
}

void TextRenderer::Stop() {
  DropTextures();
  // Slots keep their sizes and are marked unopened, so their tokens stay valid and reopen after a
  // new Start.
  for (FontSlot& slot : fonts_) {
    if (slot.ttf) TTF_CloseFont(slot.ttf);
    slot.ttf = nullptr;
    slot.opened = false;
  }
  if (started_) TTF_Quit();
  started_ = false;
}

int TextRenderer::AddFont(int size) {
  fonts_.push_back(FontSlot{size, nullptr, false});
  // The token is the slot's index plus 1, so the first font is 1 and 0 is never a token.
  return static_cast<int>(fonts_.size());
}

TTF_Font* TextRenderer::FontOf(int token) {
  if (!started_ || token < 1 || token > static_cast<int>(fonts_.size())) return nullptr;
  FontSlot& slot = fonts_[token - 1];
  if (!slot.opened) {
    // Marked before trying, so a failed open is neither retried nor reported again until Stop.
    slot.opened = true;
    if (const auto& face = DefaultFontFace(); face && slot.size > 0) {
      slot.ttf = TTF_OpenFontIndex(face->path.c_str(), slot.size, face->index);
      if (!slot.ttf) {
        std::fprintf(stderr, "Cannot open the font %s at %d px: %s\n", face->path.c_str(),
                     slot.size, TTF_GetError());
      }
    }
  }
  return slot.ttf;
}

const TextTexture* TextRenderer::Render(SDL_Renderer* renderer, int token, std::string_view text,
                                        uint32_t colour, uint32_t edgeColour) {
  // Empty texts are drawn every frame by idle message lines.
  if (text.empty()) return nullptr;
  // Masked like ColourOf, so colours that differ only above 0xFFFFFF share one cache entry.
  colour &= 0xFFFFFF;
  edgeColour &= 0xFFFFFF;
  if (auto found = index_.find(std::make_tuple(token, colour, edgeColour, text));
      found != index_.end()) {
    // Splicing moves the hit to the front without invalidating the iterators index_ holds.
    recent_.splice(recent_.begin(), recent_, found->second);
    return &found->second->text;
  }
  TTF_Font* font = FontOf(token);
  if (!renderer || !font) return nullptr;
  const Key key{token, colour, edgeColour, std::string(text)};
  const TextTexture rendered =
      Compose(renderer, font, fonts_[token - 1].size, std::get<3>(key), colour, edgeColour);
  if (!rendered.texture) return nullptr;

  // Evicts the least recently drawn entry with its texture. A pointer returned for it earlier no
  // longer refers to that text.
  if (recent_.size() >= kCachedTexts) {
    SDL_DestroyTexture(recent_.back().text.texture);
    index_.erase(recent_.back().key);
    recent_.pop_back();
  }
  recent_.push_front(Entry{key, rendered});
  index_.emplace(key, recent_.begin());
  return &recent_.front().text;
}

void TextRenderer::DropTextures() {
  // The list and index are emptied together, so no index entry points at a destroyed texture.
  for (Entry& entry : recent_) SDL_DestroyTexture(entry.text.texture);
  recent_.clear();
  index_.clear();
}

}  // namespace sdl
