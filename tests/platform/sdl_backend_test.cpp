// The SDL backend drawing offscreen, checked pixel by pixel on read-back
// frames.
#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/kit.h"
#include "platform/sdl/font_finder.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/key_table.h"
#include "platform/sdl/pad_table.h"
#include "platform/sdl/window_icon.h"

namespace {

// A quarter turn in radians, pi / 2.
constexpr double kQuarterTurn = 1.5707963267948966;

// Colour alone; the frame checks ignore alpha.
struct Rgb {
  int r, g, b;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

Rgb PixelAt(const kit::Pixels& frame, int x, int y) {
  // Rows are width * 4 bytes, so pixel (2, 1) of a 64-wide frame starts at byte (64 + 2) * 4 =
  // 264.
  const uint8_t* p = &frame.rgba[(y * frame.width + x) * 4];
  return {p[0], p[1], p[2]};
}

::testing::AssertionResult PixelNear(const kit::Pixels& frame, int x, int y, Rgb want,
                                     int tolerance = 2) {
  // Checked first because PixelAt does no bounds checking.
  if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) {
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is off the frame";
  }
  const Rgb got = PixelAt(frame, x, y);
  // Each channel may be off by the tolerance, 2 by default, to allow for rounding in blends.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", " << got.b
         << "), want (" << want.r << ", " << want.g << ", " << want.b << ")";
}

int CountPixels(const kit::Pixels& frame, int top, int bottom, bool (*match)(Rgb)) {
  int count = 0;
  // Rows from top up to but not including bottom, clipped at the frame's height.
  for (int y = top; y < bottom && y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) count += match(PixelAt(frame, x, y)) ? 1 : 0;
  }
  return count;
}

// A sheet whose left half is `left` and right half `right`, both of `alpha`.
std::shared_ptr<const kit::Pixels> TwoToneSheet(int width, int height, Rgb left, Rgb right,
                                                int alpha = 255) {
  auto sheet = std::make_shared<kit::Pixels>();
  sheet->width = width;
  sheet->height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Width 16 gives columns 0 to 7 in `left` and 8 to 15 in `right`; a 1-wide sheet is all
      // `right`, since 1 / 2 is 0.
      const Rgb c = x < width / 2 ? left : right;
      sheet->rgba.insert(sheet->rgba.end(),
                         {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                          static_cast<uint8_t>(c.b), static_cast<uint8_t>(alpha)});
    }
  }
  return sheet;
}

// The default white tint leaves colours as they are; the tint case shows white times (255, 128, 0)
// coming out as (255, 128, 0).
kit::DrawState StateOf(int mode, int param, Rgb tint = {255, 255, 255}) {
  kit::DrawState state;
  state.blendMode = mode;
  state.blendParam = param;
  state.tintR = tint.r;
  state.tintG = tint.g;
  state.tintB = tint.b;
  return state;
}

class OffscreenBackend : public ::testing::Test {
 protected:
  void SetUp() override { StartWith(sdl::Options{}); }

  // Every frame is read back unless the options name their own.
  void StartWith(sdl::Options options, int width = 64, int height = 64) {
    options.offscreen = true;
    options.fixedClock = true;
    // Fills in frames 1 to 100 only when the options name none; the frame-limit test names frame 2
    // alone and gets only that one.
    if (options.captureFrames.empty()) {
      for (int frame = 1; frame <= 100; ++frame) options.captureFrames.insert(frame);
    }
    // Keeps only the last captured frame and the number of every captured frame.
    options.onFrame = [this](int number, const kit::Pixels& frame) {
      captured_.push_back(number);
      frame_ = frame;
    };
    // MakeBackend runs before the assignment, so a second StartWith builds the new backend while
    // the old one is still alive, then destroys the old one.
    backend_ = sdl::MakeBackend(options);
    kit::ScreenSettings screen;
    screen.width = width;
    screen.height = height;
    ASSERT_TRUE(backend_->Start(screen));
  }

  // Present hands each captured frame to onFrame. The reference is to frame_, which the next Shot
  // overwrites, so a test that needs two frames at once copies it.
  const kit::Pixels& Shot(const std::string& debugText = "") {
    EXPECT_EQ(backend_->Present(debugText), 0);
    return frame_;
  }

  // The size is read from the sheet before the move empties `sheet`; UploadSheet is given its own
  // pointer.
  kit::Image Upload(std::shared_ptr<const kit::Pixels> sheet) {
    kit::Image image;
    image.sheetToken = backend_->UploadSheet(sheet);
    image.width = sheet->width;
    image.height = sheet->height;
    image.sheet = std::move(sheet);
    return image;
  }

