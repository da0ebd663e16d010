/*
 * Implements the kit's backend on SDL. Start brings SDL up, forcing the offscreen video driver (or
 * dummy) when asked, then opens either a window with a vsynced renderer or a software renderer
 * over an in-memory surface, and after that the fonts, pad and sound. Every draw turns the kit's
 * DrawState into a Paint (blend mode, tint and alpha) and then draws either a textured copy from
 * TextureStore or a MeshBuilder mesh; shapes are meshes of a 1x1 white sheet. On SDL's software
 * renderer, stretched copies go through ScaledCopies and one-colour upright rectangles become
 * rectangle fills. Present counts frames, and that count drives the fixed clock, scripted input,
 * captures and closeAfterFrames.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/kit.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/input_devices.h"
#include "platform/sdl/pixel_formats.h"
#include "platform/sdl/scaled_copies.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/text_renderer.h"
#include "platform/sdl/texture_store.h"
#include "platform/sdl/window_icon.h"

namespace sdl {
namespace {

constexpr int kDebugFontSize = 16;
constexpr uint32_t kDebugTextColour = 0xFFFFFF;
constexpr uint32_t kDebugEdgeColour = 0x101010;  // dark, but not 0, which means "no edge"
// Pixels from the screen's top-left corner at which Present draws the debug text.
constexpr float kDebugTextMargin = 2;
// Upper bound on the cell count handed to QuadGrid for a quad that is not a parallelogram.
constexpr int kQuadCells = 8;

// A parallelogram maps exactly with two triangles. Other quads are cut into
// a grid so the picture bends smoothly, but never into cells under two
// texels: SDL's software rasteriser draws such cells as flat colour.
int QuadCellsFor(const kit::Point corners[4], const kit::Image& image) {
  // In a parallelogram the diagonals share a midpoint, so corner 0 plus corner 2 equals corner 1
  // plus corner 3. For example, (0,0),(10,0),(10,5),(0,5) gives 0+10-10-0 = 0 on x.
  const float skewX = corners[0].x + corners[2].x - corners[1].x - corners[3].x;
  const float skewY = corners[0].y + corners[2].y - corners[1].y - corners[3].y;
  if (std::fabs(skewX) < 0.01f && std::fabs(skewY) < 0.01f) return 1;
  // Half the image's shorter side, kept within 1..kQuadCells. A 10x6 image gives 3 cells (2 texels
  // each over 6), a 40x40 image gives 20, cut to 8, and a 1-pixel-high image gives 0, raised to 1.
  return std::clamp(std::min(image.width, image.height) / 2, 1, kQuadCells);
}
// 180/pi. The kit passes angles in radians, while SDL_RenderCopyExF takes degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Clamps before the cast so out-of-range values saturate instead of wrapping: 300 becomes 255, and
// -5 becomes 0.
Uint8 Channel(int value) { return static_cast<Uint8>(std::clamp(value, 0, 255)); }

// How a draw mixes with the target: the SDL blend mode, the tint and the
// alpha scale of the kit's draw state.
struct Paint {
  SDL_BlendMode blend;
  SDL_Color modulation;
};

// By default the draw blends only when the image is transparent, is tinted by the state and keeps
// full alpha. An alpha or additive blend state overrides the blend mode whatever `transparent`
// says and uses blendParam as the alpha. For example, kBlendAlpha with blendParam 128 gives
// SDL_BLENDMODE_BLEND at alpha 128.
Paint PaintOf(const kit::DrawState& state, bool transparent) {
  Paint paint{transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE,
              {Channel(state.tintR), Channel(state.tintG), Channel(state.tintB), 255}};
  if (state.blendMode == kBlendAlpha) {
    paint.blend = SDL_BLENDMODE_BLEND;
    paint.modulation.a = Channel(state.blendParam);
  } else if (state.blendMode == kBlendAdd) {
    paint.blend = SDL_BLENDMODE_ADD;
    paint.modulation.a = Channel(state.blendParam);
  }
  return paint;
}

// A shape's 0xRRGGBB colour under the paint's tint and alpha.
SDL_Color ShapeColour(uint32_t colour, const Paint& paint) {
  // Multiplies an 8-bit channel by the tint, rounding to the nearest value. Channel 200 with tint
  // 128 gives (25600+127)/255 = 100, and tint 255 leaves 200 unchanged.
  const auto scale = [](uint32_t channel, Uint8 tint) {
    return static_cast<Uint8>(((channel & 0xFF) * tint + 127) / 255);
  };
  // The shifts pick R, G and B out of 0xRRGGBB, and the mask inside `scale` drops the higher
  // bytes. Alpha is the paint's alone.
  return SDL_Color{scale(colour >> 16, paint.modulation.r), scale(colour >> 8, paint.modulation.g),
                   scale(colour, paint.modulation.b), paint.modulation.a};
}

// Blend and modulation stay on the texture between draws, and a texture is shared by every draw of
// its image. Setting all three each time keeps an earlier draw's tint or alpha from carrying over.
void ApplyToTexture(SDL_Texture* texture, const Paint& paint) {
  SDL_SetTextureBlendMode(texture, paint.blend);
  SDL_SetTextureColorMod(texture, paint.modulation.r, paint.modulation.g, paint.modulation.b);
  SDL_SetTextureAlphaMod(texture, paint.modulation.a);
}

// A quit request and the window's close button both count as closing.
bool IsCloseEvent(const SDL_Event& event) {
  return event.type == SDL_QUIT ||
         (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

class SdlBackend final : public kit::Backend {
 public:
  // clockStart_ is taken here, not in Start, so Microseconds counts from when the backend was
  // made. The opaque white 1x1 sheet is registered with the texture store like any uploaded sheet,
  // so shape draws can ask TextureFor for it.
  explicit SdlBackend(const Options& options)
      : options_(options), clockStart_(SDL_GetPerformanceCounter()) {
    auto white = std::make_shared<kit::Pixels>();
    white->width = white->height = 1;
    white->rgba = {255, 255, 255, 255};
    whitePixel_.sheetToken = textures_.Add(white);
    whitePixel_.width = whitePixel_.height = 1;
    whitePixel_.sheet = std::move(white);
  }
  // Releases SDL even if the caller never called Stop; Stop does nothing when not started.
  ~SdlBackend() override { Stop(); }

  bool Start(const kit::ScreenSettings& settings) override;
  void Stop() override;
  void ApplyScreenSettings(const kit::ScreenSettings& settings) override;

  int Present(const std::string& debugText) override;
  int Pump() override;
  int Clear(int r, int g, int b) override;
  int64_t Microseconds() override;
  void WaitForAnyKey() override;

  int UploadSheet(const std::shared_ptr<const kit::Pixels>& sheet) override {
    return textures_.Add(sheet);
  }

  // Both the sheet and its kept scaled copies go, so no scaled copy outlives its sheet.
  void ReleaseSheet(int token) override {
    textures_.Remove(token);
    scaled_.Forget(token);
  }
  // Thickness and type are ignored. The returned handle is TextRenderer's 1-based font token.
  int CreateFont(int size, int /*thickness*/, int /*type*/) override { return text_.AddFont(size); }

  void DrawImageRotated(int handle, const kit::Image& image, float cx, float cy, double scale,
                        double angle, bool transparent, bool mirrorX, bool mirrorY,
                        bool integerCentre, const kit::DrawState& state) override;
  void DrawImageQuad(int handle, const kit::Image& image, const kit::Point corners[4],
                     bool transparent, const kit::DrawState& state) override;
  void DrawRect(float x1, float y1, float x2, float y2, uint32_t colour, bool filled,
                float thickness, const kit::DrawState& state) override;
  void DrawCircle(float cx, float cy, float radius, int segments, uint32_t colour, bool filled,
                  float thickness, const kit::DrawState& state) override;
  void DrawText(int fontHandle, const kit::Font& font, float x, float y, std::string_view text,
                uint32_t colour, uint32_t edgeColour, const kit::DrawState& state) override;
  // Every draw carries its state; there is nothing to record.
  void StateChanged(const kit::DrawState&) override {}

  void SampleInput(kit::InputState& out) override;
  int TakeMouseWheel() override;

  // Start passes mixer_ to OpenAudio, so a mixer given after Start is not heard until the next
  // Start.
  void UseMixer(std::shared_ptr<kit::Mixer> mixer) override { mixer_ = std::move(mixer); }

 private:
  bool OpenScreen();
  void CloseScreen();
  void ApplyIcon();
  void DrawMesh(const Mesh& mesh, SDL_Texture* texture, SDL_BlendMode blend);
  bool CopyScaled(const kit::Image& image, const SDL_FRect& target, SDL_RendererFlip flip,
                  const Paint& paint);
  bool FillRectangle(const SDL_FRect& target, const Paint& paint);
  void DrawTextTexture(const TextTexture& text, float x, float y, const Paint& paint);
  void CaptureFrame(int frame);
  // With closeAfterFrames 3 the end comes once the third Present returns; 0 ends at once, and -1
  // never ends by count.
  bool Ended() const {
    return closed_ || (options_.closeAfterFrames >= 0 && presented_ >= options_.closeAfterFrames);
  }

  const Options options_;
  const Uint64 clockStart_;
  bool started_ = false;
  bool closed_ = false;
  // Presents since construction; frame n is the n-th Present. It drives the fixed clock, scripted
  // input, captures and closeAfterFrames.
  int presented_ = 0;
  // Starts at 0 and never moves backwards, so each scripted wheel turn is counted once.
  int scriptWheelRead_ = 0;  // the last frame whose scripted wheel turns were taken
  kit::ScreenSettings screen_;
  SDL_Window* window_ = nullptr;
  // Only offscreen: the surface the software renderer draws into. It is freed after the renderer.
  SDL_Surface* offscreenTarget_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // SDL's software renderer: a display without a usable GPU, or offscreen.
  bool software_ = false;
  TextureStore textures_;
  ScaledCopies scaled_;  // used only by the software renderer
  MeshBuilder meshes_;
  // Shapes are triangles of this pixel coloured by their vertices, so every
  // draw goes through the same textured path (see geometry.cpp).
  kit::Image whitePixel_;
  TextRenderer text_;
  // 0 until the debug font is added; AddFont's tokens start at 1, so 0 means none.
  int debugFont_ = 0;
  InputDevices devices_;
  std::shared_ptr<kit::Mixer> mixer_;
  std::unique_ptr<AudioDevice> audio_;  // null: no device, the game runs silent
};

