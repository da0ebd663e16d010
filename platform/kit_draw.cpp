/*
 * Provides the image, drawing, font and text calls over the shared KitState. Pictures load through
 * a store that counts users per sheet rather than being decoded per call. Each image handle counts
 * as one user of its sheet: LoadImageFile acquires one and LoadImageTiles acquires one per tile.
 * Any failure after acquiring releases exactly what was acquired. PrefetchImageFile lets the
 * loader start on a file the store does not yet hold. The drawing, font and text calls fail with
 * -1 until the kit has started.
 */
#include "platform/kit.h"

#include <algorithm>
#include <cstdarg>
#include <optional>

#include "platform/kit_state.h"
#include "platform/path_text.h"

namespace kit {
namespace {

// Room for one formatted text drawn on screen; longer output is cut.
constexpr size_t kFormattedTextCapacity = 2048;

// The whole sheet of the file with `users` more users; nullopt when it cannot
// be loaded or before the kit starts.
std::optional<Image> AcquireSheet(const char* path, int users) {
  // Both a started device and a path are required; the store and loader do the reading and the
  // upload.
  Backend* device = Device();
  if (device == nullptr || path == nullptr) {
    return std::nullopt;
  }
  KitState& state = State();
  return state.imageStore.Acquire(path, users, *device, *state.loader);
}

// Shared by DrawImageRotated and DrawImageRotatedF; only the int form asks for an integer centre.
int DrawRotated(float x, float y, double scale, double angle, int image, int transparent,
                int mirrorX, int mirrorY, bool integerCentre) {
  Backend* device = Device();
  const Image* shown = State().images.Find(image);
  if (device == nullptr || shown == nullptr) {
    return -1;
  }
  device->DrawImageRotated(image, *shown, x, y, scale, angle, transparent != 0, mirrorX != 0,
                           mirrorY != 0, integerCentre, State().draw);
  return 0;
}

}  // namespace
}  // namespace kit

using kit::State;

// --- Images and drawing -----------------------------------------------------

int LoadImageFile(const char* path, int /*flags*/) {
  std::optional<kit::Image> image = kit::AcquireSheet(path, 1);
  if (!image) {
    return -1;
  }
  const int handle = State().images.Add(*image);
  if (handle < 0) {
    // When the handle table refuses the image, the one user acquired above is given back, so the
    // sheet is not held with no handle.
    State().imageStore.Release(image->sheetToken, 1, kit::Device());
  }
  return handle;
}

int LoadImageTiles(const char* path, int count, int across, int down, int tileWidth,
                   int tileHeight, int* handles) {
  if (handles == nullptr || count <= 0) {
    return -1;
  }
  // Handles are set to -1 before any check, so every failure leaves the array all -1.
  std::fill_n(handles, count, -1);
  if (across <= 0 || down <= 0 || tileWidth <= 0 || tileHeight <= 0 ||
      count > int64_t{across} * down) {
    return -1;
  }
  // Each tile handle is a user of the sheet.
  std::optional<kit::Image> sheet = kit::AcquireSheet(path, count);
  if (!sheet) {
    return -1;
  }
  // Tiles run row by row, so the last row may be short.
  const int64_t columnsUsed = std::min(count, across);
  // Count 10 with across 4 needs 4 columns and (10 + 3) / 4 = 3 rows of tiles.
  const int64_t rowsUsed = (int64_t{count} + across - 1) / across;
  kit::HandleTable<kit::Image>& images = State().images;
  int made = 0;
  // A sheet too small for the tiles skips the loop with made at 0, which leads to the same undo
  // path as a failed Add.
  if (columnsUsed * tileWidth <= sheet->width && rowsUsed * tileHeight <= sheet->height) {
    for (; made < count; ++made) {
      kit::Image tile = *sheet;
      // Tiles fill rows left to right: tile 9 with across 4 sits at column 1, row 2.
      tile.x = (made % across) * tileWidth;
      tile.y = (made / across) * tileHeight;
      tile.width = tileWidth;
      tile.height = tileHeight;
      handles[made] = images.Add(std::move(tile));
      // The break keeps made at the failing index, so only tiles 0 to made - 1 are removed below.
      if (handles[made] < 0) break;
    }
  }
  if (made == count) {
    return 0;
  }
  // With count 6 and the fourth Add failing, made is 3. Tiles 0 to 2 are removed and all 6 users
  // acquired are released.
  for (int j = 0; j < made; ++j) {
    images.Remove(handles[j]);
  }
  std::fill_n(handles, count, -1);
  State().imageStore.Release(sheet->sheetToken, count, kit::Device());
  return -1;
}

int PrefetchImageFile(const char* path) {
  kit::KitState& state = State();
  if (path == nullptr) {
    return -1;
  }
  // The store is checked by the key LoadKey gives for the path, so a picture already held under
  // that key is not prefetched again.
  const std::string key = kit::LoadKey(path);
  if (!state.imageStore.Holds(key)) {
    // Needs no started device, so pictures can be queued before StartKit.
    state.loader->Prefetch(kit::LoadKind::Picture, key, path);
  }
  return 0;
}

int GetImageSize(int image, int* width, int* height) {
  const kit::Image* found = State().images.Find(image);
  if (found == nullptr) {
    return -1;
  }
  if (width != nullptr) *width = found->width;
  if (height != nullptr) *height = found->height;
  return 0;
}

int GetImageSizeF(int image, float* width, float* height) {
  int w = 0;
  int h = 0;
  // Goes through GetImageSize, so the failure cases are the same.
  if (GetImageSize(image, &w, &h) != 0) {
    return -1;
  }
  if (width != nullptr) *width = static_cast<float>(w);
  if (height != nullptr) *height = static_cast<float>(h);
  return 0;
}

