// The status panel in a running battle: its bars from the fighters' cells,
// the recorded draw list of a known state, its icon table and its marks.
#include "battle/cockpit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "framework/draw_orders.h"
#include "platform/kit.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/headless_draws.h"

namespace {

using headless::DrawKind;
using headless::DrawRecord;

// Starts a battle that waits at its menu and keeps the battle's status panel, which each test
// drives by setting its cells and calling UpdateActor.
class CockpitTest : public battle_testing::BattleTest {
 protected:
  void SetUp() override {
    StartBattle({"@@waite:menu"});
    panel = battle().cockpit.get();
    ASSERT_NE(panel, nullptr);
  }

  // The panel's own draws, made outside the frame's draw pass.
  std::vector<DrawRecord> DrawPanel() {
    panel->panel()->Draw();
    // Returns all records of the newest headless frame, not only those the panel just added.
    return headless::Frames().back().draws;
  }

  // A known state written straight into the panel's cells (they are the
  // fighters' and the curtain's), then one update of the bar lengths.
  void SetState(float alpha, int charges, int state2) {
    // Ratios picked so every bar length comes out exact in a float: with a full bar of 252.5, 0.5
    // gives 126.25 and 0.25 gives 63.125.
    const struct {
      const char* name;
      float value;
    } ratios[] = {{"Player_RatioHP", 0.5f},     {"Player_RatioMP", 0.8f},
                  {"Player_RatioCharge", 0.4f}, {"Player_RatioSP", 1.0f},
                  {"Player_ReturnGuard", 0.25f}, {"Enemy_RatioHP", 0.75f},
                  {"Enemy_RatioBG", 0.1f}};
    for (const auto& ratio : ratios) panel->SetFloat(ratio.name, ratio.value);
    panel->SetFloat("alpha", alpha);
    panel->SetInt("HelingCnt", charges);
    panel->SetInt("State2", state2);
    // Zero elapsed time; the call turns the ratios into bar lengths.
    panel->UpdateActor(0.0f);
  }