bool SdlBackend::Start(const kit::ScreenSettings& settings) {
  // A second Start keeps the running screen and does not apply `settings`.
  if (started_) return true;
  // Stored before OpenScreen, which reads size, position, title and icon from screen_.
  screen_ = settings;
  Uint32 subsystems = SDL_INIT_VIDEO;
  if (options_.offscreen) {
    // Whatever the environment says, offscreen means no display at all.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  } else {
    subsystems |= SDL_INIT_GAMECONTROLLER;
  }
  // When SDL cannot start with the offscreen driver, an offscreen run tries the dummy driver
  // before giving up.
  int result = SDL_Init(subsystems);
  if (result != 0 && options_.offscreen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    result = SDL_Init(subsystems);
  }
  if (result != 0) {
    std::fprintf(stderr, "Cannot start SDL: %s\n", SDL_GetError());
    return false;
  }
  // Set after SDL_Init and before any texture exists, so every texture scales linearly.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (!OpenScreen()) {
    std::fprintf(stderr, "Cannot open the screen: %s\n", SDL_GetError());
    // Undoes a partly opened screen and SDL itself. started_ stays false, so Stop would not clean
    // them up.
    CloseScreen();
    SDL_Quit();
    return false;
  }
  // Not fatal: while TTF is not started, FontOf returns null and text draws nothing.
  if (!text_.Start()) std::fprintf(stderr, "Cannot start the font renderer: %s\n", TTF_GetError());
  // Font slots survive Stop, so the debug font is added only once across restarts.
  if (!debugFont_) debugFont_ = text_.AddFont(kDebugFontSize);
  // An offscreen run gets no game pad and no sound.
  if (!options_.offscreen) {
    devices_.OpenPad();
    audio_ = OpenAudio(mixer_);
  }
  started_ = true;
  return true;
}

