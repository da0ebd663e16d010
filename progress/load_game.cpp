/*
 * Runs the save and load screen over the battle's save slots. The constructor builds the window,
 * the slot drawer and the texts, holds the story runner and reads the save file. Each frame,
 * ProcessInput first settles finished file writes and then handles the buttons. A save or delete
 * changes the slot in the battle's values at once, redraws the texts, queues a write and locks the
 * buttons for about a second. CheckWrites handles write results in the order they were made and
 * restores slots whose write failed. LoadGameDraw draws the texts that RefreshTexts leaves in
 * slotLines.
 */
#include "progress/load_game.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/game.h"
#include "app/globals.h"
#include "battle/sub_game.h"
#include "framework/draw_orders.h"
#include "framework/number_text.h"
#include "framework/text_sprite_component.h"
#include "framework/virtual_buttons.h"
#include "framework/wind_box.h"
#include "platform/kit.h"
#include "story/script_object.h"

namespace {

constexpr Vector2 kBoxCentre = {640.0f, 360.0f};
constexpr Vector2 kBoxSize = {350.0f, 530.0f};
constexpr Vector2 kBlockSize = {333.0f, 135.0f};
constexpr float kBlockGap = 14.0f;
// The top left corner of slot 0's block, centred in the box.
constexpr Vector2 kFirstBlock = {kBoxCentre.x - kBlockSize.x / 2.0f, 185.0f};
constexpr float kLockSeconds = 1.0f;
constexpr const char* kAfterLoadScript = "trial/script/basecamp.txt";
constexpr const char* kAfterLoadLabel = "fromLoadGame";

// A slot value and the running value of the battle it pairs with.
struct SlotPair {
  const char* suffix;
  const char* running;
};
// LoadSlot copies each slot value into its running value, and SaveSlot copies the other way. An
// entry added to these tables is therefore both saved and loaded.
constexpr SlotPair kBattlePairs[] = {{"_min", "TimMin"},
                                     {"_hor", "TimHor"},
                                     {"_storyProgress", "StoryProgress"},
                                     {"_roundCnt", "SaveRoundCnt"},
                                     {"_gem", "HaveEXP"}};
constexpr SlotPair kPlayerPairs[] = {{"_hp", "Add_HP"},
                                     {"_mp", "Add_MP"},
                                     {"_sp", "Add_SP"},
                                     {"_atk", "Add_ATK"},
                                     {"_mgc", "Add_MGC"},
                                     {"_healingCnt", "Add_HealingCnt"},
                                     {"_healingPow", "Add_HealingPow"}};
constexpr const char* kDateSuffix = "_YearMonthDateTime";
constexpr const char* kHelpLine = "B:決定 Y:削除 A:戻る";
// In the help line, where the player looks, for as long as a notice shows;
// short enough to stand inside the window's borders.
constexpr const char* kNotWrittenNotice = "保存できませんでした";
constexpr float kNoticeSeconds = 3.0f;

// For example, SlotName(2, "_hp") is "2_hp".
std::string SlotName(int slot, const char* suffix) { return std::to_string(slot) + suffix; }

bool Pressed(const Game& game, int button) { return game.buttons[button] == kButtonPressed; }

// Drops the play clock's seconds, as a save or a delete does.
void DropPlaySeconds(SubGame& battle) {
  battle.SetInt("TimSec", 0);
  battle.SetFloat("TimCnt", 0.0f);
}

}  // namespace

LoadGameDraw::LoadGameDraw(LoadGame* screen, int drawOrder)
    : SpriteComponent(screen, drawOrder), screen_(*screen) {}

LoadGameDraw::~LoadGameDraw() = default;

void LoadGameDraw::Draw() {
  const float x = kFirstBlock.x;
  const float blockW = kBlockSize.x;
  const float blockH = kBlockSize.y;
  auto blockTop = [&](int slot) {
    return kFirstBlock.y + (blockH + kBlockGap) * static_cast<float>(slot);
  };
  const uint32_t white = PackColor(255, 255, 255);
  for (int slot = 0; slot < kSaveFileSlotCount; ++slot) {
    const float y = blockTop(slot);
    // The block is drawn dark at half alpha, and the blend is reset to none before the text so the
    // lines draw opaque.
    SetBlendMode(kBlendAlpha, 128);
    DrawRectSmooth(x, y, x + blockW, y + blockH, PackColor(30, 30, 30), 1, 1.0f);
    SetBlendMode(kBlendNone, 0);
    // The slot number is shown from 1, in the large font at the block's corner.
    DrawFormattedStringAt(x, y, white, font72, "%d", slot + 1);
    const std::string* lines = &slotLines[slot * kSlotLineCount];
    DrawFormattedStringAt(x + 62.0f, y + 2.0f, white, font28, "%s", lines[0].c_str());
    DrawFormattedStringAt(x + 90.0f, y + 36.0f, white, font28, "%s", lines[1].c_str());
    DrawFormattedStringAt(x + 90.0f, y + 70.0f, white, font28, "%s", lines[2].c_str());
    DrawFormattedStringAt(x + 90.0f, y + 104.0f, white, font28, "%s", lines[3].c_str());
    DrawFormattedStringAt(x, y + 104.0f, white, font28, "%s", lines[4].c_str());
  }
  const float y = blockTop(screen_.cursor());
  // The cursor block is added over the slot with additive blend, so its pulse brightness lightens
  // the block without hiding the text.
  SetBlendMode(kBlendAdd, screen_.brightness());
  DrawRectSmooth(x, y, x + blockW, y + blockH, white, 1, 1.0f);
  SetBlendMode(kBlendNone, 0);
}