  Cockpit* panel = nullptr;
};

// One expected record: a switch of the blend, a rectangle, a text or the
// item icon.
struct Expected {
  // x2 and y2 are compared only for rectangles, colour for all but the icon, and text only for
  // texts.
  DrawKind kind;
  float x, y, x2, y2;
  uint32_t colour;
  bool filled;
  const char* text;
};

// Packs 0xRRGGBB, so Rgb(60, 60, 60) is 0x3C3C3C.
constexpr uint32_t Rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

// For state records only the blend mode and parameter are checked.
Expected Blend() { return {DrawKind::State, 0, 0, 0, 0, 0, false, ""}; }
Expected Fill(float x, float y, float x2, float y2, uint32_t c) {
  return {DrawKind::Rect, x, y, x2, y2, c, true, ""};
}
// An unfilled outline in the tick colour (40, 40, 40).
Expected Frame(float x, float y, float x2, float y2) {
  return {DrawKind::Rect, x, y, x2, y2, Rgb(40, 40, 40), false, ""};
}
Expected Text(float x, float y, const char* text, uint32_t c = Rgb(255, 255, 255)) {
  return {DrawKind::Text, x, y, 0, 0, c, false, text};
}
// Only the position is compared here; the icon's handle is checked in IconTest.
Expected Icon(float x, float y) { return {DrawKind::Image, x, y, 0, 0, 0, false, ""}; }

TEST_F(CockpitTest, KnownStateDrawsThisList) {
  // Curtain open at 255, three charges, State2 0.
  SetState(255.0f, 3, 0);
  const uint32_t back = Rgb(60, 60, 60);
  // Each fill ends at its start plus ratio × 252.5: HP 368.5 + 126.25 = 494.75, MP 368.5 + 202 =
  // 570.5, charge 469.5, guard 431.625, enemy HP 688.5 + 189.375 = 877.875, BG 713.75; the MP
  // ticks sit 50.5 apart from 419.
  const uint32_t yellow = Rgb(248, 234, 56);
  // Font 19: player bars from 368.5, enemy bars from 688.5, a full bar
  // 252.5 long; rows at 226, 254.5 and 283.
  const std::vector<Expected> expected = {
      Blend(), Fill(320, 216, 960, 440, Rgb(30, 30, 30)), Blend(),
      Text(340, 226, "HP"), Text(340, 254.5f, "MP"), Text(340, 283, "SP"),
      // HP at 0.5
      Fill(368.5f, 226, 622, 245, back), Fill(368.5f, 226, 494.75f, 245, Rgb(190, 20, 10)),
      Frame(368.5f, 226, 622, 245),
      // MP at 0.8, charge 0.4 on its lower part, ticks at each fifth
      Fill(368.5f, 254.5f, 622, 273.5f, back), Fill(368.5f, 254.5f, 570.5f, 273.5f, Rgb(100, 70, 200)),
      Fill(368.5f, 264.5f, 469.5f, 273.5f, yellow),
      Fill(419, 256.5f, 422, 271.5f, Rgb(40, 40, 40)), Fill(469.5f, 256.5f, 472.5f, 271.5f, Rgb(40, 40, 40)),
      Fill(520, 256.5f, 523, 271.5f, Rgb(40, 40, 40)), Fill(570.5f, 256.5f, 573.5f, 271.5f, Rgb(40, 40, 40)),
      Frame(368.5f, 254.5f, 622, 273.5f),
      // SP full (one pixel short of the frame), guard return 0.25
      Fill(368.5f, 283, 622, 302, back), Fill(368.5f, 283, 621, 302, Rgb(70, 200, 100)),
      Fill(368.5f, 293, 431.625f, 302, yellow), Frame(368.5f, 283, 622, 302),
      // The item box, its icon and the charges left
      Fill(340, 311.5f, 404, 375.5f, Rgb(120, 120, 120)), Frame(340, 311.5f, 404, 375.5f),
      Icon(372, 348.5f), Text(389, 355.5f, "3", Rgb(230, 230, 230)),
      // The enemy: HP at 0.75, BG at 0.1
      Text(660, 226, "HP"), Text(660, 254.5f, "BG"),
      Fill(688.5f, 226, 942, 245, back), Fill(688.5f, 226, 877.875f, 245, Rgb(190, 20, 10)),
      Frame(688.5f, 226, 942, 245),
      Fill(688.5f, 254.5f, 942, 273.5f, back), Fill(688.5f, 254.5f, 713.75f, 273.5f, yellow),
      Frame(688.5f, 254.5f, 942, 273.5f)};

  const std::vector<DrawRecord> draws = DrawPanel();
  // The count is checked first so both lists can be indexed together.
  ASSERT_EQ(draws.size(), expected.size());
  for (size_t i = 0; i < draws.size(); ++i) {
    const DrawRecord& got = draws[i];
    const Expected& want = expected[i];
    // Failures below name the record they came from.
    SCOPED_TRACE("record " + std::to_string(i));
    ASSERT_EQ(got.kind, want.kind);
    // The box at half the curtain's alpha, everything after at the alpha.
    EXPECT_EQ(got.state.blendMode, kBlendAlpha);
    // 255 halved gives 127 for the first switch and the box; every later record is at 255.
    EXPECT_EQ(got.state.blendParam, i <= 1 ? 127 : 255);
    if (want.kind == DrawKind::State) continue;
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    if (want.kind == DrawKind::Rect) {
      EXPECT_FLOAT_EQ(got.x2, want.x2);
      EXPECT_FLOAT_EQ(got.y2, want.y2);
      EXPECT_EQ(got.filled, want.filled);
      // Every rectangle, filled or not, is drawn one pixel thick.
      EXPECT_FLOAT_EQ(got.thickness, 1.0f);
    }
    if (want.kind != DrawKind::Image) {
      EXPECT_EQ(got.colour, want.colour);
    }
    if (want.kind == DrawKind::Text) {
      EXPECT_EQ(got.text, want.text);
      // All the panel's texts use font19 with no edge colour.
      EXPECT_EQ(got.handle, font19);
      EXPECT_EQ(got.edgeColour, 0u);
    }
  }
}

// One icon case: the panel state fed in and what the panel should show.
struct IconCase {
  const char* name;
  int state2;
  int charges;
  const char* icon;   // the picture shown
  const char* count;  // the number drawn, null for none
};

void PrintTo(const IconCase& c, std::ostream* out) { *out << c.name; }

class IconTest : public CockpitTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconTest, ShowsTheIconAndCountOfTheState) {
  const IconCase& c = GetParam();
  SetState(255.0f, c.charges, c.state2);
  const std::vector<DrawRecord> draws = DrawPanel();
  std::vector<DrawRecord> icons;
  std::vector<std::string> counts;
  for (const DrawRecord& draw : draws) {
    if (draw.kind == DrawKind::Image) icons.push_back(draw);
    // Counts are told apart from the white labels by their colour (230, 230, 230).
    if (draw.kind == DrawKind::Text && draw.colour == Rgb(230, 230, 230)) counts.push_back(draw.text);
  }
  ASSERT_EQ(icons.size(), 1u);
  // Compared with the handle the game gives for the expected picture.
  EXPECT_EQ(icons[0].handle, harness.game().LoadImage(c.icon));
  EXPECT_DOUBLE_EQ(icons[0].scale, 1.0);
  EXPECT_DOUBLE_EQ(icons[0].angle, 0.0);
  EXPECT_TRUE(icons[0].transparent);
  // A null count means no count text at all.
  EXPECT_EQ(counts, c.count ? std::vector<std::string>{c.count} : std::vector<std::string>{});
}