// Order matters. The audio device must go before SDL_Quit, and TextRenderer's and the stores'
// textures go before CloseScreen destroys their renderer.
void SdlBackend::Stop() {
  if (!started_) return;
  audio_.reset();
  text_.Stop();
  devices_.Close();
  CloseScreen();
  SDL_Quit();
  started_ = false;
}

bool SdlBackend::OpenScreen() {
  // A zero or negative size becomes 1, here and in ApplyScreenSettings.
  const int width = std::max(1, screen_.width), height = std::max(1, screen_.height);
  if (options_.offscreen) {
    offscreenTarget_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kOffscreenFormat);
    if (!offscreenTarget_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(offscreenTarget_);
    software_ = true;
    return renderer_ != nullptr;
  }
  window_ = SDL_CreateWindow(screen_.title.c_str(), screen_.windowX, screen_.windowY, width, height,
                             SDL_WINDOW_SHOWN);
  if (!window_) return false;
  ApplyIcon();
  // Index -1 lets SDL choose the first renderer that supports vsync.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  SDL_RendererInfo info;
  // A windowed run can still end up on SDL's software renderer. Then software_ turns on the
  // ScaledCopies and rectangle-fill shortcuts, just as offscreen does.
  software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  return renderer_ != nullptr;
}

// Textures and rendered texts die with their renderer, so they go first.
void SdlBackend::CloseScreen() {
  // Every handle is checked, so this also works after a partly failed OpenScreen.
  textures_.DropTextures();
  scaled_.Drop();
  text_.DropTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (offscreenTarget_) SDL_FreeSurface(offscreenTarget_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  offscreenTarget_ = nullptr;
  window_ = nullptr;
}

void SdlBackend::ApplyIcon() {
  std::optional<kit::Pixels> icon = WindowIconPixels(screen_.iconResource);
  if (!icon) return;
  // The surface only borrows icon's bytes, so it is freed while `icon` is still alive.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon->rgba.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void SdlBackend::ApplyScreenSettings(const kit::ScreenSettings& settings) {
  const kit::ScreenSettings before = screen_;
  // Stored even before Start, so Start opens the screen with the latest settings.
  screen_ = settings;
  if (!started_) return;
  const bool resized = before.width != settings.width || before.height != settings.height;
  // Offscreen there is no window, so only a size change matters. It rebuilds the surface and the
  // renderer, which drops every texture and text.
  if (options_.offscreen) {
    if (resized) {
      CloseScreen();
      // A failure leaves no renderer: the next Clear or Present reports it.
      if (!OpenScreen()) std::fprintf(stderr, "Cannot resize the screen: %s\n", SDL_GetError());
    }
    return;
  }
  if (resized) {
    // Position, title and icon are changed only when they differ, so an unchanged settings call
    // does not touch the window.
    SDL_SetWindowSize(window_, std::max(1, settings.width), std::max(1, settings.height));
  }
  if (before.windowX != settings.windowX || before.windowY != settings.windowY) {
    SDL_SetWindowPosition(window_, settings.windowX, settings.windowY);
  }
  if (before.title != settings.title) SDL_SetWindowTitle(window_, settings.title.c_str());
  if (before.iconResource != settings.iconResource) ApplyIcon();
}

int SdlBackend::Present(const std::string& debugText) {
  // No renderer, as after a failed resize, reports -1 without counting a frame.
  if (!renderer_) return -1;
  if (!debugText.empty()) {
    if (const TextTexture* text =
            text_.Render(renderer_, debugFont_, debugText, kDebugTextColour, kDebugEdgeColour)) {
      // The debug text uses the default draw state, blended because text always has transparent
      // edges.
      DrawTextTexture(*text, kDebugTextMargin, kDebugTextMargin, PaintOf(kit::DrawState{}, true));
    }
  }
  // The frame about to be shown; the first Present is frame 1.
  const int frame = presented_ + 1;
  // The read-back happens before SDL_RenderPresent, so it reads the frame just drawn.
  if (options_.onFrame && options_.captureFrames.count(frame)) CaptureFrame(frame);
  if (options_.beforePresent) options_.beforePresent(frame);
  SDL_RenderPresent(renderer_);
  presented_ = frame;
  return 0;
}

void SdlBackend::CaptureFrame(int frame) {
  kit::Pixels pixels;
  if (SDL_GetRendererOutputSize(renderer_, &pixels.width, &pixels.height) != 0) return;
  // Computed in size_t so that width times height times 4 is not done in int.
  pixels.rgba.resize(static_cast<size_t>(pixels.width) * pixels.height * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(),
                           pixels.width * 4) != 0) {
    std::fprintf(stderr, "Cannot read back frame %d: %s\n", frame, SDL_GetError());
    return;
  }
  // The screen has no transparency; what blending left in the alpha channel
  // means nothing.
  for (size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
  // The pixels are handed over by reference and live only until this returns.
  options_.onFrame(frame, pixels);
}

int SdlBackend::Pump() {
  SDL_Event event;
  // Drains every pending event. Before Start, or after Stop, it polls nothing.
  while (started_ && SDL_PollEvent(&event)) {
    if (IsCloseEvent(event)) closed_ = true;
    devices_.HandleEvent(event);
  }
  // Returns 1 once the window was closed or the frame limit is reached, and 0 otherwise.
  return Ended() ? 1 : 0;
}

int SdlBackend::Clear(int r, int g, int b) {
  if (!renderer_) return -1;
  // With no blending the clear writes its colour exactly, whatever mode an earlier fill left.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Channel(r), Channel(g), Channel(b), 255);
  return SDL_RenderClear(renderer_) == 0 ? 0 : -1;
}

int64_t SdlBackend::Microseconds() {
  // Each present moves the clock by exactly one frame: after 3 presents it reads 3 *
  // kit::kFixedFrameMicroseconds, whatever the real time.
  if (options_.fixedClock) return presented_ * kit::kFixedFrameMicroseconds;
  const Uint64 ticks = SDL_GetPerformanceCounter() - clockStart_;
  const Uint64 perSecond = SDL_GetPerformanceFrequency();
  // Whole seconds and the remainder are scaled apart so that ticks times 1000000 cannot overflow
  // 64 bits. For example, 2.5e9 ticks at 1e9 a second gives 2*1000000 + 5e8*1000000/1e9 = 2500000.
  return static_cast<int64_t>(ticks / perSecond * 1000000 +
                              ticks % perSecond * 1000000 / perSecond);
}

void SdlBackend::WaitForAnyKey() {
  // Returns at once offscreen, before Start, or when the run has already ended.
  if (options_.offscreen || !started_ || Ended()) return;
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (IsCloseEvent(event)) {
        closed_ = true;
        return;
      }
      // Other events still reach the devices, so pad, mouse and key state stay current while
      // waiting.
      devices_.HandleEvent(event);
      // Key repeats are skipped, so only a fresh press ends the wait.
      if (event.type == SDL_KEYDOWN && !event.key.repeat) return;
    }
    // Sleeps 10 ms between empty polls instead of spinning.
    SDL_Delay(10);
  }
}

