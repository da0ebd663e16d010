/*
 * Builds and runs the battle's opponent. The constructor creates its named values and draw object,
 * and ResetStatus works out a round's hit points, powers and break gauge from the upgrade levels
 * and the battle's round count. Each frame while the fight is in play and the enemy lives,
 * UpdateActor runs the gauge, the move phase and the idle animation, refreshes the fill ratios and
 * sets "Dead" at zero HP, then steps the move script unless the gauge is overheated. A gauge gain
 * on a full gauge either jumps the script to a down chance or, while "Stopping" is set, calls
 * BreakDown, which overheats the gauge. Charge and resist marks live on the battle's status panel
 * and are skipped when the panel or mark is absent.
 */
#include "battle/enemy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/game.h"
#include "battle/chara_draw.h"
#include "battle/effect_kind.h"
#include "battle/game_state.h"
#include "battle/sub_game.h"
#include "files/split_fields.h"
#include "framework/number_text.h"
#include "platform/kit.h"

namespace {

// A named value and the number it gets; the tables below are walked in order by the constructor
// and by ResetStatus.
struct Named {
  const char* name;
  float value;
};

// The enemy's own values, created in this order with their construction
// values; the ints among them are listed apart.
constexpr Named kFloatsAtConstruction[] = {{"AttackPow", 10.0f},
                                           {"MagicPow", 25.0f},
                                           {"MaxBG", 0.0f},
                                           {"NowBG", 0.0f},
                                           {"RatioBG", 0.0f},
                                           {"BGRegeneratePow", 0.0f},
                                           {"BGRegenerateTim", 0.0f},
                                           {"BGNRegenerateTim", 0.0f},
                                           {"BGARegenerateTim", 0.0f},
                                           {"BGORegenerateTim", 0.0f},
                                           {"BGSRegenerateTim", 0.0f},
                                           {"BGRegenerateCnt", 0.0f},
                                           {"NoDamageTim", 0.0f},
                                           {"NoDamageCnt", 0.0f},
                                           {"FrontBG", 0.0f},
                                           {"StartPos_X", 0.0f},
                                           {"StartPos_Y", 0.0f},
                                           {"MoveSpd", 0.0f},
                                           {"moveTime", 0.0f},
                                           {"moveDuration", 0.15f},
                                           {"MoveStartTim", 1.0f},
                                           {"MoveStartCnt", 0.0f},
                                           {"thinkingTim", 5.0f},
                                           {"thinkingCnt", 0.0f},
                                           {"RoundRatio", 0.0f}};

// Each is created as 0; "BreakPoint" is added apart at -1, the value that makes BreakDown jump to
// "ReturnPoint".
constexpr const char* kIntsAtConstruction[] = {
    "BGOverHeat", "ResistState", "ResistNone", "ResistAttack", "ResistMagic", "ResistAll",
    "MoveDir_X",  "MoveDir_Y",   "clearTim",   "Stopping",     "HaveEXP",     "RandNum",
    "Charge",     "ThinkCnt",    "Add_ATK",    "Add_MGC"};

// The gauge's reset values after "MaxBG"; its interval follows the normal one.
constexpr Named kGaugeReset[] = {{"NowBG", 0.0f},
                                 {"RatioBG", 0.0f},
                                 {"BGRegeneratePow", -1.0f},
                                 {"BGNRegenerateTim", 0.1f},
                                 {"BGRegenerateTim", 0.1f},
                                 {"BGARegenerateTim", 0.01f},
                                 {"BGORegenerateTim", 0.1f},
                                 {"BGSRegenerateTim", 3.0f},
                                 {"BGRegenerateCnt", 0.0f},
                                 {"NoDamageTim", 3.0f},
                                 {"NoDamageCnt", 0.0f},
                                 {"FrontBG", 0.0f}};

// Movement and thinking timers ResetStatus restores each round; the direction ints are cleared
// beside them.
constexpr Named kMoveReset[] = {
    {"StartPos_Y", 0.0f},   {"StartPos_X", 0.0f},    {"MoveSpd", 2500.0f},
    {"moveTime", 0.0f},     {"moveDuration", 0.15f}, {"MoveStartTim", 1.0f},
    {"MoveStartCnt", 0.0f}, {"thinkingTim", 3.0f},   {"thinkingCnt", 0.0f}};

struct ResistLook {
  const char* colour;  // the named int holding the shadow colour
  const char* sheet;   // the mark's sheet, or null for none
};

// Kinds 1 to 3 give their colour value and mark sheet; any other kind, 0 included, gives the plain
// shadow and no sheet, so SetResist hides the mark and KeepMarkSheets skips the line.
ResistLook LookOfResist(int kind) {
  switch (kind) {
    case 1:
      return {"ResistAttack", "resist_1"};
    case 2:
      return {"ResistMagic", "resist_2"};
    case 3:
      return {"ResistAll", "resist_3"};
  }
  return {"ResistNone", nullptr};
}

int Colour(int r, int g, int b) { return static_cast<int>(PackColor(r, g, b)); }

// "HP" at every reset, before the upgrade level and the round add theirs.
constexpr float kBaseHP = 200.0f;

}  // namespace

