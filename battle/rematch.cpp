/*
 * A menu actor that lets the player fight a past opponent again at a chosen difficulty. The
 * constructor marks the battle's state as rematch, builds the box, texts, portrait and figure
 * tiles, and then lists the rows that have been unlocked. Each frame, input moves the row or the
 * level, and Decide either refuses with a message or sets RoundCnt and the enemy and then changes
 * the story script. Closing goes through SetState(1). The destructor removes the sprites, closes
 * the box, releases the script's wait, sets the battle back to idle and frees the tiles.
 */
#include "battle/rematch.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/game.h"
#include "app/globals.h"
#include "battle/game_state.h"
#include "battle/sub_game.h"
#include "files/split_fields.h"
#include "framework/draw_orders.h"
#include "framework/text_sprite_component.h"
#include "framework/virtual_buttons.h"
#include "framework/wind_box.h"
#include "platform/kit.h"
#include "story/script_object.h"

namespace {

constexpr Vector2 kCentre = {640.0f, 360.0f};
constexpr Vector2 kBoxSize = {768.0f, 439.2f};
constexpr int kHighestLevel = 6;
// The highlight over a row, and the space between rows.
constexpr Vector2 kHighlightSize = {140.0f, 28.0f};
constexpr float kRowGap = 2.0f;

// Split on commas in BuildList; index i here matches kPairs and kPortraitIds.
constexpr const char* kNames = "ユズ,ナツメ,シホ,ツバメ,エルミラ,灰の女帝,ヒスイ,ムギ,オデット,カリナ";
// The move script and status file of each row, for SubGame::SetEnemy.
constexpr const char* kPairs[kRematchRows] = {
    "m_yuzu,s_yuzu",       "m_natsume,s_natsume", "m_shiho,s_shiho", "m_tsubame,s_tsubame",
    "m_elmira,s_elmira",   "m_ash,s_ash",         "m_hisui,s_hisui", "m_mugi,s_mugi",
    "m_odette,s_odette",   "m_karina,s_karina"};
constexpr const char* kPortraitIds[kRematchRows] = {"0030", "0040", "0050", "0060", "0070",
                                                    "0080", "0090", "0100", "0110", "0120"};
constexpr const char* kFigureSheet = "trial/img/chara/rematch.png";
constexpr const char* kRematchScript = "trial/script/rematch.txt";
constexpr const char* kUnknownName = "？？？";
constexpr const char* kNotYetBeaten = "はこの周回で撃破していないため今の難易度では再戦できません。";

// Names of rows not yet listed are drawn nearly black as "？？？".
uint32_t ShownColour() { return PackColor(200, 200, 200); }
uint32_t HiddenColour() { return PackColor(10, 10, 10); }

std::string PortraitPath(const std::string& id) { return "trial/img/chara/" + id + ".png"; }

bool Pressed(const Game& game, int button) { return game.buttons[button] == kButtonPressed; }

}  // namespace

// Worked examples: round 0 with progress 5 lists 3 rows, and with progress 1 it lists none (−1 is
// clamped to 0). Round 1 or 2 lists 9, and round 3 or more lists all 10. The subtraction is done
// in 64 bits so that INT_MIN does not overflow.
int RematchRowsShown(int saveRoundCount, int storyProgress) {
  if (saveRoundCount > 2) return kRematchRows;
  if (saveRoundCount >= 1) return 9;
  return static_cast<int>(std::clamp<int64_t>(int64_t{storyProgress} - 2, 0, kRematchRows));
}

// Round 9 gives 6, and a negative round gives 0.
int RematchMaxLevel(int saveRoundCount) { return std::clamp(saveRoundCount, 0, kHighestLevel); }

RematchDraw::RematchDraw(Rematch* menu, int drawOrder)
    : SpriteComponent(menu, drawOrder), menu_(*menu) {}

RematchDraw::~RematchDraw() = default;

// The bar steps 30 pixels a row, for example 60 below row 0 on row 2. That matches the 30-pixel
// spacing of the names in Layout. The additive blend with the pulse's brightness makes it flash.
void RematchDraw::Draw() {
  const Vector2 first = menu_.firstRowCorner();
  const float x = first.x;
  const float y = first.y + (kHighlightSize.y + kRowGap) * static_cast<float>(menu_.row());
  SetBlendMode(kBlendAdd, menu_.brightness());
  DrawRectSmooth(x, y, x + kHighlightSize.x, y + kHighlightSize.y, PackColor(255, 255, 255), 1,
                 1.0f);
  SetBlendMode(kBlendNone, 0);
}