void SdlBackend::DrawImageRotated(int /*handle*/, const kit::Image& image, float cx, float cy,
                                  double scale, double angle, bool transparent, bool mirrorX,
                                  bool mirrorY, bool integerCentre, const kit::DrawState& state) {
  // For example, a 32x20 image at scale 1.5 gives a 48x30 target.
  const float width = static_cast<float>(image.width * scale);
  const float height = static_cast<float>(image.height * scale);
  // The integer form keeps the top-left on whole pixels, so an unscaled image
  // lands on the pixel grid without resampling.
  const float halfWidth = integerCentre ? std::floor(width * 0.5f) : width * 0.5f;
  const float halfHeight = integerCentre ? std::floor(height * 0.5f) : height * 0.5f;
  const SDL_FRect target{cx - halfWidth, cy - halfHeight, width, height};
  const auto flip = static_cast<SDL_RendererFlip>((mirrorX ? SDL_FLIP_HORIZONTAL : 0) |
                                                  (mirrorY ? SDL_FLIP_VERTICAL : 0));
  const Paint paint = PaintOf(state, transparent);
  // Only unrotated draws can use a kept scaled copy. When CopyScaled declines, the draw falls
  // through to SDL's rotated copy.
  if (angle == 0 && CopyScaled(image, target, flip, paint)) return;
  SDL_Texture* texture = textures_.TextureFor(renderer_, image);
  if (!texture) return;
  ApplyToTexture(texture, paint);
  // A null centre rotates about the target's middle.
  SDL_RenderCopyExF(renderer_, texture, nullptr, &target, angle * kDegreesPerRadian, nullptr, flip);
}