// Every named value is added with its construction value before the closing ResetStatus overwrites
// most of them for round play.
Enemy::Enemy(Game* game, SubGame* owner) : UnitChara(game, owner) {
  moveScript.Init();
  charaDraw = new CharaDraw(this);
  charaDraw->scale = 3.0f;
  charaDraw->reverseX = 0;
  SetCharaImage(kFirstLook);
  SetPosition({800.0f, 400.0f});
  // Binds the enemy's "GameState" to the battle's, which UpdateActor tests each frame.
  BindInt("GameState", *owner, "GameState");
  for (const Named& value : kFloatsAtConstruction) AddFloat(value.name, value.value);
  for (const char* name : kIntsAtConstruction) AddInt(name, 0);
  AddInt("BreakPoint", -1);
  ResetStatus();
}

// The sprite leaves the draw list with the components, in the actor's
// teardown.
Enemy::~Enemy() { moveScript.Free(); }

SubGame* Enemy::battle() const { return subGame.get(); }

void Enemy::ResetStatus() {
  // Read before the base reset so that a refused new maximum can fall back to the one the enemy
  // had.
  const float lastMaxHP = GetFloat("MaxHP");
  UnitChara::ResetStatus();
  SetInt("Dead", 0);
  SetString("tag", "enemy");
  SetPosition({800.0f, 380.0f});
  SetFloat("CharaPosX", 800.0f);
  SetFloat("CharaPosY", 380.0f);

  // Stored first: BuildReset reads this stored value, not the battle's round.
  SetFloat("RoundRatio", RoundRatio());
  SetFloat("HP", kBaseHP);
  // For example, "Add_HP" 1 in round 2 gives 1.2 * (100 + 200) = 360.
  float maxHP = MaxHPAt(GetInt("Add_HP"));
  if (!IsUsableHitPoint("MaxHP", maxHP)) {
    // A level or round a script set would end the fight in its first frame:
    // the last maximum stays.
    PrintDebugText("enemy: Add_HP %d、RoundRatio %g では MaxHP が %g になるため、%g のままです\n",
                   GetInt("Add_HP"), GetFloat("RoundRatio"), maxHP, lastMaxHP);
    maxHP = lastMaxHP;
  }
  SetFloat("MaxHP", maxHP);
  SetFloat("NowHP", maxHP);
  BuildReset();

  // A quarter of the final maximum, e.g. 90 for 360, so it also follows a refused maximum.
  SetFloat("MaxBG", 0.25f * GetFloat("MaxHP"));
  for (const Named& value : kGaugeReset) SetFloat(value.name, value.value);
  SetInt("BGOverHeat", 0);

  SetInt("ResistNone", Colour(0, 0, 0));
  SetInt("ResistAttack", Colour(190, 20, 10));
  SetInt("ResistMagic", Colour(100, 70, 200));
  SetInt("ResistAll", Colour(194, 144, 10));
  SetInt("ShadowColor", GetInt("ResistNone"));
  SetFloat("DmgReceiveReturnTim", 0.2f);

  SetInt("MoveDir_Y", 0);
  SetInt("MoveDir_X", 0);
  for (const Named& value : kMoveReset) SetFloat(value.name, value.value);
  for (const char* name : {"ResistState", "Charge", "ThinkCnt", "RandNum", "Stopping"}) {
    SetInt(name, 0);
  }
  SetInt("BreakPoint", -1);

  moveScript.waitTime = 0.0f;
  moveScript.waitCnt = 0.0f;
  moveScript.state = kScriptRun;
  moveScript.line = 0;
}

// Round 2 gives 1.2; an enemy with no battle counts as round 0, ratio 1.0; rounds above 6 give
// 1.5.
float Enemy::RoundRatio() const {
  const SubGame* owner = battle();
  const int round = owner ? owner->GetInt("RoundCnt") : 0;
  return round > 6 ? 1.5f : 1.0f + 0.1f * static_cast<float>(round);
}