  std::unique_ptr<kit::Backend> backend_;
  kit::Pixels frame_;
  std::vector<int> captured_;
};

TEST_F(OffscreenBackend, ShapesCoverTheirAreaAndOutlinesLeaveTheInsideAlone) {
  backend_->Clear(0, 0, 0);
  backend_->DrawRect(10, 10, 20, 30, 0xFF0000, true, 0, kit::DrawState{});
  // Corners are given with x1 > x2; the checks show the 2-pixel outline centred on each edge, at x
  // 30 and 50 and y 34 and 54.
  backend_->DrawRect(50, 34, 30, 54, 0x0000FF, false, 2, kit::DrawState{});
  backend_->DrawCircle(48, 14, 8, 32, 0x00FF00, true, 0, kit::DrawState{});
  const kit::Pixels& frame = Shot();
  ASSERT_EQ(frame.width, 64);
  ASSERT_EQ(frame.height, 64);
  const struct {
    int x, y;
    Rgb want;
  } cases[] = {
      {10, 10, kRed},   {19, 29, kRed},   {9, 15, kBlack},  {20, 15, kBlack},
      {15, 9, kBlack},  {15, 30, kBlack},  // filled, edges exact
      {30, 44, kBlue},  {50, 44, kBlue},  {40, 34, kBlue},  {40, 53, kBlue},
      {40, 44, kBlack}, {27, 44, kBlack}, {40, 31, kBlack},  // outline band centred on edges
      {48, 14, kGreen}, {48, 7, kGreen},  {55, 14, kGreen}, {41, 6, kBlack},
      {55, 21, kBlack},  // circle
  };
  // The filled rectangle covers x 10 to 19 and y 10 to 29, its far edges excluded. The circle of
  // radius 8 at (48, 14) holds (48, 7) and (55, 14), but not (41, 6), about 10.6 away, or (55,
  // 21), about 9.9 away.
  for (const auto& c : cases) EXPECT_TRUE(PixelNear(frame, c.x, c.y, c.want));
}

