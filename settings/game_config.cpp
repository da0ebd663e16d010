/*
 * Runs the game-config screen. The actor builds a wind box of eight centred texts and keeps its
 * selection, flash and cursor as named values, which GameConfigDraw reads each frame to paint the
 * three volume bars and the cursor. Input is taken only while "MainState" holds this screen's
 * value: left and right step the selected volume, and B on the button item opens an InputConfig
 * that takes "MainState" until it closes. Closing saves the config, removes the sprites, restores
 * "MainState" and sends the story to "select".
 */
#include "settings/game_config.h"

#include "app/game.h"
#include "app/globals.h"
#include "framework/draw_orders.h"
#include "framework/text_sprite_component.h"
#include "framework/virtual_buttons.h"
#include "framework/wind_box.h"
#include "platform/kit.h"
#include "settings/config_file.h"
#include "settings/input_config.h"
#include "story/script_buffer.h"
#include "story/script_object.h"

namespace {

// The "MainState" value that marks this screen as the one taking input; the constructor sets it
// and ProcessInput checks for it.
constexpr int kOwnMainState = 1;
constexpr Vector2 kCentre = {640.0f, 360.0f};
constexpr Vector2 kBoxSize = {512.0f, 482.4f};

// The texts in creation order, with the gap (in font heights) that moves each
// one below the one before.
struct TextLine {
  const char* text;
  float gap;
};
// The gaps add up to 15.1 font heights from the first text to the last; Layout adds each gap
// before placing its text, so the title sits at the starting position.
constexpr TextLine kTexts[GameConfig::kTextCount] = {
    {"ゲームコンフィグ", 0.0f},
    {"サウンド", 2.2f},
    {"マスターボリューム", 2.3f},
    {"BGMボリューム", 2.3f},
    {"SEボリューム", 2.3f},
    {"コントローラー", 2.5f},
    {"ボタン再配置", 1.5f},
    {"戻る", 2.0f},
};
// Where each selectable item sits among the texts.
constexpr int kItemText[GameConfig::kItemCount] = {2, 3, 4, 6, 7};

bool Pressed(const Game& game, int button) { return game.buttons[button] == kButtonPressed; }

}  // namespace

// Works in tenths: 0.45 gives 4.5 and so step 4, and 1.5 is held to 10. A negative volume or a NaN
// fails the >= test and gives 0, so the bar loop and the % 11 stepping only ever see 0..10.
int VolumeStep(float volume) {
  const float tenths = volume * 10.0f;
  if (!(tenths >= 0.0f)) return 0;
  if (tenths >= 10.0f) return 10;
  return static_cast<int>(tenths);
}

GameConfigDraw::GameConfigDraw(GameConfig* screen)
    : SpriteComponent(screen, draw_order::kGameConfigBox), screen_(screen) {}