int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent,
                     int mirrorX, int mirrorY) {
  return kit::DrawRotated(static_cast<float>(x), static_cast<float>(y), scale, angle, image,
                          transparent, mirrorX, mirrorY, true);
}

int DrawImageRotatedF(float x, float y, double scale, double angle, int image, int transparent,
                      int mirrorX, int mirrorY) {
  return kit::DrawRotated(x, y, scale, angle, image, transparent, mirrorX, mirrorY, false);
}

int DrawImageQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                  int image, int transparent) {
  kit::Backend* device = kit::Device();
  const kit::Image* shown = State().images.Find(image);
  if (device == nullptr || shown == nullptr) {
    return -1;
  }
  const kit::Point corners[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
  device->DrawImageQuad(image, *shown, corners, transparent != 0, State().draw);
  return 0;
}

int SetBlendMode(int mode, int parameter) {
  // Other modes are refused without touching the draw state.
  if (mode != kBlendNone && mode != kBlendAlpha && mode != kBlendAdd) {
    return -1;
  }
  State().draw.blendMode = mode;
  State().draw.blendParam = kit::ClampChannel(parameter);
  kit::DrawStateChanged();
  return 0;
}

int SetTintColor(int r, int g, int b) {
  kit::DrawState& draw = State().draw;
  draw.tintR = kit::ClampChannel(r);
  draw.tintG = kit::ClampChannel(g);
  draw.tintB = kit::ClampChannel(b);
  kit::DrawStateChanged();
  return 0;
}

// Builds a 0x00RRGGBB value: (300, 128, -1) packs to 0xFF8000.
uint32_t PackColor(int r, int g, int b) {
  return (static_cast<uint32_t>(kit::ClampChannel(r)) << 16) |
         (static_cast<uint32_t>(kit::ClampChannel(g)) << 8) |
         static_cast<uint32_t>(kit::ClampChannel(b));
}

int DrawRectSmooth(float x1, float y1, float x2, float y2, uint32_t colour, int filled,
                   float thickness) {
  kit::Backend* device = kit::Device();
  if (device == nullptr) {
    return -1;
  }
  device->DrawRect(x1, y1, x2, y2, colour, filled != 0, thickness, State().draw);
  return 0;
}

int DrawCircleSmooth(float cx, float cy, float radius, int segments, uint32_t colour, int filled,
                     float thickness) {
  kit::Backend* device = kit::Device();
  if (device == nullptr) {
    return -1;
  }
  device->DrawCircle(cx, cy, radius, segments, colour, filled != 0, thickness, State().draw);
  return 0;
}

// --- Fonts and text ---------------------------------------------------------

// The face is the backend's choice: the game only ever asks for the default.
int CreateFontToHandle(const char* /*faceName*/, int size, int thickness, int fontType) {
  kit::Backend* device = kit::Device();
  // Size must be positive; thickness and type go to the device unchecked.
  if (device == nullptr || size <= 0) {
    return -1;
  }
  kit::Font font;
  font.size = size;
  font.thickness = thickness;
  font.type = fontType;
  font.token = device->CreateFont(size, thickness, fontType);
  // A negative token from the device means the font was not made.
  return font.token < 0 ? -1 : State().fonts.Add(font);
}

int QueryFontState(int font, int* size, int* thickness, int* fontType) {
  const kit::Font* found = State().fonts.Find(font);
  if (found == nullptr) {
    return -1;
  }
  if (size != nullptr) *size = found->size;
  if (thickness != nullptr) *thickness = found->thickness;
  if (fontType != nullptr) *fontType = found->type;
  return 0;
}

int GetFontPixelSize(int font) {
  const kit::Font* found = State().fonts.Find(font);
  return found != nullptr ? found->size : -1;
}

// Vertical text is refused: nothing in the game writes it.
int DrawStringAt(float x, float y, const char* text, uint32_t colour, int font,
                 uint32_t edgeColour, int vertical) {
  kit::Backend* device = kit::Device();
  const kit::Font* found = State().fonts.Find(font);
  if (device == nullptr || found == nullptr || text == nullptr || vertical != 0) {
    return -1;
  }
  device->DrawText(font, *found, x, y, text, colour, edgeColour, State().draw);
  return 0;
}

int DrawFormattedStringAt(float x, float y, uint32_t colour, int font, const char* format, ...) {
  char text[kit::kFormattedTextCapacity];
  va_list args;
  va_start(args, format);
  const int length = kit::FormatBounded(text, sizeof text, format, args);
  va_end(args);
  // A format that cannot be expanded draws nothing.
  return length < 0 ? -1 : DrawStringAt(x, y, text, colour, font);
}

int PrintDebugText(const char* format, ...) {
  std::string& debugText = State().debugText;
  // The zero counts against the room. Since each append keeps at most room - 1 bytes, debugText
  // never reaches kDebugTextCapacity, and the room never drops below 1.
  const size_t room = kDebugTextCapacity - debugText.size();  // the zero included
  char piece[kDebugTextCapacity];
  va_list args;
  va_start(args, format);
  const int length = kit::FormatBounded(piece, room, format, args);
  va_end(args);
  if (length < 0) {
    return -1;
  }
  // A full buffer makes later calls append nothing while still returning 0.
  debugText.append(piece, static_cast<size_t>(length));
  return 0;
}

int ClearDebugText() {
  // Until this runs, PresentFrame keeps showing the gathered text.
  State().debugText.clear();
  return 0;
}

