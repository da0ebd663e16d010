// Damaged or hostile effect data in a running battle: every kind started
// again and again for a few hundred frames, alongside the flow's own effect
// commands. The game keeps running, says where data was refused, and a
// script whose "@@end" could be read ends its effects.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "battle/effect_script_object.h"
#include "framework/sprite_component.h"
#include "platform/kit.h"
#include "tests/battle/battle_fixture.h"
#include "tests/support/lines.h"

namespace {

using battle_testing::BattleTest;
using battle_testing::BusyEffects;
using battle_testing::Put;
using testing_support::JoinLines;

// Path of the single script every case writes its bytes to; by default the effect list names only
// this path, so every effect kind runs these same bytes.
constexpr const char* kHostile = "trial/fx/hostile.txt";

using namespace std::string_literals;

// One hostile input for a whole battle: a script, an optional effect list, extra flow lines, and
// the debug text that must appear after the run.
struct HostileCase {
  const char* name;
  std::string script;  // the bytes of the one script every kind runs
  std::string list;    // empty: the script named 45 times
  std::vector<std::string> flow;
  const char* message;  // a part of the debug text
  bool endsItsEffects = false;  // every effect has reached "@@end" a few frames after its start
};

// Google Test prints a parameter with PrintTo, so a failure shows the case name instead of raw
// script bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// Builds a list with kHostile on each of `times` lines, each ending in "\n": NamedTimes(2) gives
// the path twice, and zero or less gives an empty string.
std::string NamedTimes(int times) {
  std::string list;
  for (int i = 0; i < times; ++i) list += std::string(kHostile) + "\n";
  return list;
}

class HostileEffectsTest : public BattleTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileEffectsTest, RunsAFewHundredFramesAndSaysWhatItRefused) {
  const HostileCase& c = GetParam();
  harness.tree().Write(kHostile, c.script);
  // With 45 names the scripts are numbered 0 to 44, the range the FlowWithBadNumbers message
  // quotes for its out-of-table 45.
  harness.tree().Write("trial/script_list.txt", c.list.empty() ? NamedTimes(45) : c.list);
  // The case's own flow commands sit between the switch to play and the closing menu wait.
  std::vector<std::string> flow = {"@@SetGameState:play"};
  flow.insert(flow.end(), c.flow.begin(), c.flow.end());
  flow.push_back("@@waite:menu");
  StartBattle(flow);
  // Kept so the check after the frames can tell whether the battle object was replaced while the
  // hostile effects ran.
  SubGame& b = battle();
  // Every hit lands somewhere: the fighters hold the values the hit reads.
  for (Actor* fighter : {static_cast<Actor*>(b.player.get()), static_cast<Actor*>(b.enemy.get())}) {
    // These names get an int 0 and those below a float 10.0f, so both value types exist on each
    // fighter before any effect reads them.
    for (const char* name : {"MagicStep", "GuardStep", "Stopping", "BGOverHeat", "ResistState"}) {
      Put(*fighter, name, 0);
    }
    for (const char* name :
         {"AttackPow", "MagicPow", "GuardCst", "MagicCnt", "MagicTim", "MaxBG", "NowBG"}) {
      Put(*fighter, name, 10.0f);
    }
  }
  // Six rounds of 29 calls each (kinds -1 to 27) start 174 effects, with 50 frames after each
  // round for 300 frames in all.
  for (int round = 0; round < 6; ++round) {
    // Kind -1 and kinds past the list's end are included so out-of-range kinds are also started.
    for (int kind = -1; kind <= 27; ++kind) {
      // C++ keeps the sign in %, so kind -1 gives -1 for both tests, which is true, and runs
      // "player" on "enemy". Kind 0 runs "enemy" on "player", and kind 1 runs "player" on "enemy".
      b.CreateEffect(kind % 2 ? "player" : "enemy", kind % 3 ? "enemy" : "player", kind);
    }
    // The call must report all 50 frames asked for in every round.
    EXPECT_EQ(harness.StepWhileRunning(50), 50);
  }
  // Fatal if the battle was swapped, since `b` would then refer to a different object in the
  // checks below.
  ASSERT_EQ(&battle(), &b);
  // Only cases whose "@@end" line can be read expect every effect to be finished after the last
  // round.
  if (c.endsItsEffects) {
    EXPECT_TRUE(BusyEffects(b).empty());
  }
  EXPECT_EQ(harness.game().running, 1);
  // An empty message always passes, because find("") returns 0 rather than npos; those cases check
  // only that the game kept running.
  EXPECT_NE(harness.DebugText().find(c.message), std::string::npos) << harness.DebugText();
}