void LoadGame::PrefetchFiles() { PrefetchFile(kAfterLoadScript); }

LoadGame::LoadGame(Game* game, SubGame* owner, bool save)
    : Actor(game), battle(owner), saveMode(save ? 1 : 0) {
  // The runner stays held while the screen is open. The destructor releases it.
  if (ScriptObject* runner = game->story.get()) runner->Wait("loadGame");
  box.Reset(new WindBox(game, kBoxCentre, kBoxSize, "trial/img/box/other_box.png",
                        draw_order::kSaveScreen));
  slotsDraw = new LoadGameDraw(this, draw_order::kSaveScreen);

  std::string title = "ロード\n";
  if (saveMode) {
    title = "セーブ\n";
    // A damaged value must still leave the cursor on one of the blocks.
    cursor_ = std::clamp(owner->GetInt("UseDataNum"), 0, kSaveFileSlotCount - 1);
  }
  auto makeText = [this](const std::string& shown) {
    auto* text = new TextSpriteComponent(this, draw_order::kSaveScreen);
    text->font = font28;
    text->colour = PackColor(200, 200, 200);
    text->align = TextSpriteComponent::kCentre;
    text->SetText(shown);
    return text;
  };
  titleText = makeText(title);
  helpText = makeText(kHelpLine);

  SetPosition({kBoxCentre.x, kBoxCentre.y - box->innerSize.y / 2.0f});
  titleText->SetOffset({0.0f, 14.0f});
  helpText->SetOffset({0.0f, 46.0f});
  // This must come after slotsDraw exists, because RefreshTexts writes into its slotLines.
  ReadSaveFile();
}

LoadGame::~LoadGame() {
  game()->RemoveSprite(slotsDraw);
  game()->RemoveSprite(titleText);
  game()->RemoveSprite(helpText);
  if (WindBox* frame = box.get()) frame->SetState(1);
  if (ScriptObject* runner = game()->story.get()) {
    // With the battle gone the runner is in another script: only released.
    if (battle) runner->AdvanceLine();
    runner->Wait("none");
  }
  game()->PlaySound("se,Decision");
}

void LoadGame::ReadSaveFile() {
  // The texts are rebuilt only on a 0 result. Otherwise the lines stay as they were.
  if (::ReadSaveFile(*battle.get()) == 0) RefreshTexts();
}

void LoadGame::WriteSaveFile(int slot, SaveSlotRecord before) {
  const int ticket = ::WriteSaveFile(*battle.get());
  // What the slot held, to show again should the write fail.
  writes.push_back({ticket, {{slot, std::move(before)}}});
}

void LoadGame::CheckWrites() {
  while (!writes.empty()) {
    const int outcome = GetFileWriteResult(writes.front().ticket);
    // Writes are settled oldest first. A pending one stops the loop, so a later result is never
    // handled before an earlier one.
    if (outcome == kWritePending) return;
    SlotWrite write = std::move(writes.front());
    writes.pop_front();
    if (outcome == kWriteDone) continue;
    helpText->SetText(kNotWrittenNotice);
    noticeLeft = kNoticeSeconds;
    if (!writes.empty()) {
      // The next write carries these slots; should it fail too, they go
      // back to what they held before this one.
      for (auto& [slot, record] : write.before) writes.front().before[slot] = std::move(record);
      continue;
    }
    // With no write left to try, the slots go back to their earlier contents and the screen shows
    // them again.
    for (const auto& [slot, record] : write.before) SetSaveSlot(*battle.get(), slot, record);
    RefreshTexts();
  }
}

void LoadGame::RefreshTexts() {
  const SubGame& b = *battle.get();
  for (int slot = 0; slot < kSaveFileSlotCount; ++slot) {
    auto value = [&](const char* suffix) { return b.GetInt(SlotName(slot, suffix)); };
    std::string* lines = &slotsDraw->slotLines[slot * kSlotLineCount];
    char text[64];
    lines[0] = b.GetString(SlotName(slot, kDateSuffix));
    std::snprintf(text, sizeof text, "プレイ時間　%02d:%02d", value("_hor"), value("_min"));
    lines[1] = text;
    std::snprintf(text, sizeof text, "所持ジェミ　%05d", value("_gem"));
    lines[2] = text;
    std::snprintf(text, sizeof text, "進行度　　　%02d/%02d", value("_storyProgress"),
                  kStoryChapters);
    lines[3] = text;
    // The round shown is the stored count plus one, added without overflow at the int limit.
    lines[4] = std::to_string(SaturatingAdd(value("_roundCnt"), 1)) + "周目";
  }
}