TEST_F(OffscreenBackend, BlendTintAndTransparencyHoldForShapesImagesAndQuads) {
  const kit::Image white = Upload(TwoToneSheet(8, 8, {255, 255, 255}, {255, 255, 255}));
  const kit::Image grey = Upload(TwoToneSheet(8, 8, {200, 200, 200}, {200, 200, 200}));
  // Invisible red: shows only when the image's alpha is ignored.
  const kit::Image clearRed = Upload(TwoToneSheet(8, 8, kRed, kRed, 0));
  const kit::DrawState plain = StateOf(kBlendNone, 0);
  const struct {
    const char* name;
    Rgb background;
    kit::DrawState state;
    const kit::Image* image;
    uint32_t rectColour;
    Rgb want;
  } cases[] = {
      {"alpha 128", {0, 0, 255}, StateOf(kBlendAlpha, 128), &white, 0xFFFFFF, {128, 128, 255}},
      {"add 255", {100, 0, 0}, StateOf(kBlendAdd, 255), &grey, 0xC8C8C8, {255, 200, 200}},
      {"add 128", {100, 0, 0}, StateOf(kBlendAdd, 128), &grey, 0xC8C8C8, {200, 100, 100}},
      {"tint", {0, 0, 0}, StateOf(kBlendNone, 0, {255, 128, 0}), &white, 0xFFFFFF, {255, 128, 0}},
      {"alpha respected", {0, 80, 0}, plain, &clearRed, 0x005000, {0, 80, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend_->Clear(c.background.r, c.background.g, c.background.b);
    // A rectangle from 0 to 16, an image scaled 2 to 16 x 16 around (24, 8), and a quad from 32 to
    // 48; each is probed at its centre.
    backend_->DrawRect(0, 0, 16, 16, c.rectColour, true, 0, c.state);
    backend_->DrawImageRotated(1, *c.image, 24, 8, 2.0, 0, true, false, false, true, c.state);
    const kit::Point corners[4] = {{32, 0}, {48, 0}, {48, 16}, {32, 16}};
    backend_->DrawImageQuad(1, *c.image, corners, true, c.state);
    const kit::Pixels& frame = Shot();
    EXPECT_TRUE(PixelNear(frame, 8, 8, c.want)) << "rectangle";
    EXPECT_TRUE(PixelNear(frame, 24, 8, c.want)) << "image";
    EXPECT_TRUE(PixelNear(frame, 40, 8, c.want)) << "quad";
    EXPECT_TRUE(PixelNear(frame, 56, 40, c.background)) << "untouched";
  }
  backend_->Clear(0, 80, 0);
  // Drawn with the transparent flag off, the alpha-0 red is copied as it is.
  backend_->DrawImageRotated(1, clearRed, 8, 8, 1.0, 0, false, false, false, true, plain);
  EXPECT_TRUE(PixelNear(Shot(), 8, 8, kRed)) << "opaque copy ignores alpha";
}

TEST_F(OffscreenBackend, QuadStretchesTheImageOntoATrapezoid) {
  const kit::Image image = Upload(TwoToneSheet(16, 16, kRed, kBlue));
  const kit::Point corners[4] = {{20, 10}, {44, 10}, {60, 50}, {4, 50}};
  backend_->Clear(0, 0, 0);
  backend_->DrawImageQuad(1, image, corners, true, kit::DrawState{});
  const kit::Pixels& frame = Shot();
  // Half-way down the left edge is at x 12 and the right edge at 52.
  EXPECT_TRUE(PixelNear(frame, 22, 30, kRed));
  EXPECT_TRUE(PixelNear(frame, 42, 30, kBlue));
  // At y 47 the edges are near x 5.2 and 58.8, so x 7 and 57 are just inside.
  EXPECT_TRUE(PixelNear(frame, 7, 47, kRed));
  EXPECT_TRUE(PixelNear(frame, 57, 47, kBlue));
  // At y 12 the left edge is near x 19.2, so (10, 12) lies outside; the last two probes are just
  // above and below the quad.
  EXPECT_TRUE(PixelNear(frame, 10, 12, kBlack));
  EXPECT_TRUE(PixelNear(frame, 54, 12, kBlack));
  EXPECT_TRUE(PixelNear(frame, 32, 8, kBlack));
  EXPECT_TRUE(PixelNear(frame, 32, 52, kBlack));
}

// A sheet of every colour and alpha: no two neighbours alike, so a pixel
// sampled or blended a little differently shows.
std::shared_ptr<const kit::Pixels> PatternSheet(int width, int height) {
  auto sheet = std::make_shared<kit::Pixels>();
  sheet->width = width;
  sheet->height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Products wrap to a byte in the cast; alpha varies too, so a difference in blending shows
      // as well as one in sampling.
      sheet->rgba.insert(sheet->rgba.end(), {static_cast<uint8_t>(x * 37 + y * 11),
                                             static_cast<uint8_t>(x * 5 + y * 53),
                                             static_cast<uint8_t>(x * y * 7 + 90),
                                             static_cast<uint8_t>(x * 29 + y * 17)});
    }
  }
  return sheet;
}

