/*
 * Runs the button-assignment screen. The constructor claims "MainState" with 2, decides whether to
 * take the saved map, and reloads the config unless the game-config screen opened it. Each
 * UpdateActor first waits for a frame with nothing held, then either loads the map or lets Assign
 * take one held code per press. At kFinished the codes are copied into the caller's key map, the
 * story moves on, the screen closes and the map is saved; InputConfigDraw only shows the prompt
 * and highlights that Restart and Assign set.
 */
#include "settings/input_config.h"

#include <algorithm>
#include <cstring>

#include "app/game.h"
#include "app/globals.h"
#include "framework/draw_orders.h"
#include "platform/kit.h"
#include "story/script_object.h"

namespace {

constexpr int kOwnMainState = 2;
constexpr int kNoCode = -1;
// One past the last button: reaching it means every button has a code, and it is also the index of
// the closing prompt.
constexpr int kFinished = kButtonMapSize;

// Assignment order.
enum PadPart { kUp, kDown, kLeft, kRight, kA, kB, kX, kY, kL, kR, kStart, kSelect };

// One prompt per button in assignment order, then the closing word. The
// blanks are ideographic spaces that keep the first lines one width.
constexpr const char* kPrompts[kButtonMapSize + 1] = {
    "十字キー　上　　　　\n選択肢上移動",
    "十字キー　下　　　　\n選択肢下移動",
    "十字キー　左　　　　\n選択肢左移動",
    "十字キー　右　　　　\n選択肢右移動",
    "キャンセル　　　　　\n推奨　Ａボタン",
    "決定　　　　　　　　\n推奨　Ｂボタン",
    "割り当て無し　　　　\n推奨　Ｘボタン",
    "回復　　　　　　　　\n推奨　Ｙボタン",
    "魔法攻撃　　　　　　\n推奨　Ｌボタン",
    "打撃攻撃　ガード　　\n推奨　Ｒボタン",
    "割り当て無し　　　　\n推奨　ＳＴＡＲＴボタン",
    "一時停止　　　　　　\n推奨　ＳＥＬＥＣＴボタン",
    "end",
};

// Keys that steer the screen itself and so can never be assigned.
bool IsReserved(int code) {
  return code == kKeyEscape || code == kKeyBackspace || code == kKeyEnter || code == kKeyUp ||
         code == kKeyLeft || code == kKeyRight || code == kKeyDown;
}

// The lowest key code held, else 256 + the lowest pad bit held, else -1.
int LowestHeldCode() {
  uint8_t keys[256];
  ReadKeyboard(keys);
  for (int k = 0; k < 256; ++k) {
    if (keys[k]) return k;
  }
  // Pad bits are read only when no key is held; with key code 30 and pad bit 3 both down, the
  // result is 30.
  const uint32_t pad = static_cast<uint32_t>(ReadPadButtons(1));
  for (int bit = 0; bit < 32; ++bit) {
    if ((pad >> bit) & 1u) return kPadCodeBase + bit;
  }
  return kNoCode;
}

struct Rect {
  float x1, y1, x2, y2;
};

void DrawPadRect(const Rect& r, bool filled) {
  DrawRectSmooth(r.x1, r.y1, r.x2, r.y2, PackColor(255, 255, 255), filled, 1.0f);
}

void DrawPadButton(float x, float y, bool filled) {
  DrawCircleSmooth(x, y, 10.0f, 12, PackColor(255, 255, 255), filled, 1.0f);
}

}  // namespace

InputConfigDraw::InputConfigDraw(Actor* owner) : SpriteComponent(owner, draw_order::kButtonConfig) {}

void InputConfigDraw::Draw() {
  const uint32_t grey = PackColor(50, 50, 50);
  const uint32_t white = PackColor(255, 255, 255);
  const uint32_t light = PackColor(200, 200, 200);

  SetBlendMode(kBlendAlpha, 200);
  DrawRectSmooth(10.0f, 10.0f, 1270.0f, 710.0f, grey, 1, 1.0f);
  SetBlendMode(kBlendAlpha, 128);
  DrawRectSmooth(730.0f, 250.0f, 1150.0f, 420.0f, grey, 1, 1.0f);
  SetBlendMode(kBlendNone, 0);

  // Clamping keeps a stray index inside the twelve prompts and the closing word.
  DrawStringAt(750.0f, 270.0f, kPrompts[std::clamp(promptIndex, 0, kButtonMapSize)], white, font19);
  DrawStringAt(592.0f, 180.0f, "ボタン配置", white, font19);
  DrawStringAt(467.2f, 220.0f, "スーパーファミコン　ボタン配置　準拠", light, font19);
  DrawStringAt(534.4f, 450.0f, "Ｅｎｔｅｒ　最初に戻る", light, font19);
  DrawStringAt(438.4f, 490.0f, "Ｅｓｃ　ボタン配置をやめる（再配置時のみ）", light, font19);

  SetBlendMode(kBlendAlpha, 128);
  DrawRectSmooth(130.0f, 250.0f, 550.0f, 420.0f, grey, 1, 1.0f);
  SetBlendMode(kBlendNone, 0);

  DrawPadRect({140.0f, 350.0f, 240.0f, 370.0f}, false);
  DrawPadRect({180.0f, 310.0f, 200.0f, 410.0f}, false);
  DrawPadRect({180.0f, 310.0f, 200.0f, 330.0f}, highlight[kUp]);
  DrawPadRect({220.0f, 350.0f, 240.0f, 370.0f}, highlight[kRight]);
  DrawPadRect({180.0f, 390.0f, 200.0f, 410.0f}, highlight[kDown]);
  DrawPadRect({140.0f, 350.0f, 160.0f, 370.0f}, highlight[kLeft]);
  DrawPadButton(490.0f, 320.0f, highlight[kX]);
  DrawPadButton(530.0f, 360.0f, highlight[kA]);
  DrawPadButton(490.0f, 400.0f, highlight[kB]);
  DrawPadButton(450.0f, 360.0f, highlight[kY]);
  DrawPadRect({140.0f, 260.0f, 240.0f, 280.0f}, highlight[kL]);
  DrawPadRect({440.0f, 260.0f, 540.0f, 280.0f}, highlight[kR]);
  DrawPadRect({270.0f, 380.0f, 320.0f, 400.0f}, highlight[kSelect]);
  DrawPadRect({370.0f, 380.0f, 420.0f, 400.0f}, highlight[kStart]);
}