// Static and callable with no menu; the battle argument may be null.
void Rematch::PrefetchFiles(SubGame* battle) {
  PrefetchImageFile(kFigureSheet);
  for (const char* id : kPortraitIds) PrefetchImageFile(PortraitPath(id).c_str());
  for (const char* pair : kPairs) {
    SubGame::PrefetchEnemyFiles(pair);
    if (battle != nullptr) battle->PrefetchEnemyLook(pair);
  }
  PrefetchFile(kRematchScript);
}

Rematch::Rematch(Game* game, SubGame* owner) : Actor(game), battle(owner) {
  // Set before anything else is built, so the battle is in the rematch state for the menu's whole
  // life.
  owner->SetInt("GameState", kGameRematch);
  SetPosition(kCentre);
  WindBox* frame = new WindBox(game, kCentre, kBoxSize, "trial/img/box/msg_box.png",
                               draw_order::kRematchBox);
  box.Reset(frame);

  portrait = new SpriteComponent(this, draw_order::kRematchPictures);
  portrait->SetTexture(game->LoadImage(PortraitPath(kPortraitIds[0])));
  portrait->SetOffset({350.0f, 250.0f});
  figure = new SpriteComponent(this, draw_order::kRematchPictures);
  figure->SetOffset({50.0f, 50.0f});
  figure->scale = 3.0f;

  using T = TextSpriteComponent;
  // The texts attach to the frame, so their offsets are relative to the box centre and the box
  // owns them.
  auto makeText = [frame](const char* shown, uint32_t colour, int align) {
    auto* text = new TextSpriteComponent(frame, draw_order::kRematchText);
    text->font = font28;
    text->colour = colour;
    text->align = align;
    text->SetText(shown);
    return text;
  };
  titleText = makeText("- 再戦 -", ShownColour(), T::kCentre);
  helpText = makeText("↑↓：項目選択　←→：難易度選択　Ｂ：決定　Ａ：戻る", ShownColour(), T::kCentre);
  for (T*& name : nameTexts) name = makeText(kUnknownName, HiddenColour(), T::kLeft);
  levelLabel = makeText("難易度", ShownColour(), T::kLeft);
  levelText = makeText("", ShownColour(), T::kLeft);

  // Tiles are set to −1 before the load and again after a failed one, so the destructor's release
  // loop skips every tile that was not loaded.
  std::fill(std::begin(figureTiles), std::end(figureTiles), -1);
  if (LoadImageTiles(kFigureSheet, kRematchRows, kRematchRows, 1, 64, 64,
                     figureTiles) == -1) {
    std::fill(std::begin(figureTiles), std::end(figureTiles), -1);
  }
  figure->SetTexture(figureTiles[0]);
  highlight = new RematchDraw(this, draw_order::kRematchHighlight);

  std::copy(std::begin(kPortraitIds), std::end(kPortraitIds), std::begin(portraitIds));

  // The cursor starts on the highest difficulty.
  highestLevel_ = RematchMaxLevel(owner->GetInt("SaveRoundCnt"));
  level_ = highestLevel_;
  BuildList();
  Layout();

  visible = 1;
  frame->visible = 1;
}

// Only the first rows get a real name and colour; the rest keep the placeholder. The cursor goes
// back to row 0.
void Rematch::BuildList() {
  const SubGame& b = *battle.get();
  const int rows = RematchRowsShown(b.GetInt("SaveRoundCnt"), b.GetInt("StoryProgress"));
  char names[kRematchRows][kShortFieldSize];
  SplitShortFields(kNames, names, ',', kRematchRows);
  for (int i = 0; i < rows; ++i) {
    nameTexts[i]->colour = ShownColour();
    nameTexts[i]->SetText(names[i]);
  }
  rowCount_ = rows;
  row_ = 0;
}

// Example: with an inner height of 400 and a 28-pixel font, y0 is −186 and the first row is at
// −76. firstRow_ turns that into screen coordinates for the highlight.
void Rematch::Layout() {
  const Vector2 inner = box->innerSize;
  const float s = static_cast<float>(font28Size);
  const float y0 = -inner.y / 2.0f + s / 2.0f;
  const float x = 56.0f - inner.x / 2.0f;
  const float firstRowY = y0 + 110.0f;

  titleText->SetOffset({0.0f, y0});
  helpText->SetOffset({0.0f, y0 + 50.0f});
  for (int i = 0; i < kRematchRows; ++i) {
    nameTexts[i]->SetOffset({x, firstRowY + 30.0f * static_cast<float>(i)});
  }
  levelLabel->SetOffset({x + 168.0f, firstRowY});
  levelText->SetText(std::to_string(level_ + 1));
  levelText->SetOffset({x + 266.0f, firstRowY});
  firstRow_ = {box->x + x, box->y + firstRowY};
}