void SdlBackend::DrawImageQuad(int /*handle*/, const kit::Image& image, const kit::Point corners[4],
                               bool transparent, const kit::DrawState& state) {
  const Paint paint = PaintOf(state, transparent);
  // The tint and alpha travel in the vertex colours, as DrawMesh expects.
  const Mesh& mesh = meshes_.QuadGrid(corners, paint.modulation, QuadCellsFor(corners, image));
  if (software_) {
    const std::optional<SDL_FRect> rectangle = AsRectangle(mesh);
    // On the software renderer, a quad that is an upright rectangle becomes a kept scaled copy
    // instead of a textured mesh.
    if (rectangle && CopyScaled(image, *rectangle, SDL_FLIP_NONE, paint)) return;
  }
  DrawMesh(mesh, textures_.TextureFor(renderer_, image), paint.blend);
}

void SdlBackend::DrawRect(float x1, float y1, float x2, float y2, uint32_t colour, bool filled,
                          float thickness, const kit::DrawState& state) {
  // Shapes blend only under an alpha or additive draw state, never because of transparency.
  const Paint paint = PaintOf(state, false);
  const Mesh& mesh = meshes_.Rect(x1, y1, x2, y2, filled, thickness, ShapeColour(colour, paint));
  if (software_) {
    const std::optional<SDL_FRect> rectangle = AsRectangle(mesh);
    // The vertex colour is the tinted shape colour, so it becomes the fill colour under the same
    // blend mode.
    if (rectangle && FillRectangle(*rectangle, Paint{paint.blend, mesh.vertices[0].color})) return;
  }
  DrawMesh(mesh, textures_.TextureFor(renderer_, whitePixel_), paint.blend);
}