InputConfig::InputConfig(Game* game, int* keyMap, int callerMainState, const char* mode)
    : Actor(game), target_(keyMap), savedMainState_(callerMainState) {
  std::fill(std::begin(codes_), std::end(codes_), kNoCode);
  if (ScriptObject* runner = game->story.get()) runner->Wait("controllconfig");
  fileExisted_ = ButtonMapFileExists();
  loadMode_ = fileExisted_ && std::strcmp(mode, "new") != 0;
  draw_ = new InputConfigDraw(this);
  Restart();
  int* mainState = game->IntSetting("MainState");
  if (mainState) *mainState = kOwnMainState;
  // Opened over the game-config screen, the file would throw away the
  // volumes the player has just set there (and that screen saves them).
  if (callerMainState != 1) game->LoadConfig();
}

InputConfig::~InputConfig() {
  if (int* mainState = game()->IntSetting("MainState")) *mainState = savedMainState_;
  game()->RemoveSprite(draw_);
  if (savedMainState_ == 0) {
    if (ScriptObject* runner = game()->story.get()) runner->Wait("none");
  }
}

void InputConfig::Restart() {
  step_ = 0;
  draw_->promptIndex = 0;
  std::fill(std::begin(draw_->highlight), std::end(draw_->highlight), false);
  draw_->highlight[kUp] = true;
  std::fill(std::begin(codes_), std::end(codes_), kNoCode);
}

void InputConfig::AdvanceStory() {
  if (ScriptObject* runner = game()->story.get()) runner->AdvanceLine();
}

void InputConfig::UpdateActor(float) {
  // Loading the saved map waits for this release too, as assigning does.
  if (waitFirstRelease_) {
    if (LowestHeldCode() != kNoCode) return;
    waitFirstRelease_ = 0;
  }
  if (loadMode_) {
    if (ReadButtonMap(codes_)) {
      step_ = kFinished;
    } else {
      // A damaged file counts as none: ask, and Esc cannot skip the asking.
      loadMode_ = 0;
      fileExisted_ = 0;
    }
  } else {
    Assign();
  }
  // In load mode this is reached in the same frame as a good read; otherwise it is reached in the
  // frame of the last assignment, so the final code is used before its key is released.
  if (step_ == kFinished) {
    std::copy(std::begin(codes_), std::end(codes_), target_);
    AdvanceStory();
    SetState(1);
    WriteButtonMap(codes_);
  }
}

void InputConfig::Assign() {
  // Esc keeps the old map, and only while nothing has been asked yet.
  if (fileExisted_ && IsKeyDown(kKeyEscape) && step_ == 0) {
    AdvanceStory();
    SetState(1);
  }
  // Enter clears every code and starts again from the first button, at any step.
  if (IsKeyDown(kKeyEnter)) Restart();

  const int code = LowestHeldCode();
  // Only the lowest held code is seen, so a reserved key with a lower code than another held key
  // hides that key, and while a reserved key is held the release wait below cannot end.
  if (IsReserved(code)) return;
  // After each assignment nothing more is taken until every key and pad button is up, so one press
  // never fills two buttons.
  if (waitRelease_) {
    if (code == kNoCode) {
      waitRelease_ = 0;
      std::fill(std::begin(draw_->highlight), std::end(draw_->highlight), false);
      // After the last button step_ equals kButtonMapSize, one past the end of highlight, so
      // nothing is lit.
      if (step_ < kFinished) draw_->highlight[step_] = true;
    }
    return;
  }
  if (code != kNoCode) {
    // The code goes to the button being asked for, and the prompt moves on to the next one; after
    // the twelfth it shows the closing word.
    codes_[step_] = code;
    ++step_;
    waitRelease_ = 1;
    draw_->promptIndex = step_;
  }
}