float Enemy::MaxHPAt(int hpLevel) const {
  return RoundRatio() * (100.0f * static_cast<float>(hpLevel) + kBaseHP);
}

// With "RoundRatio" 1.2 and "Add_ATK" 2, "AttackPow" is 1.2 * (5 * 2 + 10) = 24.
void Enemy::BuildReset() {
  const float ratio = GetFloat("RoundRatio");
  SetFloat("AttackPow", ratio * (5.0f * static_cast<float>(GetInt("Add_ATK")) + 10.0f));
  SetFloat("MagicPow", ratio * (5.0f * static_cast<float>(GetInt("Add_MGC")) + 25.0f));
}

void Enemy::UpdateActor(float deltaTime) {
  // A dead or paused enemy keeps its timers, gauge and script where they are.
  if (GetInt("GameState") != kGamePlay || GetInt("Dead") != 0) return;
  UpdateBG(deltaTime);
  UpdateMovePhase(deltaTime);
  UpdateBlink(deltaTime);
  AnimateIdle(deltaTime);

  // Once "Dead" is set from the refreshed HP ratio, the early return above stops every later
  // update.
  SetFloat("RatioHP", FillRatio(GetFloat("NowHP"), GetFloat("MaxHP")));
  SetFloat("RatioMP", FillRatio(GetFloat("NowMP"), GetFloat("MaxMP")));
  SetFloat("RatioSP", FillRatio(GetFloat("NowSP"), GetFloat("MaxSP")));
  SetFloat("RatioBG", FillRatio(GetFloat("NowBG"), GetFloat("MaxBG")));
  if (GetFloat("RatioHP") == 0.0f) SetInt("Dead", 1);

  // The script stands still while the gauge is overheated.
  if (GetInt("BGOverHeat") != 0) return;
  moveScript.Step(deltaTime, [this] { RunMoveScript(); });
}

void Enemy::AnimateIdle(float deltaTime) {
  // Idle frames cycle only while the row offset is 0 or less.
  if (GetInt("ImgNumY") > 0) return;
  float& clock = *GetFloatPtr("ImgCnt");
  clock += deltaTime;
  if (!(clock > charaDraw->frameTime)) return;
  clock = 0.0f;
  // Scripts may set any frame: the step and the row offset stop at int's ends.
  const int column = SaturatingAdd(GetInt("ImgNum"), 1) % charaDraw->framesPerRow;
  // With 4 frames a row, "ImgNum" 3 steps to column 0, so the cycle stays within the row.
  SetInt("ImgNum", SaturatingAdd(column, GetInt("ImgNumY")));
}

void Enemy::AddBG(float amount, bool checkFull) {
  // NaN would pass every test below as a gain of nothing.
  if (amount == 0.0f || std::isnan(amount)) return;
  float& now = *GetFloatPtr("NowBG");
  // A drain floors at 0, and only an empty gauge ends the overheat; the regen clock and calm timer
  // are left alone.
  if (amount < 0.0f) {
    now = std::max(now + amount, 0.0f);
    if (now == 0.0f && GetInt("BGOverHeat") != 0) SetInt("BGOverHeat", 0);
    return;
  }
  const float full = GetFloat("MaxBG");
  // A gain on an already full gauge is not added: it breaks the enemy while "Stopping" is set,
  // else jumps the script to "DownChance".
  if (checkFull && now >= full) {
    if (GetInt("Stopping") != 0) {
      BreakDown();
    } else {
      moveScript.GotoLabel("DownChance", 0);
      game()->PlaySound("se,criticalHit");
      ShowNotice("ダウンチャンス");
    }
  } else {
    now = std::min(now + amount, full);
  }
  // Every gain restarts the regen clock at the stall interval and the calm timer, and records the
  // level as the front of fresh damage for UpdateBG.
  SetFloat("BGRegenerateCnt", 0.0f);
  SetFloat("BGRegenerateTim", GetFloat("BGSRegenerateTim"));
  SetFloat("NoDamageCnt", 0.0f);
  SetFloat("FrontBG", now);
}