void SdlBackend::DrawCircle(float cx, float cy, float radius, int segments, uint32_t colour,
                            bool filled, float thickness, const kit::DrawState& state) {
  const Paint paint = PaintOf(state, false);
  // Circles always go through the mesh path; there is no rectangle shortcut for them.
  DrawMesh(meshes_.Circle(cx, cy, radius, segments, filled, thickness, ShapeColour(colour, paint)),
           textures_.TextureFor(renderer_, whitePixel_), paint.blend);
}

// SDL's software renderer draws a stretched or mirrored copy (and a mesh
// that is one upright rectangle of a picture) by scaling the picture into
// new surfaces first, every time. The scaled picture is kept instead and
// copied as it is, which gives the same pixels; false leaves the draw to
// SDL: another renderer, a plain copy, nothing to scale, or an opaque
// mirrored copy (which SDL draws through masks).
bool SdlBackend::CopyScaled(const kit::Image& image, const SDL_FRect& target,
                            SDL_RendererFlip flip, const Paint& paint) {
  if (!software_) return false;
  // SDL cuts the target down to whole pixels before it scales.
  const int width = static_cast<int>(target.w), height = static_cast<int>(target.h);
  // A target under one pixel wide or high is left to SDL.
  if (width <= 0 || height <= 0) return false;
  // An unflipped copy at the image's own size needs no scaling, so nothing is kept for it.
  if (flip == SDL_FLIP_NONE && width == image.width && height == image.height) return false;
  if (flip != SDL_FLIP_NONE && paint.blend == SDL_BLENDMODE_NONE) return false;
  // Null when the store holds no pixels for the image's sheet.
  const kit::Pixels* sheet = textures_.SheetUnder(image);
  // A kind of -1 means a blend mode that has no kept copies.
  const int kind = ModulationKind(paint.blend, paint.modulation);
  if (!sheet || kind < 0) return false;
  SDL_Texture* copy = scaled_.Find(renderer_, image, *sheet, width, height, flip, kind);
  if (!copy) return false;
  ApplyToTexture(copy, paint);
  // Placed at its whole-pixel size, so SDL copies the kept picture without scaling it again.
  const SDL_FRect placed{target.x, target.y, static_cast<float>(width),
                         static_cast<float>(height)};
  SDL_RenderCopyF(renderer_, copy, nullptr, &placed);
  return true;
}