void LoadGame::ProcessInput(const int*) {
  // The slots are the battle's: without it there is nothing to show.
  if (!battle) {
    SetState(1);
    return;
  }
  // Before this frame's buttons: a save the player makes now starts from
  // what the file is known to hold.
  CheckWrites();
  // CheckWrites still runs while locked, so write results and notices are not held up by the lock.
  if (locked_) return;
  const Game& g = *game();
  const int slot = cursor_;
  if (Pressed(g, IK_B)) {
    if (saveMode) {
      SaveSlot(slot);
    } else {
      LoadSlot(slot);
    }
  }
  // B, Y and A are all checked in the same frame. After a save, Lock makes DeleteSlot's own check
  // refuse a Y pressed together with B.
  if (Pressed(g, IK_Y)) DeleteSlot(slot);
  if (Pressed(g, IK_A)) SetState(1);
  const int count = kSaveFileSlotCount;
  if (Pressed(g, IK_UP)) {
    game()->PlaySound("se,CursorMove");
    // The cursor wraps around. Up from slot 0 goes to the last slot.
    cursor_ = (slot - 1 + count) % count;
  } else if (Pressed(g, IK_DOWN)) {
    game()->PlaySound("se,CursorMove");
    cursor_ = (slot + 1) % count;
  }
}

void LoadGame::UpdateActor(float deltaTime) {
  if (noticeLeft > 0.0f) {
    noticeLeft -= deltaTime;
    if (noticeLeft <= 0.0f) helpText->SetText(kHelpLine);
  }
  if (locked_) {
    lockedTime_ += deltaTime;
    // The lock ends on the first frame after more than kLockSeconds have passed, and the timer
    // starts again from 0.
    if (lockedTime_ > kLockSeconds) {
      locked_ = false;
      lockedTime_ = 0.0f;
    }
  }
  // The pulse does not advance during the lock, so the cursor stays dark until the lock ends.
  if (!locked_) pulse_.Step(deltaTime);
}

void LoadGame::LoadSlot(int slot) {
  SubGame& b = *battle.get();
  if (b.GetInt(SlotName(slot, "_existence")) == 0) {
    game()->PlaySound("se,Cancel");
    return;
  }
  // UseDataNum is also where a later save screen places its cursor.
  b.SetInt("UseDataNum", slot);
  for (const SlotPair& pair : kBattlePairs) {
    b.SetInt(pair.running, b.GetInt(SlotName(slot, pair.suffix)));
  }
  b.SetFloat("TimCnt", 0.0f);
  b.SetString("YMDT", b.GetString(SlotName(slot, kDateSuffix)));
  if (Player* player = b.player.get()) {
    for (const SlotPair& pair : kPlayerPairs) {
      player->SetInt(pair.running, b.GetInt(SlotName(slot, pair.suffix)));
    }
  }
  game()->PlaySound("se,Stopping");
  if (ScriptObject* runner = game()->story.get()) {
    // The new script starts running; it waits for the closing as the old one
    // did, so the closing's step passes over the line after the label.
    runner->ChangeScript((std::string(kAfterLoadScript) + "," + kAfterLoadLabel).c_str());
    runner->Wait("loadGame");
  }
  SetState(1);
}

void LoadGame::SaveSlot(int slot) {
  if (locked_) return;
  SubGame& b = *battle.get();
  // The slot's old record is taken before any of its values change, so a failed write can put it
  // back.
  SaveSlotRecord before = GetSaveSlot(b, slot);
  b.SetInt(SlotName(slot, "_existence"), 1);
  for (const SlotPair& pair : kBattlePairs) {
    b.SetInt(SlotName(slot, pair.suffix), b.GetInt(pair.running));
  }
  DropPlaySeconds(b);
  // The slot is stamped with the current date and time.
  b.SetString(SlotName(slot, kDateSuffix), NowDateTimeText());
  if (const Player* player = b.player.get()) {
    for (const SlotPair& pair : kPlayerPairs) {
      b.SetInt(SlotName(slot, pair.suffix), player->GetInt(pair.running));
    }
  }
  game()->PlaySound("se,finish");
  b.SetInt("UseDataNum", slot);
  // The slot shows its new values before the write finishes. CheckWrites reverts them if the write
  // fails.
  RefreshTexts();
  WriteSaveFile(slot, std::move(before));
  Lock();
}

void LoadGame::DeleteSlot(int slot) {
  if (locked_) return;
  SubGame& b = *battle.get();
  if (b.GetInt(SlotName(slot, "_existence")) == 0) {
    game()->PlaySound("se,Cancel");
    return;
  }
  DropPlaySeconds(b);
  SaveSlotRecord before = GetSaveSlot(b, slot);
  // A deleted slot becomes a default record marked with the unset date.
  SaveSlotRecord deleted;
  deleted.date = kUnsetSlotDate;
  SetSaveSlot(b, slot, deleted);
  game()->PlaySound("se,Stopping");
  RefreshTexts();
  WriteSaveFile(slot, std::move(before));
  Lock();
}

void LoadGame::Lock() {
  locked_ = true;
  // The cursor goes dark for the lock and then pulses up from 0.
  pulse_.bright = 0;
}