// With State2 0 the icon shows whether charges are left (0000 with "3", 0001 with "0"); any other
// State2, negative too, shows 0010 with no count.
INSTANTIATE_TEST_SUITE_P(
    States, IconTest,
    ::testing::Values(IconCase{"ChargesLeft", 0, 3, "trial/img/item/0000.png", "3"},
                      IconCase{"NoChargesLeft", 0, 0, "trial/img/item/0001.png", "0"},
                      IconCase{"State2Set", 1, 3, "trial/img/item/0010.png", nullptr},
                      IconCase{"State2Negative", -4, 0, "trial/img/item/0010.png", nullptr}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

TEST_F(CockpitTest, ClosedCurtainDrawsEverythingAtAlphaZero) {
  SetState(0.0f, 3, 0);
  // Alpha 0 halved is still 0, so the box's record is at 0 like the rest.
  for (const DrawRecord& draw : DrawPanel()) {
    EXPECT_EQ(draw.state.blendMode, kBlendAlpha);
    EXPECT_EQ(draw.state.blendParam, 0);
  }
}

// Lengths follow the ratio unclamped: 1.5 × 252.5 = 378.75 and -0.2 × 252.5 = -50.5.
TEST_F(CockpitTest, BarsAreNotClamped) {
  panel->SetFloat("Player_RatioHP", 1.5f);
  panel->SetFloat("Enemy_RatioHP", -0.2f);
  panel->UpdateActor(0.0f);
  EXPECT_FLOAT_EQ(panel->GetFloat("Player_HPRatioSize"), 378.75f);
  EXPECT_FLOAT_EQ(panel->GetFloat("Enemy_HPRatioSize"), -50.5f);
}

// Registers a value a fighter does not (yet) keep, so the panel has a cell
// to bind to; one it keeps is left as it is.
void EnsureFloat(Actor& fighter, const char* name) {
  if (!fighter.GetFloatPtr(name, Lookup::kMayBeAbsent)) fighter.AddFloat(name, 0.0f);
}
// Absent ints read -999, the same check Put uses.
void EnsureInt(Actor& fighter, const char* name) {
  if (fighter.GetInt(name, Lookup::kMayBeAbsent) == -999) fighter.AddInt(name, 0);
}

TEST_F(CockpitTest, ValuesAreTheFightersAndTheCurtainsCells) {
  Player& player = *battle().player.get();
  Enemy& enemy = *battle().enemy.get();
  const struct {
    Actor& fighter;
    const char* source;
    const char* barLength;
  } bars[] = {{player, "RatioHP", "Player_HPRatioSize"},
              {player, "RatioMP", "Player_MPRatioSize"},
              {player, "MagicRatio", "Player_CGRatioSize"},
              {player, "RatioSP", "Player_SPRatioSize"},
              {player, "GuardRatio", "Player_GReturnRatioSize"},
              {enemy, "RatioHP", "Enemy_HPRatioSize"},
              {enemy, "RatioBG", "Enemy_BGRatioSize"}};
  for (const auto& bar : bars) EnsureFloat(bar.fighter, bar.source);
  EnsureInt(player, "HealingCnt");
  EnsureInt(player, "State2");
  // Built after every source cell exists, so the new panel has a cell for each to bind to.
  auto* probe = new Cockpit(&harness.game(), &battle(), &player, &enemy);

  for (const auto& bar : bars) {
    // Each source alone is set to 0.5 and put back to 0, so one bar at a time reads 0.5 × 252.5 =
    // 126.25.
    bar.fighter.SetFloat(bar.source, 0.5f);
    probe->UpdateActor(0.0f);
    EXPECT_FLOAT_EQ(probe->GetFloat(bar.barLength), 126.25f) << bar.barLength;
    bar.fighter.SetFloat(bar.source, 0.0f);
  }
  // No update runs before these reads, so the panel sees the player's HealingCnt as its HelingCnt,
  // State2 as State2, and the battle's CurtainAlpha as alpha through shared cells.
  player.SetInt("HealingCnt", 7);
  player.SetInt("State2", 2);
  battle().SetFloat("CurtainAlpha", 99.5f);
  EXPECT_EQ(probe->GetInt("HelingCnt"), 7);
  EXPECT_EQ(probe->GetInt("State2"), 2);
  EXPECT_EQ(probe->GetFloat("alpha"), 99.5f);
  probe->SetState(1);
}

TEST_F(CockpitTest, MissingSourcesReadZero) {
  // No battle, player or enemy: every value the panel binds has no source.
  auto* orphan = new Cockpit(&harness.game(), nullptr, nullptr, nullptr);
  orphan->UpdateActor(0.0f);
  for (const char* bar : {"Player_HPRatioSize", "Player_MPRatioSize", "Player_CGRatioSize",
                          "Player_SPRatioSize", "Player_GReturnRatioSize", "Enemy_HPRatioSize",
                          "Enemy_BGRatioSize"}) {
    EXPECT_EQ(orphan->GetFloat(bar), 0.0f) << bar;
  }
  EXPECT_EQ(orphan->GetInt("HelingCnt"), 0);
  EXPECT_EQ(orphan->GetFloat("alpha"), 0.0f);
  orphan->SetState(1);
}

TEST_F(CockpitTest, MarksStartHiddenSmallAndInPlace) {
  const struct {
    const char* name;
    // Pointer to the Cockpit member that links each mark, so one loop checks all four.
    ActorLink<Effect> Cockpit::*link;
    int low;
    float x, y;
  } marks[] = {{"attack", &Cockpit::attackMark, 3, 430, 332},
               {"guard", &Cockpit::guardMark, 6, 430, 332},
               {"resist", &Cockpit::resistMark, 6, 710, 305},
               {"charge", &Cockpit::chargeMark, 4, 752, 305}};
  for (const auto& mark : marks) {
    const Effect* effect = (panel->*mark.link).get();
    ASSERT_NE(effect, nullptr) << mark.name;
    EXPECT_EQ(effect->visible, 0) << mark.name;
    // Each mark starts hidden on its own frame, at scale 0.1, in the battle effects' draw order.
    EXPECT_EQ(effect->currentFrame(), mark.low) << mark.name;
    EXPECT_EQ(effect->x, mark.x) << mark.name;
    EXPECT_EQ(effect->y, mark.y) << mark.name;
    EXPECT_FLOAT_EQ(effect->sprite()->scale, 0.1f) << mark.name;
    EXPECT_EQ(effect->sprite()->drawOrder(), draw_order::kBattleEffects) << mark.name;
  }
}

TEST_F(CockpitTest, ClosingTheCurtainHidesMarksAndClearsChargeUntilTheNextUpdate) {
  panel->attackMark->visible = 1;
  panel->chargeMark->visible = 1;
  panel->SetFloat("Player_RatioCharge", 0.4f);
  panel->SetFloat("Player_ReturnGuard", 0.2f);
  panel->UpdateActor(0.0f);
  // Closing the curtain hides the marks and zeroes the charge and guard lengths but leaves the
  // ratios, so the next update restores 0.4 × 252.5 = 101 and 0.2 × 252.5 = 50.5.
  battle().CloseCurtain();
  EXPECT_EQ(panel->attackMark->visible, 0);
  EXPECT_EQ(panel->chargeMark->visible, 0);
  EXPECT_EQ(panel->GetFloat("Player_CGRatioSize"), 0.0f);
  EXPECT_EQ(panel->GetFloat("Player_GReturnRatioSize"), 0.0f);
  panel->UpdateActor(0.0f);
  EXPECT_FLOAT_EQ(panel->GetFloat("Player_CGRatioSize"), 101.0f);
  EXPECT_FLOAT_EQ(panel->GetFloat("Player_GReturnRatioSize"), 50.5f);
}

// In the frame: the curtain's front switch, the panel, the floor centred
// under the fighters at the panel's alpha, and the back switch after them.
TEST_F(CockpitTest, PanelAndFloorAreDrawnInsideTheCurtainBracket) {
  harness.Step(64);  // the battle's opening close is over
  // CurtainAlpha 200: the curtain switch is at 200 and the panel's box at 100, half of it.
  battle().SetFloat("CurtainAlpha", 200.0f);
  harness.Step();
  const std::vector<DrawRecord>& draws = harness.LastFrame().draws;
  ASSERT_GE(draws.size(), 3u);
  EXPECT_EQ(draws[0].kind, DrawKind::State);  // the curtain
  EXPECT_EQ(draws[0].state.blendParam, 200);
  EXPECT_EQ(draws[1].kind, DrawKind::State);  // the panel's box
  EXPECT_EQ(draws[1].state.blendParam, 100);
  // draws.size() stands for not yet found; each index keeps its first match.
  size_t floor = draws.size();
  size_t backSwitch = draws.size();
  for (size_t i = 0; i < draws.size(); ++i) {
    // The floor is told apart by its 96-pixel-wide image.
    if (draws[i].kind == DrawKind::Image && draws[i].image.width == 96 && floor == draws.size()) {
      floor = i;
    }
    if (draws[i].kind == DrawKind::State && draws[i].state.blendMode == kBlendNone &&
        backSwitch == draws.size()) {
      backSwitch = i;
    }
  }
  ASSERT_LT(floor, draws.size());
  // Centred at x 640, y 475 at scale 1, drawn at the curtain's alpha.
  EXPECT_FLOAT_EQ(draws[floor].x, 640.0f);
  EXPECT_FLOAT_EQ(draws[floor].y, 475.0f);
  EXPECT_DOUBLE_EQ(draws[floor].scale, 1.0);
  EXPECT_EQ(draws[floor].state.blendMode, kBlendAlpha);
  EXPECT_EQ(draws[floor].state.blendParam, 200);
  // Before the back switch, so the floor is inside the bracket.
  EXPECT_LT(floor, backSwitch);
}

}  // namespace