void Enemy::UpdateBG(float deltaTime) {
  // An empty gauge has nothing to regenerate.
  if (GetFloat("NowBG") <= 0.0f) return;
  float& clock = *GetFloatPtr("BGRegenerateCnt");
  clock += deltaTime;
  if (clock > GetFloat("BGRegenerateTim")) {
    const float power = GetFloat("BGRegeneratePow");
    // After a reset the power is -1, so each tick drains; outside overheat it scales by the HP
    // ratio, e.g. -0.5 at half HP.
    AddBG(GetInt("BGOverHeat") != 0 ? power : GetFloat("RatioHP") * power, true);
    clock = 0.0f;
    // The interval tells the phase: each phase ends into the normal drain.
    const float interval = GetFloat("BGRegenerateTim");
    // The stall ends after one tick, the overheat interval once the overheat has cleared, the fast
    // interval once the gauge is empty.
    if (interval == GetFloat("BGSRegenerateTim") ||
        (GetInt("BGOverHeat") == 0 && interval == GetFloat("BGORegenerateTim")) ||
        (GetFloat("NowBG") == 0.0f && interval == GetFloat("BGARegenerateTim"))) {
      SetFloat("BGRegenerateTim", GetFloat("BGNRegenerateTim"));
    }
  }
  // The calm timer runs only in the normal phase, outside overheat, while fresh damage is
  // recorded.
  if (GetInt("BGOverHeat") != 0 || !(GetFloat("FrontBG") > 0.0f) ||
      GetFloat("BGRegenerateTim") != GetFloat("BGNRegenerateTim")) {
    return;
  }
  float& calm = *GetFloatPtr("NoDamageCnt");
  calm += deltaTime;
  // After "NoDamageTim" (3 s from a reset) without a gain, the fresh damage is dropped and the
  // gauge drains at the fast interval until empty.
  if (calm > GetFloat("NoDamageTim")) {
    SetFloat("FrontBG", 0.0f);
    SetFloat("BGRegenerateTim", GetFloat("BGARegenerateTim"));
  }
}

void Enemy::BreakDown() {
  // -1, the reset value, jumps to the "ReturnPoint" label; a line stored by "@@Breakpoint" resumes
  // just after that command.
  const int resume = GetInt("BreakPoint");
  if (resume == -1) {
    moveScript.GotoLabel("ReturnPoint", 0);
  } else if (resume >= 0 && resume < kScriptLines) {
    moveScript.line = resume;
  } else {
    // A script may store any int there; a line past the table is no place
    // to resume, so the script goes on where it is.
    PrintDebugText("BreakPoint %d は行番号ではありません\n", resume);
  }
  StartEffect("enemy", effect_kind::kBreakDown);
  if (GetInt("ResistState") != 0) {
    HideMark(&Cockpit::resistMark);
    SetResist(0);
  }
  HideMark(&Cockpit::chargeMark);
  SetInt("Charge", 0);
  // The break fills the gauge and overheats it; it then drains at full power until empty, when
  // AddBG clears the overheat.
  SetFloat("NowBG", GetFloat("MaxBG"));
  SetFloat("BGRegenerateTim", GetFloat("BGORegenerateTim"));
  SetInt("BGOverHeat", 1);
  ResetAnimation();
  if (SubGame* owner = battle()) {
    // The player's SP is raised by its maximum; with no battle or player this is skipped.
    if (Player* player = owner->player.get()) player->AddSP(player->GetFloat("MaxSP"));
  }
  ShowNotice("ブレイクダウン");
}

void Enemy::ChargeBreak() {
  // Set before the gain: if the gauge is already full, AddBG's jump to "DownChance" or BreakDown's
  // resume line comes later and replaces it.
  moveScript.GotoLabel("Stopping", 0);
  AddBG(0.4f * GetFloat("MaxBG"), true);
  if (GetInt("ResistState") != 0) {
    HideMark(&Cockpit::resistMark);
    SetResist(0);
  }
  HideMark(&Cockpit::chargeMark);
  SetInt("Charge", 0);
  ResetAnimation();
  game()->PlaySound("se,Stopping");
  StartEffect("enemy", effect_kind::kGuard);
  // With "MaxBG" 90 and "NowBG" 60, the gain of 36 stops at 90, so no notice is shown.
  if (GetInt("BGOverHeat") == 0 && GetFloat("NowBG") < GetFloat("MaxBG")) {
    ShowNotice("チャージブレイク");
  }
}

void Enemy::SetCharge(int level) {
  SetInt("Charge", level);
  // Any level is stored, but 0, a negative level or one above 3 only hides the mark.
  if (level < 1 || level > 3) {
    HideMark(&Cockpit::chargeMark);
    return;
  }
  StartEffect("enemy", effect_kind::kCharge);
  ShowMark(&Cockpit::chargeMark, "charge");
}