// SDL's own software renderer, drawn with SDL's calls alone, on an RGBA
// screen with RGBA textures, the layouts the golden frames were made with:
// what the backend's draws must come out as.
class SdlReference {
 public:
  // surface_ is declared before renderer_, so it is made first and the software renderer can be
  // created on it.
  SdlReference(int width, int height)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
  ~SdlReference() {
    // The renderer is destroyed before the surface it draws into.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  SDL_Renderer* renderer() { return renderer_; }

  // The image's rectangle of its sheet, as a texture drawn with the kit's
  // draw state the way the backend maps it.
  SDL_Texture* Texture(const kit::Image& image, bool transparent, const kit::DrawState& state) {
    const kit::Pixels& sheet = *image.sheet;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    // Starts at the image's corner in the sheet, with the sheet's row pitch: a tile at (8, 4) in a
    // 24-wide sheet starts at byte (4 * 24 + 8) * 4 = 416 and steps 96 bytes a row.
    SDL_UpdateTexture(texture, nullptr, &sheet.rgba[(image.y * sheet.width + image.x) * 4],
                      sheet.width * 4);
    SDL_SetTextureBlendMode(texture, Blend(transparent, state));
    SDL_SetTextureColorMod(texture, state.tintR, state.tintG, state.tintB);
    // Opaque when blending is off; otherwise the blend parameter is the alpha.
    SDL_SetTextureAlphaMod(texture, state.blendMode == kBlendNone ? 255 : state.blendParam);
    // Kept until Frame destroys it, so every draw using it must come before Frame.
    textures_.push_back(texture);
    return texture;
  }

  static SDL_BlendMode Blend(bool transparent, const kit::DrawState& state) {
    // Add comes first, even for a transparent draw; alpha mode or the transparent flag blends, and
    // anything else copies ignoring alpha.
    if (state.blendMode == kBlendAdd) return SDL_BLENDMODE_ADD;
    if (state.blendMode == kBlendAlpha || transparent) return SDL_BLENDMODE_BLEND;
    return SDL_BLENDMODE_NONE;
  }

  void Clear(Rgb colour) {
    // Blending off, so the clear colour replaces every pixel, alpha included.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, 255);
    SDL_RenderClear(renderer_);
  }

  kit::Pixels Frame() {
    kit::Pixels frame;
    frame.width = surface_->w;
    frame.height = surface_->h;
    frame.rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame.rgba.data(),
                         frame.width * 4);
    // Alpha is set opaque; SameFrame compares colour alone.
    for (size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
    for (SDL_Texture* texture : textures_) SDL_DestroyTexture(texture);
    textures_.clear();
    return frame;
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::vector<SDL_Texture*> textures_;
};

::testing::AssertionResult SameFrame(const kit::Pixels& got, const kit::Pixels& want) {
  if (got.width != want.width || got.height != want.height) {
    return ::testing::AssertionFailure() << "frames differ in size";
  }
  int differing = 0;
  std::string first;
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      const Rgb a = PixelAt(got, x, y), b = PixelAt(want, x, y);
      if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
      if (differing++ == 0) {
        first = (::testing::Message() << " first at (" << x << ", " << y << "): (" << a.r
                                      << ", " << a.g << ", " << a.b << "), want (" << b.r << ", "
                                      << b.g << ", " << b.b << ")")
                    .GetString();
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ;" << first;
}

// The software renderer's stretched and mirrored copies, and rectangles,
// are drawn from kept pictures; every pixel must be the one SDL's own
// rotated copy and geometry put there.
TEST_F(OffscreenBackend, StretchedMirroredAndRectangleDrawsMatchSdlsOwnCopies) {
  const kit::Image whole = Upload(PatternSheet(14, 10));
  kit::Image tile = Upload(PatternSheet(24, 24));
  tile.x = 8;
  tile.y = 4;
  tile.width = 9;
  tile.height = 13;
  const kit::DrawState plain = StateOf(kBlendNone, 0);
  const struct {
    const char* name;
    const kit::Image* image;  // null: a filled rectangle of `colour`
    float x, y;               // image centre, or the rectangle's first corner
    double scale;             // for a rectangle: its size
    bool mirrorX, mirrorY, transparent;
    kit::DrawState state;
    uint32_t colour;
  } cases[] = {
      {"stretched at a fractional centre", &whole, 30.4f, 29.7f, 1.6, false, false, true, plain, 0},
      {"shrunk", &whole, 20.2f, 40.9f, 0.7, false, false, true, plain, 0},
      {"a tile stretched", &tile, 33.5f, 31.25f, 2.3, false, false, true, plain, 0},
      {"over the top-left edge", &whole, 3.3f, 2.6f, 2.5, false, false, true, plain, 0},
      {"over the bottom-right edge", &tile, 61.7f, 60.2f, 1.9, false, false, true, plain, 0},
      {"mirrored, unscaled", &whole, 31.5f, 30.5f, 1.0, true, false, true, plain, 0},
      {"mirrored, scaled and tinted black", &tile, 30.6f, 33.1f, 3.0, true, false, true,
       StateOf(kBlendNone, 0, {0, 0, 0}), 0},
      {"upside down at half alpha", &whole, 28.1f, 35.8f, 2.0, false, true, true,
       StateOf(kBlendAlpha, 128), 0},
      {"mirrored over an edge", &tile, 60.3f, 4.4f, 2.2, true, false, true, plain, 0},
      {"added", &whole, 32.0f, 32.0f, 1.3, false, false, true, StateOf(kBlendAdd, 200), 0},
      {"tinted at an alpha", &tile, 25.7f, 27.3f, 1.45, false, false, true,
       StateOf(kBlendAlpha, 77, {250, 120, 30}), 0},
      {"opaque, stretched", &whole, 30.5f, 30.5f, 2.1, false, false, false, plain, 0},
      {"opaque, mirrored", &whole, 30.5f, 30.5f, 2.1, true, false, false, plain, 0},
      {"rectangle", nullptr, 5.3f, 7.8f, 40.6, false, false, false, plain, 0xC83214},
      {"rectangle at an alpha", nullptr, 12.6f, 3.1f, 33.3, false, false, false,
       StateOf(kBlendAlpha, 127), 0x1E64C8},
      {"rectangle added and tinted", nullptr, -4.5f, 20.5f, 50.0, false, false, false,
       StateOf(kBlendAdd, 90, {255, 128, 64}), 0xFFFFFF},
      {"white rectangle", nullptr, 30.0f, 30.0f, 60.0, false, false, false, plain, 0xFFFFFF},
      {"rectangle under a pixel wide", nullptr, 20.2f, 10.0f, 0.6, false, false, false, plain,
       0x00FF00},
  };
  // No two channels alike, so a channel mix-up shows.
  const Rgb background{40, 90, 160};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh reference per case, so every case starts from a cleared surface with no textures.
    SdlReference reference(64, 64);
    reference.Clear(background);
    backend_->Clear(background.r, background.g, background.b);
    if (c.image) {
      backend_->DrawImageRotated(1, *c.image, c.x, c.y, c.scale, 0, c.transparent, c.mirrorX,
                                 c.mirrorY, false, c.state);
      const float width = static_cast<float>(c.image->width * c.scale);
      const float height = static_cast<float>(c.image->height * c.scale);
      // Centred on (x, y) at the scaled size: whole, 14 x 10 at 1.6, is 22.4 x 16 from (19.2,
      // 21.7).
      const SDL_FRect target{c.x - width * 0.5f, c.y - height * 0.5f, width, height};
      const int flip =
          (c.mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (c.mirrorY ? SDL_FLIP_VERTICAL : 0);
      SDL_RenderCopyExF(reference.renderer(), reference.Texture(*c.image, c.transparent, c.state),
                        nullptr, &target, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    } else {
      const float size = static_cast<float>(c.scale);
      // The rectangle runs from (x, y) to (x + size, y + size), filled, with thickness 0.
      backend_->DrawRect(c.x, c.y, c.x + size, c.y + size, c.colour, true, 0, c.state);
      // SDL's geometry with the backend's mesh: a white pixel coloured by the
      // vertices.
      const auto tinted = [&](uint32_t channel, int tint) {
        // Rounds channel * tint / 255 to nearest: 200 with tint 128 gives (25600 + 127) / 255 =
        // 100.
        return static_cast<Uint8>(((channel & 0xFF) * tint + 127) / 255);
      };
      // Red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; alpha is 255 with
      // blending off, otherwise the blend parameter.
      const SDL_Color colour{tinted(c.colour >> 16, c.state.tintR),
                             tinted(c.colour >> 8, c.state.tintG), tinted(c.colour, c.state.tintB),
                             static_cast<Uint8>(c.state.blendMode == kBlendNone
                                                    ? 255
                                                    : c.state.blendParam)};
      kit::Image white;
      white.sheet = TwoToneSheet(1, 1, {255, 255, 255}, {255, 255, 255});
      white.width = white.height = 1;
      // Made with the plain state, so its colour and alpha modulation stay neutral and only the
      // vertex colour carries tint and alpha.
      SDL_Texture* texture = reference.Texture(white, false, plain);
      // The case's own blend mode replaces the one the plain state set.
      SDL_SetTextureBlendMode(texture, SdlReference::Blend(false, c.state));
      sdl::MeshBuilder meshes;
      // The mesh belongs to `meshes`, which lives until after the draw below.
      const sdl::Mesh& mesh = meshes.Rect(c.x, c.y, c.x + size, c.y + size, true, 0, colour);
      SDL_RenderGeometry(reference.renderer(), texture, mesh.vertices.data(),
                         static_cast<int>(mesh.vertices.size()), mesh.indices.data(),
                         static_cast<int>(mesh.indices.size()));
    }
    EXPECT_TRUE(SameFrame(Shot(), reference.Frame()));
  }
  // Twice over, so the second draw comes from what the first one kept.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    SdlReference reference(64, 64);
    reference.Clear(background);
    backend_->Clear(background.r, background.g, background.b);
    // Axis-aligned with fractional edges, so the edge pixels are partly covered.
    const kit::Point corners[4] = {{4.5f, 6.25f}, {58.5f, 6.25f}, {58.5f, 50.75f}, {4.5f, 50.75f}};
    const kit::DrawState state = StateOf(kBlendAlpha, 180, {200, 255, 100});
    backend_->DrawImageQuad(1, tile, corners, true, state);
    sdl::MeshBuilder meshes;
    // The vertex colour carries the draw state's tint and alpha, since the texture is made with
    // the plain state.
    const sdl::Mesh& mesh = meshes.QuadGrid(corners, {200, 255, 100, 180}, 1);
    SDL_Texture* texture = reference.Texture(tile, true, plain);
    SDL_RenderGeometry(reference.renderer(), texture, mesh.vertices.data(),
                       static_cast<int>(mesh.vertices.size()), mesh.indices.data(),
                       static_cast<int>(mesh.indices.size()));
    EXPECT_TRUE(SameFrame(Shot(), reference.Frame())) << "stretched quad";
  }
}

// Window boxes stretch 6x6 tiles over hundreds of pixels; no part of such a
// stretch may come out as flat white.
TEST_F(OffscreenBackend, SmallTileStretchesEvenly) {
  const kit::Image image = Upload(TwoToneSheet(6, 6, kRed, kRed));
  // A 60 x 6 strip, a 6 x 52 column and a trapezoid.
  const kit::Point wide[4] = {{2, 2}, {62, 2}, {62, 8}, {2, 8}};
  const kit::Point tall[4] = {{2, 10}, {8, 10}, {8, 62}, {2, 62}};
  const kit::Point skewed[4] = {{24, 12}, {50, 12}, {62, 60}, {12, 60}};
  backend_->Clear(0, 0, 0);
  for (const auto* corners : {wide, tall, skewed}) {
    backend_->DrawImageQuad(1, image, corners, true, kit::DrawState{});
  }
  const kit::Pixels& frame = Shot();
  // Probes every third pixel along the middle of each shape; at y 36 the trapezoid spans x 18 to
  // 56, so x 22 to 51 lie inside.
  for (int x = 3; x < 62; x += 3) EXPECT_TRUE(PixelNear(frame, x, 5, kRed)) << x;
  for (int y = 11; y < 62; y += 3) EXPECT_TRUE(PixelNear(frame, 5, y, kRed)) << y;
  for (int x = 22; x < 54; x += 3) EXPECT_TRUE(PixelNear(frame, x, 36, kRed)) << x;
}

TEST_F(OffscreenBackend, RotationTurnsClockwiseAroundTheCentre) {
  // Red left half and blue right half, 20 x 10, centred at (32, 32).
  const kit::Image image = Upload(TwoToneSheet(20, 10, kRed, kBlue));
  const struct {
    double angle, scale;
    bool mirrorX;
    int probeOffset;  // how far above and below the centre the halves land
    Rgb above, below, beside;
  } cases[] = {
      {0, 1, false, 3, kRed, kRed, kRed},  // unturned: red left half spans the centre row
      {kQuarterTurn, 1, false, 7, kRed, kBlue, kBlack},
      {kQuarterTurn, 1, true, 7, kBlue, kRed, kBlack},
      {kQuarterTurn, 2, false, 16, kRed, kBlue, kBlack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "angle " << c.angle << " scale " << c.scale << " mirror " << c.mirrorX);
    backend_->Clear(0, 0, 0);
    backend_->DrawImageRotated(1, image, 32, 32, c.scale, c.angle, true, c.mirrorX, false, false,
                               kit::DrawState{});
    const kit::Pixels& frame = Shot();
    if (c.angle == 0) {
      // Unturned, the image spans x 22 to 42 and y 27 to 37: (25, 29) is red, (39, 32) blue, and
      // (32, 24) above it black.
      EXPECT_TRUE(PixelNear(frame, 25, 32 - c.probeOffset, c.above));
      EXPECT_TRUE(PixelNear(frame, 39, 32, kBlue));
      EXPECT_TRUE(PixelNear(frame, 32, 32 - 8, kBlack));
      continue;
    }
    // A clockwise quarter turn puts the red half above, and the image becomes 10 wide and 20 tall.
    // Probes 7 above and below land on each half, and 7 beside the centre is outside. At scale 2
    // these become 16 and 40 tall. Mirroring first swaps the halves. The tolerance is 8 for the
    // turned edges.
    EXPECT_TRUE(PixelNear(frame, 32, 32 - c.probeOffset, c.above, 8));
    EXPECT_TRUE(PixelNear(frame, 32, 32 + c.probeOffset, c.below, 8));
    EXPECT_TRUE(PixelNear(frame, 32 - c.probeOffset, 32, c.beside));
  }
}

TEST_F(OffscreenBackend, DrawingGoesOnAfterTheScreenIsResized) {
  const kit::Image image = Upload(TwoToneSheet(4, 4, kRed, kRed));
  backend_->Clear(0, 0, 0);
  backend_->DrawImageRotated(1, image, 2, 2, 1.0, 0, true, false, false, true, kit::DrawState{});
  Shot();
  kit::ScreenSettings screen;
  screen.width = 40;
  screen.height = 24;
  // The next read-back frame must have the new size and still hold what is drawn.
  backend_->ApplyScreenSettings(screen);
  backend_->Clear(0, 0, 0);
  backend_->DrawImageRotated(1, image, 30, 20, 1.0, 0, true, false, false, true, kit::DrawState{});
  const kit::Pixels& frame = Shot();
  EXPECT_EQ(frame.width, 40);
  EXPECT_EQ(frame.height, 24);
  EXPECT_TRUE(PixelNear(frame, 30, 20, kRed));
}

// Thresholds that mid grey (128) and pure red both fail.
bool IsBright(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool IsReddish(Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; }

// The lowest row holding a matching pixel; -1 for none.
int LowestRow(const kit::Pixels& frame, bool (*match)(Rgb)) {
  for (int y = frame.height - 1; y >= 0; --y) {
    if (CountPixels(frame, y, y + 1, match) > 0) return y;
  }
  return -1;
}

TEST_F(OffscreenBackend, TextDrawsGlyphsWithTheirEdgeAndLines) {
  if (!sdl::DefaultFontFace()) GTEST_SKIP() << "no Japanese face installed";
  // 128 tall, so a second line of 28-pixel text fits below the first.
  StartWith(sdl::Options{}, 64, 128);
  kit::Font font;
  font.size = 28;
  font.token = backend_->CreateFont(28, 4, kFontTypeAntialiasing);
  backend_->Clear(0, 0, 0);
  backend_->DrawText(1, font, 2, 2, "あA", 0xFFFFFF, 0, kit::DrawState{});
  // A copy, since the next Shot overwrites the frame this one refers to.
  const kit::Pixels plain = Shot();
  EXPECT_GT(CountPixels(plain, 0, 128, IsBright), 30);
  // With edge colour 0 no red edge is drawn.
  EXPECT_EQ(CountPixels(plain, 0, 128, IsReddish), 0);
  const int lastRow = LowestRow(plain, IsBright);

  backend_->Clear(0, 0, 0);
  backend_->DrawText(1, font, 2, 2, "あ\nA", 0xFFFFFF, 0xFF0000, kit::DrawState{});
  const kit::Pixels& edged = Shot();
  EXPECT_GT(CountPixels(edged, 0, 128, IsReddish), 20) << "edge";
  // The second line, after the line feed, must have bright pixels below the lowest bright row of
  // the one-line draw.
  EXPECT_GT(CountPixels(edged, lastRow + 2, 128, IsBright), 10) << "second line";
}

TEST_F(OffscreenBackend, DebugTextLiesOverEverythingDrawn) {
  if (!sdl::DefaultFontFace()) GTEST_SKIP() << "no Japanese face installed";
  const auto greyScreen = [this] {
    backend_->Clear(0, 0, 0);
    backend_->DrawRect(0, 0, 64, 64, 0x808080, true, 0, kit::DrawState{});
  };
  greyScreen();
  const kit::Pixels oneLine = Shot("DEBUG");
  EXPECT_GT(CountPixels(oneLine, 0, 64, IsBright), 20);
  // The debug text leaves the corner at (60, 60) as the grey drawn.
  EXPECT_TRUE(PixelNear(oneLine, 60, 60, {128, 128, 128}));

  greyScreen();
  const kit::Pixels& twoLines = Shot("DEBUG\nDEBUG");
  // Compared against the copied one-line frame, which Shot has not overwritten.
  EXPECT_GT(CountPixels(twoLines, LowestRow(oneLine, IsBright) + 2, 64, IsBright), 20)
      << "a line feed starts a second line";
}

TEST_F(OffscreenBackend, FixedClockFrameLimitAndReadBackFollowPresentedFrames) {
  sdl::Options options;
  options.closeAfterFrames = 3;
  options.captureFrames = {2};
  std::vector<int> told;
  options.beforePresent = [&told](int frame) { told.push_back(frame); };
  StartWith(options);
  // The fixed clock starts at 0 and moves kFixedFrameMicroseconds for each Present, whatever the
  // real time.
  EXPECT_EQ(backend_->Microseconds(), 0);
  for (int frame = 1; frame <= 3; ++frame) {
    EXPECT_EQ(backend_->Pump(), 0) << "before frame " << frame;
    backend_->Clear(0, 0, 0);
    EXPECT_EQ(backend_->Present(""), 0);
    EXPECT_EQ(backend_->Microseconds(), frame * kit::kFixedFrameMicroseconds);
  }
  // After the third frame, the frame limit makes Pump return nonzero.
  EXPECT_NE(backend_->Pump(), 0);
  // Only frame 2 is read back, since the options name it; beforePresent is still called for every
  // frame.
  EXPECT_EQ(captured_, std::vector<int>{2});
  EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
}

TEST_F(OffscreenBackend, ScriptedInputStandsInForTheDevices) {
  sdl::Options options;
  options.input.emplace();
  options.input->HoldKey(kKeyEnter, 1, 2);
  options.input->TurnWheel(3, 1);
  options.input->TurnWheel(-1, 2);
  StartWith(options);
  kit::InputState state;
  backend_->SampleInput(state);
  // No frame has been presented yet, so the key held from frame 1 is not down.
  EXPECT_EQ(state.keys[kKeyEnter], 0) << "frame 0";

  backend_->Present("");
  backend_->SampleInput(state);
  EXPECT_EQ(state.keys[kKeyEnter], 1);
  // The turn of 3 scripted for frame 1; a second take finds nothing.
  EXPECT_EQ(backend_->TakeMouseWheel(), 3);
  EXPECT_EQ(backend_->TakeMouseWheel(), 0) << "taken once";

  backend_->Present("");
  backend_->Present("");
  backend_->SampleInput(state);
  EXPECT_EQ(state.keys[kKeyEnter], 0);
  // Frames 2 and 3 pass before the next take, and only frame 2's turn of -1 was scripted.
  EXPECT_EQ(backend_->TakeMouseWheel(), -1) << "turns of frames not yet read add up";
}

TEST(SdlKeyTable, ScancodesGiveTheClassicKeyCodes) {
  const struct {
    SDL_Scancode scancode;
    int code;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},   {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_RETURN, 28},
      {SDL_SCANCODE_UP, 200},     {SDL_SCANCODE_LEFT, 203},     {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_DOWN, 208},   {SDL_SCANCODE_A, 0x1E},       {SDL_SCANCODE_Z, 0x2C},
      {SDL_SCANCODE_1, 0x02},     {SDL_SCANCODE_SPACE, 0x39},   {SDL_SCANCODE_RSHIFT, 0x36},
      {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_F12, 0x58},     {SDL_SCANCODE_KP_ENTER, 0x9C},
      {SDL_SCANCODE_KP_5, 0x4C},
  };
  for (const auto& c : cases) {
    Uint8 sdlState[SDL_NUM_SCANCODES] = {};
    // One key down at a time; every other one of the 256 classic codes must stay 0.
    sdlState[c.scancode] = 1;
    uint8_t keys[256];
    sdl::ReadKeys(sdlState, SDL_NUM_SCANCODES, keys);
    for (int code = 0; code < 256; ++code) {
      EXPECT_EQ(keys[code], code == c.code ? 1 : 0)
          << SDL_GetScancodeName(c.scancode) << " at code " << code;
    }
  }
  // Left, middle and the second extra button give bits 1, 4 and 16.
  EXPECT_EQ(sdl::MouseButtonMask(SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_X2MASK),
            1 | 4 | 16);
}

TEST(SdlWindowIcon, OnlyTheLanternResourceHasAnIcon) {
  const std::optional<kit::Pixels> icon = sdl::WindowIconPixels(101);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 32);
  EXPECT_EQ(icon->height, 32);
  // 32 x 32 pixels of 4 bytes each, 4096 bytes.
  EXPECT_EQ(icon->rgba.size(), 32u * 32u * 4u);
  EXPECT_FALSE(sdl::WindowIconPixels(100));
}

}  // namespace

namespace {

TEST_F(OffscreenBackend, AReleasedSheetLetsGoOfItsPixelsAndIsDrawnNoMore) {
  auto sheet = TwoToneSheet(8, 8, {255, 0, 0}, {255, 0, 0});
  // Watches the sheet without holding it, so use_count shows who still does.
  const std::weak_ptr<const kit::Pixels> held = sheet;
  const kit::Image image = Upload(std::move(sheet));
  backend_->Clear(0, 0, 0);
  backend_->DrawImageRotated(1, image, 32, 32, 4.0, 0.0, false, false, false, true, kit::DrawState{});
  EXPECT_TRUE(PixelNear(Shot(), 32, 32, {255, 0, 0}));

  backend_->ReleaseSheet(image.sheetToken);
  // After the release, only the copy inside `image` is left holding the pixels.
  EXPECT_EQ(held.use_count(), 1);  // the test's own image alone holds it
  backend_->Clear(0, 0, 0);
  backend_->DrawImageRotated(1, image, 32, 32, 4.0, 0.0, false, false, false, true, kit::DrawState{});
  // The same draw after the release leaves the cleared black.
  EXPECT_TRUE(PixelNear(Shot(), 32, 32, {0, 0, 0}));
}

}  // namespace