// Every position below comes from a text the box owns, so nothing is drawn once the box is gone.
void GameConfigDraw::Draw() {
  if (!screen_->hasTexts()) return;
  Game& game = *screen_->game();
  for (int k = 0; k < 3; ++k) {
    const float* volume = game.FloatSetting(kVolumeSettings[k]);
    const int steps = volume ? VolumeStep(*volume) : 0;
    const Vector2 at = screen_->item(k)->worldPos();
    // Each bar sits just above its label, the later ones a little higher.
    const float lift = static_cast<float>(2 * k);
    DrawRectSmooth(at.x - 128.0f, at.y - 16.0f - lift, at.x + 128.0f, at.y - 2.0f - lift,
                   PackColor(50, 50, 50), 1, 1.0f);
    DrawRectSmooth(at.x - 128.0f, at.y - 16.0f - lift, at.x + 128.0f, at.y - 2.0f - lift,
                   PackColor(20, 20, 20), 0, 1.0f);
    // Each bar is 256 wide, so ten steps of 25.6 fill it: step 0 starts 1 past the left edge and
    // step 9 runs from x + 103.4 to x + 125, leaving a 4-wide gap after each block.
    for (int i = 0; i < steps; ++i) {
      const float left = at.x - 128.0f + 1.0f + 25.6f * static_cast<float>(i);
      DrawRectSmooth(left, at.y - 14.0f - lift, left + 21.6f, at.y - 4.0f - lift,
                     PackColor(150, 150, 0), 1, 1.0f);
    }
  }

  const float cx = screen_->GetFloat("cursorPos_X");
  const float cy = screen_->GetFloat("cursorPos_Y");
  const float halfW = screen_->GetFloat("cursorSize_X") / 2.0f;
  const float halfH = screen_->GetFloat("cursorSize_Y") / 2.0f;
  // flashAlpha swings between 0 and 255 in UpdateFlash, so the cursor fades in and out; the blend
  // mode is reset afterwards so later sprites are not drawn with this alpha.
  SetBlendMode(kBlendAlpha, static_cast<int>(screen_->GetFloat("flashAlpha")));
  DrawRectSmooth(cx - halfW, cy - halfH, cx + halfW, cy + halfH, PackColor(200, 200, 200), 1, 1.0f);
  SetBlendMode(kBlendNone, 0);
}

GameConfig::GameConfig(Game* game) : Actor(game) {
  int* mainState = game->IntSetting("MainState");
  if (mainState) {
    savedMainState_ = *mainState;
    *mainState = kOwnMainState;
  }
  SetPosition(kCentre);

  WindBox* box = new WindBox(game, kCentre, kBoxSize, "trial/img/box/msg_box.png", draw_order::kGameConfigBox);
  box_.Reset(box);
  for (int i = 0; i < kTextCount; ++i) {
    TextSpriteComponent* text = new TextSpriteComponent(box, draw_order::kGameConfigText);
    text->font = font28;
    text->colour = PackColor(200, 200, 200);
    text->align = TextSpriteComponent::kCentre;
    text->SetText(kTexts[i].text);
    texts_[i] = text;
  }
  barsDraw_ = new GameConfigDraw(this);

  AddInt("SelectType", kItemCount);
  AddInt("NowSelectType", 0);
  AddInt("FrontSelectType", 0);
  AddInt("flashDir", 1);
  AddFloat("flashAlpha", 0.0f);
  AddFloat("flashDuration", 0.33f);
  AddFloat("flashSpd", 255.0f / GetFloat("flashDuration"));
  AddFloat("cursorSize_X", 0.0f);
  AddFloat("cursorSize_Y", 0.0f);
  AddFloat("cursorPos_X", 0.0f);
  AddFloat("cursorPos_Y", 0.0f);

  Layout();
  // Every item gets the cursor of the widest one.
  SetFloat("cursorSize_X", item(kMasterVolume)->width);
  SetFloat("cursorSize_Y", item(kMasterVolume)->height);
  UpdateCursor();
}

void GameConfig::Layout() {
  const float s = static_cast<float>(font28Size);
  // From the top of the box's inner area, half a line down.
  float y = -box_->innerSize.y / 2.0f + s / 2.0f;
  for (int i = 0; i < kTextCount; ++i) {
    y += kTexts[i].gap * s;
    texts_[i]->SetOffset({0.0f, y});
  }
}

GameConfig::~GameConfig() {
  game()->SaveConfig();
  // The texts belong to the box and die with it; while it lives they are
  // taken off at once, the box itself goes at the end of the next update.
  if (WindBox* box = box_.get()) {
    box->SetState(1);
    for (TextSpriteComponent* text : texts_) game()->RemoveSprite(text);
  }
  game()->RemoveSprite(barsDraw_);
  // Gives back the value kept by the constructor, which hands input back to whichever screen had
  // it.
  if (int* mainState = game()->IntSetting("MainState")) *mainState = savedMainState_;
  if (ScriptObject* runner = game()->story.get()) Goto_Line(runner->script(), "select");
}