void Enemy::SetResist(int kind) {
  const ResistLook look = LookOfResist(kind);
  // The shadow takes the colour value ResetStatus stored under the look's name; kind 0 restores
  // the plain one.
  SetInt("ShadowColor", GetInt(look.colour));
  SetInt("ResistState", kind);
  if (!look.sheet) {
    HideMark(&Cockpit::resistMark);
    return;
  }
  StartEffect("enemy", effect_kind::kResistOn);
  ShowMark(&Cockpit::resistMark, look.sheet);
}

void Enemy::KeepMarkSheets() {
  Effect* mark = PanelMark(&Cockpit::resistMark);
  if (!mark) return;
  // Scans the filled lines for "@@Resist:<int>", keeping each sheet such a line could show; kinds
  // with no sheet are skipped.
  for (int i = 0; i < moveScript.lineCount; ++i) {
    char fields[2][kShortFieldSize];
    SplitShortFields(moveScript.lines[i], fields, ':', 2);
    if (std::strcmp(fields[0], "@@Resist") != 0 || !StartsWithInt(fields[1])) continue;
    if (const char* sheet = LookOfResist(ReadIntPrefix(fields[1])).sheet) mark->KeepSheet(sheet);
  }
}

void Enemy::ShowNotice(const char* text) {
  SubGame* owner = battle();
  if (InfoMsg* notice = owner ? owner->infoMsg.get() : nullptr) notice->Show(text);
}

// Null when there is no battle, no panel, or the member link is empty.
Effect* Enemy::PanelMark(ActorLink<Effect> Cockpit::*mark) const {
  const SubGame* owner = battle();
  const Cockpit* panel = owner ? owner->cockpit.get() : nullptr;
  return panel ? (panel->*mark).get() : nullptr;
}

void Enemy::ShowMark(ActorLink<Effect> Cockpit::*mark, const char* sheet) {
  if (Effect* effect = PanelMark(mark)) {
    effect->LoadSheet(sheet);
    effect->SetFrameTime(0.05f);
    effect->visible = 1;
  }
}

void Enemy::HideMark(ActorLink<Effect> Cockpit::*mark) {
  if (Effect* effect = PanelMark(mark)) effect->visible = 0;
}

namespace {

struct Sheets {
  const char* id;
  const char* body;
  const char* shadow;
};

// The sheets of a character id; empty names for an unknown id.
Sheets SheetsOf(const char* id) {
  // Searched by exact id; the first match wins.
  static constexpr Sheets kSheets[] = {
      {"yuzu", "trial/img/chara/b0020.png", "trial/img/chara/b0021.png"},
      {"momiji", "trial/img/chara/b0010.png", "trial/img/chara/b0011.png"},
      {"natsume", "trial/img/chara/b0030.png", "trial/img/chara/b0031.png"},
      {"shiho", "trial/img/chara/b0040.png", "trial/img/chara/b0041.png"},
      {"tsubame", "trial/img/chara/b0050.png", "trial/img/chara/b0051.png"},
      {"elmira", "trial/img/chara/b0060.png", "trial/img/chara/b0061.png"},
      {"ash", "trial/img/chara/b0070.png", "trial/img/chara/b0071.png"},
      {"hisui", "trial/img/chara/b0080.png", "trial/img/chara/b0081.png"},
      {"mugi", "trial/img/chara/b0090.png", "trial/img/chara/b0091.png"},
      {"odette", "trial/img/chara/b0100.png", "trial/img/chara/b0101.png"},
      {"karina", "trial/img/chara/b0110.png", "trial/img/chara/b0111.png"},
  };
  for (const Sheets& sheets : kSheets) {
    if (std::strcmp(id, sheets.id) == 0) return sheets;
  }
  // An unknown id gets empty sheet names, which callers test by the body's first character.
  return {id, "", ""};
}

}  // namespace

void Enemy::PrefetchCharaImage(const char* id) {
  const Sheets sheets = SheetsOf(id);
  // An unknown id decodes nothing.
  if (*sheets.body == '\0') return;
  PrefetchImageFile(sheets.body);
  PrefetchImageFile(sheets.shadow);
}

bool Enemy::SetCharaImage(const char* id) {
  const Sheets sheets = SheetsOf(id);
  // Without sheets the enemy would fight unseen.
  if (*sheets.body == '\0') return false;
  // The row offset and frame clock restart for the new sheet; "ImgNum" keeps its value.
  SetInt("ImgNumY", 0);
  charaDraw->framesPerRow = 4;
  // 20 frames of 64x64, 4 across and 5 down, in place of the last
  // opponent's.
  charaDraw->ReplaceSheets(sheets.body, sheets.shadow, 20, 4, 5);
  charaDraw->frameTime = 0.24f;
  SetFloat("ImgCnt", 0.0f);
  return true;
}