// Texts are removed only while the box link is alive, because the box owns them; SetState(1) then
// closes the box.
Rematch::~Rematch() {
  game()->RemoveSprite(highlight);
  game()->RemoveSprite(portrait);
  game()->RemoveSprite(figure);
  if (WindBox* frame = box.get()) {
    for (TextSpriteComponent* text : {titleText, helpText, levelLabel, levelText}) {
      game()->RemoveSprite(text);
    }
    for (TextSpriteComponent* text : nameTexts) game()->RemoveSprite(text);
    frame->SetState(1);
  }
  ScriptObject* runner = game()->story.get();
  // Releases the wait of the script that opened the menu.
  if (runner) runner->Wait("none");
  game()->PlaySound("se,Decision");
  if (SubGame* b = battle.get()) b->SetInt("GameState", kGameIdle);
  for (int tile : figureTiles) {
    if (tile != -1) ReleaseHandle(tile);
  }
  if (runner) runner->HideMessageWindow();
}

// A and B are checked before the arrows, so one frame may both close or decide and move the
// cursor.
void Rematch::ProcessInput(const int*) {
  if (!visible) return;
  // Once the battle has ended there is nobody left to fight.
  if (!battle) {
    SetState(1);
    return;
  }
  const Game& g = *game();
  if (Pressed(g, IK_A)) {
    SetState(1);
  } else if (Pressed(g, IK_B)) {
    Decide();
  }
  if (Pressed(g, IK_UP)) {
    MoveCursor(true);
  } else if (Pressed(g, IK_DOWN)) {
    MoveCursor(false);
  } else if (Pressed(g, IK_LEFT)) {
    ChangeLevel(false);
  } else if (Pressed(g, IK_RIGHT)) {
    ChangeLevel(true);
  }
}

void Rematch::UpdateActor(float deltaTime) {
  if (visible) pulse_.Step(deltaTime);
}

void Rematch::MoveCursor(bool up) {
  // An empty list has no row to move to.
  if (rowCount_ <= 0) return;
  // Adding rowCount_ keeps the left side non-negative. With 9 rows, going up from row 0 gives
  // (9+0−1)%9 = 8.
  row_ = up ? (rowCount_ + row_ - 1) % rowCount_ : (row_ + 1) % rowCount_;
  portrait->SetTexture(game()->LoadImage(PortraitPath(portraitIds[row_])));
  figure->SetTexture(figureTiles[row_]);
  game()->PlaySound("se,CursorMove");
  HideMessage();
}

void Rematch::ChangeLevel(bool up) {
  // With only one level there is nothing to change, so only the cancel sound plays.
  if (highestLevel_ <= 0) {
    game()->PlaySound("se,cancel");
    return;
  }
  const int levels = highestLevel_ + 1;
  // Going down adds highestLevel_, which is −1 modulo the level count. With a highest level of 3,
  // going down from 0 gives 3.
  level_ = up ? (level_ + 1) % levels : (level_ + highestLevel_) % levels;
  levelText->SetText(std::to_string(level_ + 1));
  game()->PlaySound("se,CursorMove");
  HideMessage();
}

// Refused in rounds 1 to 4 when the row lies past the last opponent beaten and the level equals
// the round. Example: round 2 with progress 5 gives a last beaten row of 2, so row 3 is refused at
// level 2 and allowed at level 1. The difference is taken in 64 bits against overflow.
void Rematch::Decide() {
  SubGame& b = *battle.get();
  if (rowCount_ <= 0) {
    game()->PlaySound("se,cancel");
    return;
  }
  const int round = b.GetInt("SaveRoundCnt");
  const int64_t lastBeaten = int64_t{b.GetInt("StoryProgress")} - 3;
  if (round >= 1 && round <= 4 && row_ > lastBeaten && level_ == round) {
    if (ScriptObject* runner = game()->story.get()) {
      const std::string message = std::string(nameTexts[row_]->text()) + kNotYetBeaten;
      runner->ShowMessage(message.c_str(), 0.0f);
    }
    game()->PlaySound("se,cancel");
    return;
  }
  // The chosen level becomes the round count before the enemy is set up, and then the script
  // changes and the menu closes.
  b.SetInt("RoundCnt", level_);
  b.SetEnemy(kPairs[row_], true);
  if (ScriptObject* runner = game()->story.get()) runner->ChangeScript(kRematchScript);
  SetState(1);
}

// Any cursor or level move clears a refusal message left by Decide.
void Rematch::HideMessage() {
  if (ScriptObject* runner = game()->story.get()) runner->HideMessageWindow();
}