const TextSpriteComponent* GameConfig::item(int index) const { return texts_[kItemText[index]]; }

void GameConfig::ProcessInput(const int*) {
  Game& g = *game();
  const int* mainState = g.IntSetting("MainState");
  // While InputConfig is open over this screen it sets "MainState" to 2, so this check keeps both
  // screens from acting on the same keys; it also covers a missing setting.
  if (!mainState || *mainState != kOwnMainState) return;
  g.input->Poll(g.keyMap, g.buttons);

  const bool decide = g.ButtonOrKeyHit(IK_B, kKeyEnter);
  switch (GetInt("NowSelectType")) {
    case kMasterVolume:
    case kBgmVolume:
    case kSeVolume:
      StepVolume(GetInt("NowSelectType"));
      break;
    case kButtons:
      if (decide) {
        g.PlaySound("se,CursorMove");
        new InputConfig(&g, g.keyMap, *mainState, "new");
        // The button screen owns this frame's input from here: an A in the
        // same frame must not close this screen underneath it.
        return;
      }
      break;
    case kBack:
      if (decide) {
        g.PlaySound("se,CursorMove");
        SetState(1);
      }
      break;
  }
  if (Pressed(g, IK_A)) {
    g.PlaySound("se,Cancel");
    SetState(1);
  }
  if (g.ButtonOrKeyHit(IK_DOWN, kKeyDown)) {
    MoveSelection(1);
  } else if (g.ButtonOrKeyHit(IK_UP, kKeyUp)) {
    MoveSelection(-1);
  }
}

void GameConfig::StepVolume(int volumeItem) {
  Game& g = *game();
  float* volume = g.FloatSetting(kVolumeSettings[volumeItem]);
  if (!volume) return;
  const int n = VolumeStep(*volume);
  int next;
  if (Pressed(g, IK_RIGHT)) {
    // The wrap runs from 10 to 0 on the right and from 0 round to 10 on the left: (0 + 10) % 11 is
    // 10.
    next = (n + 1) % 11;
  } else if (Pressed(g, IK_LEFT)) {
    next = (n + 10) % 11;
  } else {
    return;
  }
  g.PlaySound("se,CursorMove");
  // As the file reads it back: each step saves and loads as the same step.
  *volume = VolumeOfStep(next);
  // The master volume reaches both calls below; the music volume reaches only the first and the
  // effect volume only the second.
  if (volumeItem != kSeVolume) SetSoundVolume(g.BgmVolume(1.0f), g.currentBgm);
  if (volumeItem != kBgmVolume) g.ApplySeVolume();
}

void GameConfig::MoveSelection(int step) {
  game()->PlaySound("se,CursorMove");
  const int count = GetInt("SelectType");
  // Adding count keeps the left operand non-negative: from item 0 with step -1 this is (5 + 0 - 1)
  // % 5 = 4, the back item.
  SetInt("NowSelectType", (count + GetInt("NowSelectType") + step) % count);
  UpdateCursor();
}

void GameConfig::UpdateCursor() {
  if (!box_) return;
  const Vector2 at = item(GetInt("NowSelectType"))->worldPos();
  SetFloat("cursorPos_X", at.x);
  SetFloat("cursorPos_Y", at.y + 14.0f);
}

void GameConfig::UpdateActor(float deltaTime) { UpdateFlash(deltaTime); }

void GameConfig::UpdateFlash(float deltaTime) {
  const float direction = static_cast<float>(GetInt("flashDir"));
  float alpha = GetFloat("flashAlpha") + deltaTime * GetFloat("flashSpd") * direction;
  // Reaching either end clamps the alpha and reverses the direction, so a long frame never carries
  // it past 0 or 255.
  if (alpha >= 255.0f) {
    alpha = 255.0f;
    SetInt("flashDir", -1);
  } else if (alpha <= 0.0f) {
    alpha = 0.0f;
    SetInt("flashDir", 1);
  }
  SetFloat("flashAlpha", alpha);
}