// SDL's software renderer draws a one-coloured upright rectangle of the
// white pixel as that pixel stretched, tinted and blended onto it; its
// rectangle fill does the same arithmetic on the same whole pixels, without
// making the stretched pixel first. The paint's modulation is the colour.
bool SdlBackend::FillRectangle(const SDL_FRect& target, const Paint& paint) {
  // The same truncation to whole pixels as CopyScaled; empty results go back to the mesh path.
  const int width = static_cast<int>(target.w), height = static_cast<int>(target.h);
  if (width <= 0 || height <= 0) return false;
  const SDL_Color& colour = paint.modulation;
  // The draw colour and blend mode are renderer state that Clear also sets, so both are set on
  // every fill.
  SDL_SetRenderDrawBlendMode(renderer_, paint.blend);
  SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
  const SDL_FRect placed{target.x, target.y, static_cast<float>(width),
                         static_cast<float>(height)};
  SDL_RenderFillRectF(renderer_, &placed);
  return true;
}

// Vertex colours carry the tint and alpha; the texture's own modulation is
// kept neutral so it cannot apply a second time.
void SdlBackend::DrawMesh(const Mesh& mesh, SDL_Texture* texture, SDL_BlendMode blend) {
  // A null texture (no sheet, or no renderer) draws nothing.
  if (!texture) return;
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderGeometry(renderer_, texture, mesh.vertices.data(),
                     static_cast<int>(mesh.vertices.size()), mesh.indices.data(),
                     static_cast<int>(mesh.indices.size()));
}

void SdlBackend::DrawText(int /*fontHandle*/, const kit::Font& font, float x, float y,
                          std::string_view text, uint32_t colour, uint32_t edgeColour,
                          const kit::DrawState& state) {
  // font.token is TextRenderer's 1-based token. Repeated texts come from its cache rather than
  // being rendered again.
  if (const TextTexture* rendered = text_.Render(renderer_, font.token, text, colour, edgeColour)) {
    DrawTextTexture(*rendered, x, y, PaintOf(state, true));
  }
}

void SdlBackend::DrawTextTexture(const TextTexture& text, float x, float y, const Paint& paint) {
  ApplyToTexture(text.texture, paint);
  // The inset moves the texture up and left by the edge width, so the fill glyphs start at (x, y);
  // the lead raises it so the em box's top sits at y. With an edge of 2 and a lead of 3, text at
  // (100, 50) is copied to (98, 45).
  const SDL_FRect target{x - text.inset, y - text.inset - text.lead, static_cast<float>(text.width),
                         static_cast<float>(text.height)};
  SDL_RenderCopyF(renderer_, text.texture, nullptr, &target);
}

void SdlBackend::SampleInput(kit::InputState& out) {
  if (options_.input) {
    // A scripted run reads the state for the number of frames presented so far: before the first
    // Present that is frame 0.
    out = options_.input->StateAt(presented_);
  } else {
    devices_.Sample(out);
  }
}

int SdlBackend::TakeMouseWheel() {
  if (!options_.input) return devices_.TakeWheel();
  int notches = 0;
  // Sums the scripted turns of the frames presented since the last take. With scriptWheelRead_ at
  // 2 and 5 frames presented, frames 3, 4 and 5 count, and a second call in the same frame returns
  // 0.
  for (int frame = scriptWheelRead_ + 1; frame <= presented_; ++frame) {
    notches += options_.input->WheelAt(frame);
  }
  scriptWheelRead_ = std::max(scriptWheelRead_, presented_);
  return notches;
}

}  // namespace

std::unique_ptr<kit::Backend> MakeBackend(const Options& options) {
  // SDL is not touched until Start is called on the result.
  return std::make_unique<SdlBackend>(options);
}

}  // namespace sdl
