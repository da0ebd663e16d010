/*
 * Implements the kit's backend without a window or device by writing every call into one recording
 * for the whole process. Draws and sound calls go into the last frame. Present closes that frame,
 * opens a new one and advances the clock by one fixed step. Pump, Clear and Present fail, or the
 * window closes, at frame counts set in the options. Install puts a fresh backend in place and
 * resets the recording, and the free functions let tests read it back or render the mixer the kit
 * handed over.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "platform/audio/mixer.h"

namespace headless {
namespace {

// Where the clock stands before the first present; any fixed value would do,
// a non-zero one keeps a forgotten start-up read from looking like "no time".
constexpr int64_t kClockStart = 1000000;

// What the installed backend has seen. It outlives the backend, so tests can
// read it after the kit has moved on.
struct Recording {
  Options options;
  // Starts with one open frame, so draws made before the first present have a place and the vector
  // always has a last element.
  std::vector<Frame> frames = std::vector<Frame>(1);
  // Successful presents only; it selects scripted input and is compared with the fail and close
  // options.
  int presented = 0;
  int64_t clock = kClockStart;
  Events events;
  // Shared by sheets and fonts, so each token handed out is distinct, starting at 1.
  int lastToken = 0;
  std::set<int> liveSheets;
  // -1, so the wheel of frame 0 can still be taken.
  int wheelTakenInFrame = -1;
  std::shared_ptr<kit::Mixer> mixer;
};

Recording& Record() {
  static Recording recording;
  return recording;
}

// Records one draw of `kind`, filled in by `fill`, when frames are kept; a
// long run that keeps none builds no record at all.
template <typename Fill>
void Add(DrawKind kind, const kit::DrawState& state, Fill fill) {
  Recording& recording = Record();
  if (!recording.options.recordFrames) return;
  // The record is built in place in the current frame, and fill then sets only the fields its kind
  // uses.
  DrawRecord& record = recording.frames.back().draws.emplace_back();
  record.kind = kind;
  record.state = state;
  fill(record);
}

class HeadlessBackend final : public kit::Backend {
 public:
  bool Start(const kit::ScreenSettings& settings) override {
    Recording& record = Record();
    // Failing leaves the events untouched, so a test can see that nothing started.
    if (record.options.failStart) {
      return false;
    }
    record.events.started = true;
    record.events.screen = settings;
    return true;
  }

  void Stop() override { Record().events.stopped = true; }

  void ApplyScreenSettings(const kit::ScreenSettings& settings) override {
    Record().events.screen = settings;
  }

  int Present(const std::string& debugText) override {
    Recording& record = Record();
    // Checked before counting: with failPresentAt 3, the fourth present fails and every later one
    // fails too, since presented stays at 3.
    if (record.presented == record.options.failPresentAt) {
      return -1;
    }
    if (record.options.recordFrames) {
      // The debug text goes on the frame being closed, and then a new empty frame opens.
      record.frames.back().debugText = debugText;
      record.frames.emplace_back();
    }
    ++record.presented;
    // The clock moves only on a successful present, so time is counted in whole frames.
    record.clock += kit::kFixedFrameMicroseconds;
    return 0;
  }

  int Pump() override {
    const Recording& record = Record();
    if (record.presented == record.options.failPumpAt) {
      return -1;
    }
    const int closeAt = record.options.closeAfterFrames;
    // With closeAfterFrames 2, Pump returns 0 after one present and 1 from the second onward; a
    // negative value never closes.
    return closeAt >= 0 && record.presented >= closeAt ? 1 : 0;
  }

  int Clear(int, int, int) override {
    Recording& record = Record();
    if (record.presented == record.options.failClearAt) {
      return -1;
    }
    // A failed clear leaves the frame's flag unset.
    record.frames.back().cleared = true;
    return 0;
  }

  int64_t Microseconds() override { return Record().clock; }

  void WaitForAnyKey() override { Record().events.waitedForKey = true; }

  int UploadSheet(const std::shared_ptr<const kit::Pixels>&) override {
    const int token = ++Record().lastToken;
    // Only sheets are tracked as live; font tokens come from the same counter but are not counted.
    Record().liveSheets.insert(token);
    return token;
  }

  // Releasing an unknown token changes nothing.
  void ReleaseSheet(int token) override { Record().liveSheets.erase(token); }

  int CreateFont(int, int, int) override { return ++Record().lastToken; }

  void DrawImageRotated(int handle, const kit::Image& image, float cx, float cy, double scale,
                        double angle, bool transparent, bool mirrorX, bool mirrorY,
                        bool integerCentre, const kit::DrawState& state) override {
    Add(DrawKind::Image, state, [&](DrawRecord& record) {
      record.handle = handle;
      record.image = image;
      record.x = cx;
      record.y = cy;
      record.scale = scale;
      record.angle = angle;
      record.transparent = transparent;
      record.mirrorX = mirrorX;
      record.mirrorY = mirrorY;
      record.integerCentre = integerCentre;
    });
  }

  void DrawImageQuad(int handle, const kit::Image& image, const kit::Point corners[4],
                     bool transparent, const kit::DrawState& state) override {
    Add(DrawKind::Quad, state, [&](DrawRecord& record) {
      record.handle = handle;
      record.image = image;
      std::copy(corners, corners + 4, record.corners);
      record.transparent = transparent;
    });
  }

  void DrawRect(float x1, float y1, float x2, float y2, uint32_t colour, bool filled,
                float thickness, const kit::DrawState& state) override {
    Add(DrawKind::Rect, state, [&](DrawRecord& record) {
      record.x = x1;
      record.y = y1;
      record.x2 = x2;
      record.y2 = y2;
      record.colour = colour;
      record.filled = filled;
      record.thickness = thickness;
    });
  }

  void DrawCircle(float cx, float cy, float radius, int segments, uint32_t colour, bool filled,
                  float thickness, const kit::DrawState& state) override {
    Add(DrawKind::Circle, state, [&](DrawRecord& record) {
      record.x = cx;
      record.y = cy;
      record.radius = radius;
      record.segments = segments;
      record.colour = colour;
      record.filled = filled;
      record.thickness = thickness;
    });
  }

  void DrawText(int fontHandle, const kit::Font&, float x, float y, std::string_view text,
                uint32_t colour, uint32_t edgeColour, const kit::DrawState& state) override {
    Add(DrawKind::Text, state, [&](DrawRecord& record) {
      record.handle = fontHandle;
      record.x = x;
      record.y = y;
      record.text.assign(text);
      record.colour = colour;
      record.edgeColour = edgeColour;
    });
  }

  void StateChanged(const kit::DrawState& state) override {
    // A state change is recorded as its own entry that carries only the new state.
    Add(DrawKind::State, state, [](DrawRecord&) {});
  }

  void SampleInput(kit::InputState& out) override {
    const Recording& record = Record();
    // Input is chosen by frames presented, so every sample within one frame gives the same state.
    out = record.options.input.StateAt(record.presented);
  }

  // Each frame's turn of the wheel is handed out once.
  int TakeMouseWheel() override {
    Recording& record = Record();
    // A second take in the same frame gives 0, so one scripted turn is never counted twice.
    if (record.wheelTakenInFrame == record.presented) {
      return 0;
    }
    record.wheelTakenInFrame = record.presented;
    return record.options.input.WheelAt(record.presented);
  }

  void UseMixer(std::shared_ptr<kit::Mixer> mixer) override { Record().mixer = std::move(mixer); }

  void SoundCalled(const kit::SoundCall& call) override {
    Recording& record = Record();
    if (record.options.recordFrames) record.frames.back().sounds.push_back(call);
  }
};

}  // namespace

void Install(const Options& options) {
  kit::InstallBackend(std::make_unique<HeadlessBackend>());
  Recording& record = Record();
  // The reset comes after the new backend is installed, so anything recorded while installing it
  // is cleared too; the options are set last.
  record = Recording{};
  record.options = options;
}

const std::vector<Frame>& Frames() { return Record().frames; }

int PresentedFrames() { return Record().presented; }

int LiveSheets() { return static_cast<int>(Record().liveSheets.size()); }

const Events& Lifecycle() { return Record().events; }

std::vector<float> RenderAudio(int frames) {
  const std::shared_ptr<kit::Mixer>& mixer = Record().mixer;
  // Empty until a mixer has been handed over.
  return mixer ? mixer->Render(frames) : std::vector<float>{};
}

}  // namespace headless