// Strings with an embedded NUL are built with the ""s literal or an explicit length (22 bytes for
// BinaryBytes), because a plain char pointer would stop at the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileEffectsTest,
    ::testing::Values(
        HostileCase{"NoEndLine",
                    JoinLines({"@@AAAAAA", "@@print:x"}),
                    "",
                    {},
                    "エフェクトスクリプト 0 が @@end なしで終わりました"},
        HostileCase{"EndLineWithoutLineFeed", "@@AAAAAA\n@@end", "", {}, "", true},
        HostileCase{"LinesEndingInCarriageReturns", "@@AAAAAA\r@@end\r", "", {}, "", true},
        HostileCase{"ZeroByteInTheEndLine", "@@AAAAAA\r\n@@e\0nd\r\n"s, "", {},
                    "hostile.txt の 2 行目に NUL バイトがあります", true},
        HostileCase{"BinaryBytes",
                    std::string("\0\xff@@\x01:\n\xfe\xfe\r\r\n@@img:\xe3\x81\n", 22),
                    "",
                    {},
                    "hostile.txt の 1 行目に NUL バイトがあります"},
        HostileCase{"SavedAsUtf16", "\xFF\xFE@\0@\0e\0n\0d\0"s, "", {},
                    "hostile.txt は UTF-16 LE で保存されています"},
        // Cut, and the script goes on to its end line.
        HostileCase{"LineBeyondTheLoader",
                    JoinLines({std::string(600, 'x'), "@@end"}),
                    "",
                    {},
                    "error: 文字数が多すぎます(LINE:0)\n",
                    true},
        HostileCase{"TooManyLines",
                    JoinLines(std::vector<std::string>(150, "@@AAAAAA")),
                    "",
                    {},
                    "の行数が多すぎます"},
        HostileCase{"HostileNumbers",
                    JoinLines({"@@SetImg:Ult,2147483647", "@@SetExRate:nan",
                               "@@AddPosition:inf,-1e39", "@@SetInt:ImgNum,2147483647",
                               "@@ReSetAnime", "@@SetFloat:NowHP,Div,0",
                               "@@Damage:99999999999", "@@BreakDmg:1", "@@HomingDmg:-1",
                               "@@EffectRush:2147483647,Attack,player,1e38,x,1e38",
                               "@@waite:time,1e999", "@@end"}),
                    "",
                    {},
                    "@@SetImg: 絵の番号 2147483671 は表にありません"},
        HostileCase{"EmptyAndUnknownCommands",
                    JoinLines({"@@SetImg:", "@@", ":", "@@img:", "@@img:" + std::string(190, 'y'),
                               "@@sound:", "@@sound:se,", "@@EffectRush:", "@@EffectRush:5",
                               "@@waite:time", "@@waite:", "@@Heling:enemy", "@@Heling", "@@end"}),
                    "",
                    {},
                    "EffectScriptObject::SetAnimation error"},
        HostileCase{"ListOfMissingFiles",
                    JoinLines({"@@end"}),
                    "trial/fx/a.txt\ntrial/fx/b.txt\n" + NamedTimes(1),
                    {},
                    "スクリプト trial/fx/a.txt を読み込みませんでした"},
        HostileCase{
            "FlowWithBadNumbers",
            JoinLines({"@@waite:time,0.1", "@@end"}),
            "",
            {"@@CallEffect:x/,44,nan,inf", "@@CallEffect:x/,45,1,1", "@@CallEffect",
             "@@EffectRush:2147483647,x/,0,1e38,1e38,1e38,x,1e38", "@@EffectRush:3,x/,99999999999"},
            "@@CallEffect: エフェクトスクリプト 45 はありません(0..44)"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// A damaged effect list: the messages it must show, and a kind that still
// runs a script of the list, which prints "script <file number>".
struct ListCase {
  const char* name;
  std::string list;  // names trial/fx/<n>.txt, each printing "script <n>"
  // Each is searched for in the debug text left by starting the battle, before that text is
  // cleared.
  std::vector<std::string> messages;
  // The one effect kind created after the battle starts; it may lie past the kinds the list
  // covers.
  int kind;
  // The whole debug text expected from that effect, without the line feed the test adds.
  const char* printed;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

// List lines naming trial/fx/<n>.txt for n from `first` up to `end`.
std::string Names(int first, int end) {
  // The range is half-open: Names(0, 3) names 0.txt, 1.txt and 2.txt, and first >= end gives an
  // empty list.
  std::string list;
  for (int n = first; n < end; ++n) list += "trial/fx/" + std::to_string(n) + ".txt\n";
  return list;
}

class HostileEffectListTest : public BattleTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(HostileEffectListTest, SaysWhichKindsLackAScriptAndRunsTheRest) {
  const ListCase& c = GetParam();
  // Scripts 0 to 26 each print their own number, so the printed text shows which file a kind ended
  // up running.
  for (int n = 0; n < 27; ++n) {
    harness.tree().Write("trial/fx/" + std::to_string(n) + ".txt",
                         "@@print:script " + std::to_string(n) + "\n@@end\n");
  }
  // A file with no bytes, named by EmptyScriptKeepsItsPlace in place of 3.txt.
  harness.tree().Write("trial/fx/empty.txt", "");
  harness.tree().Write("trial/script_list.txt", c.list);
  StartBattle();
  for (const std::string& message : c.messages) {
    EXPECT_NE(harness.DebugText().find(message), std::string::npos) << harness.DebugText();
  }
  // Cleared so the exact comparison below sees only what the created effect printed.
  ClearDebugText();
  Play();
  battle().CreateEffect("player", "enemy", c.kind);
  EXPECT_EQ(harness.StepWhileRunning(30), 30);
  // Exact equality: any other message written during the 30 frames makes this fail.
  EXPECT_EQ(harness.DebugText(), std::string(c.printed) + "\n");
  EXPECT_TRUE(BusyEffects(battle()).empty());
}

// In MissingFileShiftsTheLaterKinds, gone.txt holds the sixth line, and kind 5 expects "script 6"
// because the later files move up one place. In EmptyScriptKeepsItsPlace, empty.txt holds place 3,
// and kind 4 still prints "script 4".
INSTANTIATE_TEST_SUITE_P(
    Lists, HostileEffectListTest,
    ::testing::Values(
        ListCase{"ShortList", Names(0, 20),
                 {"trial/script_list.txt: 種類 20 (Critical) から 26 (HomingMagic) までのエフェクトに"
                  "スクリプトがありません\n"},
                 19, "script 19"},
        ListCase{"BlankLineEndsItEarly", Names(0, 10) + "\n" + Names(10, 27),
                 {"trial/script_list.txt 11 行目: 空行で一覧が終わるため、後の 17 行は読みません\n",
                  "trial/script_list.txt: 種類 10 (Guard) から 26 (HomingMagic) までの"},
                 9, "script 9"},
        ListCase{"MissingFileShiftsTheLaterKinds",
                 Names(0, 5) + "trial/fx/gone.txt\n" + Names(6, 27),
                 {"スクリプト trial/fx/gone.txt を読み込みませんでした\n",
                  "trial/script_list.txt 6 行目の trial/fx/gone.txt がないため、種類 5 "
                  "(Deflect_Magic) から後は一つ後のスクリプトを使います\n",
                  "trial/script_list.txt: 種類 26 (HomingMagic) のエフェクトにスクリプトがありません\n"},
                 5, "script 6"},
        ListCase{"EmptyScriptKeepsItsPlace",
                 Names(0, 3) + "trial/fx/empty.txt\n" + Names(4, 27),
                 {"trial/script_list.txt: 種類 3 (BreakDown) のエフェクトにスクリプトがありません\n"},
                 4, "script 4"}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// A damaged line of an effect script: the message it must show; the script
// goes on to print "went on" and halt, keeping the scale and offset given.
struct LineCase {
  const char* name;
  // Script lines placed before the appended print and stop lines.
  std::vector<std::string> lines;
  // Exact debug text expected ahead of "went on\n"; it may hold several messages.
  const char* message;
  float scale;
  Vector2 offset;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class HostileEffectLineTest : public BattleTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(HostileEffectLineTest, SaysWhatItIgnoredAndGoesOn) {
  const LineCase& c = GetParam();
  std::vector<std::string> lines = c.lines;
  // "went on" shows the script went past the bad lines, and the stop keeps the effect alive so its
  // sprite can be read afterwards.
  lines.insert(lines.end(), {"@@print:went on", "@@waite:stop"});
  harness.tree().Write(kHostile, JoinLines(lines));
  // Every kind names the same script, so kind 0 below runs the case's lines.
  harness.tree().Write("trial/script_list.txt", NamedTimes(27));
  StartBattle();
  ClearDebugText();
  Play();
  battle().CreateEffect("player", "enemy", 0);
  EXPECT_EQ(harness.StepWhileRunning(10), 10);
  EXPECT_EQ(harness.DebugText(), std::string(c.message) + "went on\n");
  // Reads the first pool slot, which the test expects to hold the single effect it created.
  const EffectScriptObject& effect = *battle().effects.effectPool[0].get();
  EXPECT_EQ(effect.runState, 10);
  // EXPECT_FLOAT_EQ allows a difference of up to four ULPs, so the small start offset compares
  // reliably.
  EXPECT_FLOAT_EQ(effect.sprite->scale, c.scale);
  EXPECT_FLOAT_EQ(effect.sprite->offset().x, c.offset.x);
  EXPECT_FLOAT_EQ(effect.sprite->offset().y, c.offset.y);
}

// The scale expected when no line of the case changes it.
constexpr float kStartScale = 0.5f;
// The offset expected when no case line moves the sprite.
constexpr Vector2 kStartOffset = {0.0001f, 0.0001f};

INSTANTIATE_TEST_SUITE_P(
    Lines, HostileEffectLineTest,
    ::testing::Values(
        LineCase{"WaitWithoutItsWord", {"@@waite:"},
                 "エフェクトスクリプト 0 の 1 行目 @@waite:：待ち方がないため無視します\n",
                 kStartScale, kStartOffset},
        LineCase{"WaitWithoutItsTime", {"@@AAAAAA", "@@waite:time,"},
                 "エフェクトスクリプト 0 の 2 行目 @@waite:time,：秒数がないため無視します\n",
                 kStartScale, kStartOffset},
        LineCase{"WaitPastFloat", {"@@waite:time,1e39"},
                 "エフェクトスクリプト 0 の 1 行目 @@waite:time,1e39：有限の数ではないため無視します\n",
                 kStartScale, kStartOffset},
        LineCase{"InfiniteScale", {"@@SetExRate:2", "@@SetExRate:-inf"},
                 "エフェクトスクリプト 0 の 2 行目 @@SetExRate:-inf：有限の数ではないため無視します\n",
                 2.0f, kStartOffset},
        LineCase{"OffsetsNotANumberAndPastFloat", {"@@AddPosition:nan,7", "@@AddPosition:3,1e39"},
                 "エフェクトスクリプト 0 の 1 行目 @@AddPosition:nan,7：有限の数ではないため無視します\n"
                 "エフェクトスクリプト 0 の 2 行目 @@AddPosition:3,1e39：有限の数ではないため無視します\n",
                 kStartScale, {3.0f, 7.0f}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
