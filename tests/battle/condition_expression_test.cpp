/*
 * Tests the if-goto condition list, a text of items that each hold an optional condition in braces
 * followed by a bracketed label or the word else, from which ChooseIfGotoLabel returns the label
 * of the first item whose condition holds. The fixture fills three actors with named ints and
 * floats. It routes each operand read through ReadOperand, where the P_ and E_ prefixes pick the
 * player or the enemy and any other name reads the battle. Separate suites pin down the pieces the
 * chooser rests on: StripBlanks, SplitComparison and ReadOperand. A broken list must yield no
 * label, read no operand, and leave one debug message quoting its stripped text.
 */
#include "battle/condition_expression.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "framework/actor.h"
#include "tests/story/headless_kit_test.h"

namespace {

// Sentinel for "no label". It cannot be confused with the empty string, which ChooseIfGotoLabel
// does return for an item that ends without brackets.
constexpr const char* kNoJump = "(no jump)";

// A battle object, its player and its enemy, reduced to their named values.
class ConditionTest : public HeadlessKitTest {
 protected:
  // Each value below serves one case. c is -998 so that an unknown name (-999) compares below it.
  // P checks that a name equal to a prefix letter still reads the battle. p_low checks that the
  // prefix is case-sensitive, and M_Gems that only P_ and E_ count as prefixes.
  ConditionTest() {
    battle.AddInt("RoundCnt", 2);
    battle.AddInt("c", -998);
    battle.AddFloat("Speed", 1.5f);
    battle.AddInt("Odd", -999);  // an int of -999 reads as absent: the float counts
    battle.AddFloat("Odd", 4.5f);
    battle.AddInt("P", 7);
    battle.AddInt("p_low", 5);
    battle.AddInt("M_Gems", 3);
    player.AddInt("NowHP", 30);
    player.AddInt("HealingCnt", 2);
    // HealingCnt exists as both kinds, with a float of 0. The int of 2 is the one read, so a test
    // of > 0 passes only if the int wins.
    player.AddFloat("HealingCnt", 0.0f);
    enemy.AddInt("NowHP", 0);
    enemy.AddFloat("Anger", 0.25f);
  }

  // Reads a name with all three fighters present, the same way the conditions in Outcome do.
  float Read(std::string_view name) const { return ReadOperand(&battle, &player, &enemy, name); }

  // The label the list jumps to, or kNoJump.
  std::string Outcome(std::string_view argument) const {
    auto read = [this](std::string_view name) { return Read(name); };
    // The reader is passed in as a callable, so later tests can swap in counting lambdas and see
    // which names a list reads.
    std::optional<ConditionLabel> label = ChooseIfGotoLabel(argument, read);
    return label ? std::string(label->text) : std::string(kNoJump);
  }

  // Declared before the actors, which take its address, so it is constructed first and destroyed
  // last.
  Game game;
  Actor battle{&game};
  Actor player{&game};
  Actor enemy{&game};
};

// One row of the outcome table: name becomes the gtest case name, argument is the list text, and
// outcome is the expected label or kNoJump.
struct OutcomeCase {
  const char* name;
  const char* argument;
  const char* outcome;
};

// gtest prints a failing parameter through this overload instead of dumping its raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.argument << " -> " << c.outcome; }

class ConditionOutcomeTest : public ConditionTest,
                             public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ConditionOutcomeTest, JumpsToTheFirstItemThatHoldsWithoutAMessage) {
  EXPECT_EQ(Outcome(GetParam().argument), GetParam().outcome);
  // A list that parses must not write a debug message, even when no item holds or an operand is
  // unknown.
  EXPECT_EQ(TakeDebugText(), "");
}

// Worked rows. In EmptyFactorIsTheEmptyName the factor before * is the empty name, read as -999,
// so -999 * 3 = -2997. DoubledTimes gives 3 * -999 * 2 = -5994. MinusAfterTimes drops the dangling
// * and computes 2 - 3 = -1, while "- 6" is 0 - 6. LessEqualIsSoughtFirst splits at <=, so a<b is
// one unknown name and -999 <= -998 holds. SumsRoundInFloat passes because 16777217 is not a
// float. ProductsRunInDouble passes because 1e60 fits a double but not a float.
INSTANTIATE_TEST_SUITE_P(
    Rows, ConditionOutcomeTest,
    ::testing::Values(
        // Operators.
        OutcomeCase{"LessHolds", "{1 < 2}[a]", "a"},
        OutcomeCase{"LessFailsOnEqual", "{2 < 2}[a]", kNoJump},
        OutcomeCase{"GreaterHolds", "{3 > 2}[a]", "a"},
        OutcomeCase{"LessEqualHoldsOnEqual", "{2 <= 2}[a]", "a"},
        OutcomeCase{"GreaterEqualFails", "{RoundCnt >= 3}[hard]", kNoJump},
        OutcomeCase{"EqualHolds", "{RoundCnt == 2}[a]", "a"},
        OutcomeCase{"NotEqualHolds", "{RoundCnt != 3}[a]", "a"},
        OutcomeCase{"SingleEqualsIsNoOperator", "{RoundCnt = 2}[x]", kNoJump},
        OutcomeCase{"LessEqualIsSoughtFirst", "{a < b <= c}[x]", "x"},  // "a<b" is one name
        OutcomeCase{"EqualIsSoughtBeforeLess", "{a < b == -999}[x]", "x"},
        // Precedence and evaluation order as built.
        OutcomeCase{"ProductBeforeSum", "{1 + 2 * 3 == 7}[a]", "a"},
        OutcomeCase{"MixedPrecedence", "{2 + 3 * 4 - 6 / 3 == 12}[a]", "a"},
        OutcomeCase{"SumsLeftToRight", "{10 - 2 - 3 == 5}[a]", "a"},
        OutcomeCase{"ProductsLeftToRight", "{8 / 2 / 2 == 2}[a]", "a"},
        OutcomeCase{"LeadingMinusSubtractsFromZero", "{- 5 < 0}[a]", "a"},
        OutcomeCase{"MinusAfterTimesEndsTheTerm", "{2 * - 3 == - 6}[a]", kNoJump},
        OutcomeCase{"MinusAfterTimesIsTwoMinusThree", "{2 * - 3 == - 1}[a]", "a"},
        OutcomeCase{"EmptyFactorIsTheEmptyName", "{* 3 == -2997}[a]", "a"},
        OutcomeCase{"DoubledTimesReadsTheEmptyName", "{3 ** 2 == -5994}[a]", "a"},
        OutcomeCase{"TrailingTimesIsIgnored", "{3 * == 3}[a]", "a"},
        OutcomeCase{"TrailingPlusIsIgnored", "{3 + == 3}[a]", "a"},
        OutcomeCase{"SumsRoundInFloat", "{16777216 + 1 == 16777216}[a]", "a"},
        OutcomeCase{"ProductsRunInDouble", "{1e30 * 1e30 / 1e30 == 1e30}[a]", "a"},
        // Numbers.
        OutcomeCase{"ExponentSignSplitsTheTerm", "{1e-3 < 0}[a]", "a"},
        OutcomeCase{"ExponentWithoutSign", "{2e2 == 200}[a]", "a"},
        OutcomeCase{"LeadingPoint", "{.5 * 4 == 2}[a]", "a"},
        OutcomeCase{"NumberPrefix", "{3abc == 3}[a]", "a"},
        OutcomeCase{"NumberPastFloatIsInfinity", "{1e39 == 1 / 0}[a]", "a"},

        OutcomeCase{"TabStaysPartOfAName", "{\t1 == -999}[a]", "a"},
        // Not-a-number only from 0/0; infinities compare like numbers.
        OutcomeCase{"NanIsNotEqual", "{0 / 0 == 0 / 0}[a]", kNoJump},
        OutcomeCase{"NanIsNotLess", "{0 / 0 < 1}[a]", kNoJump},
        OutcomeCase{"NanIsNotGreater", "{0 / 0 > 1}[a]", kNoJump},
        OutcomeCase{"NanIsNotLessEqual", "{1 <= 0 / 0}[a]", kNoJump},
        OutcomeCase{"NanIsNotGreaterEqual", "{1 >= 0 / 0}[a]", kNoJump},
        OutcomeCase{"NanDiffersFromItself", "{0 / 0 != 0 / 0}[a]", "a"},
        OutcomeCase{"InfinityIsLarge", "{1 / 0 > 1e30}[a]", "a"},
        OutcomeCase{"NegativeInfinityIsSmall", "{- 1 / 0 < -1e30}[a]", "a"},
        // Names of the battle object, the player and the enemy.
        OutcomeCase{"UnknownNameIsMinus999", "{Unknown == - 999}[a]", "a"},
        OutcomeCase{"PlayerName", "{P_NowHP == 30}[a]", "a"},
        OutcomeCase{"EnemyName", "{E_NowHP <= 0}[win]", "win"},
        OutcomeCase{"EnemyFloat", "{E_Anger * 4 == 1}[a]", "a"},
        OutcomeCase{"BattleFloat", "{Speed == 1.5}[a]", "a"},
        OutcomeCase{"PlayerIntBeatsItsFloat", "{P_HealingCnt > 0}[heal]", "heal"},
        // The list.
        OutcomeCase{"ElseAloneAlwaysHolds", "else[next]", "next"},
        OutcomeCase{"ElseBeforeAConditionChangesNothing", "else{1 > 2}[a]else[b]", "b"},
        OutcomeCase{"FirstHoldingItemWins", "{1 > 2}[a]{2 > 1}[b]{3 > 1}[c]", "b"},
        OutcomeCase{"ItemWithoutBracketsHasAnEmptyLabel", "{1 < 2}", ""},
        OutcomeCase{"ElseAtTheEndHasAnEmptyLabel", "{1 > 2}[a]else", ""},
        OutcomeCase{"NothingHolds", "{1 > 2}[a]{1 > 3}[b]", kNoJump},
        OutcomeCase{"EmptyText", "", kNoJump},
        OutcomeCase{"OnlyBlanks", "   ", kNoJump},
        OutcomeCase{"BlanksInsideLabelsGo", "[go on]", "goon"}),
    [](const auto& info) { return std::string(info.param.name); });

// Items are tried in order, so the player's loss wins over a simultaneous enemy loss. With both at
// 0 the result is lose; with the player at 30 it is win; with both alive, else gives next.
TEST_F(ConditionTest, HealthChecksPickLoseThenWinThenNext) {
  const char* list = "{P_NowHP <= 0}[lose]{E_NowHP <= 0}[win]else[next]";
  player.SetInt("NowHP", 0);
  EXPECT_EQ(Outcome(list), "lose");
  player.SetInt("NowHP", 30);
  EXPECT_EQ(Outcome(list), "win");
  enemy.SetInt("NowHP", 12);
  EXPECT_EQ(Outcome(list), "next");
}

// The custom reader records every name it is asked for and answers 1 to each, so any name read
// past the chosen item shows up in names.
TEST_F(ConditionTest, ConditionsAfterTheChosenItemAreNotEvaluated) {
  std::vector<std::string> names;
  auto read = [&names](std::string_view name) {
    names.emplace_back(name);
    return 1.0f;
  };
  // An item with only brackets holds without any read, so x is never asked for.
  ASSERT_TRUE(ChooseIfGotoLabel("[always]{x > 0}[later]", read));
  EXPECT_TRUE(names.empty());
  // x reads 1, which is > 0, so the first item is chosen and y is never read.
  ASSERT_TRUE(ChooseIfGotoLabel("{x > 0}[a]{y > 0}[b]", read));
  EXPECT_EQ(names, std::vector<std::string>({"x"}));
}

// A list that must be refused; shown is how the message quotes it.
struct BrokenCase {
  const char* name;
  const char* argument;
  const char* shown;  // the text after its blanks are gone
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.argument; }

class BrokenListTest : public ConditionTest, public ::testing::WithParamInterface<BrokenCase> {};

// The whole list is checked before any condition runs. A fault anywhere, even after an item that
// would hold, gives no label and zero reads.
TEST_P(BrokenListTest, IsIgnoredWholeWithAMessageAndNoConditionRuns) {
  int reads = 0;
  auto read = [&reads](std::string_view) {
    ++reads;
    return 1.0f;
  };
  EXPECT_FALSE(ChooseIfGotoLabel(GetParam().argument, read));
  EXPECT_EQ(reads, 0);
  // The message quotes the argument after StripBlanks, so the expected text is the input with its
  // spaces removed.
  EXPECT_EQ(TakeDebugText(), std::string("ScriptError ifGoto：") + GetParam().shown + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BrokenListTest,
    ::testing::Values(BrokenCase{"BareWord", "x", "x"},
                      BrokenCase{"UnclosedBrace", "{a > 0", "{a>0"},
                      BrokenCase{"UnclosedBracket", "{a > 0}[b", "{a>0}[b"},
                      BrokenCase{"UnclosedBracketAlone", "[a", "[a"},
                      BrokenCase{"CommaBetweenItems", "{1 < 2}[a], {1 < 2}[b]", "{1<2}[a],{1<2}[b]"},
                      BrokenCase{"TextAfterTheLastLabel", "{1 < 2}[a] tail", "{1<2}[a]tail"},
                      BrokenCase{"ClosingBracketFirst", "]", "]"},
                      BrokenCase{"ClosingBraceFirst", "}{1 < 2}[a]", "}{1<2}[a]"},
                      BrokenCase{"WordAfterElse", "else x[a]", "elsex[a]"}),
    [](const auto& info) { return std::string(info.param.name); });

// 600 letters push the text past the length StripBlanks keeps, so the cut drops the closing
// bracket. The list then counts as broken, and the message starts with the kept prefix.
TEST_F(ConditionTest, OverlongTextIsCutAndThenRefusedWhenItBreaks) {
  std::string argument = "{1 < 2}[" + std::string(600, 'a') + "]";
  EXPECT_EQ(Outcome(argument), kNoJump);
  // rfind at position 0 can only match at the start, so this checks that the message begins with
  // the given prefix.
  EXPECT_EQ(TakeDebugText().rfind("ScriptError ifGoto：{1<2}[aaa", 0), 0u);
}

TEST(StripBlanksTest, RemovesOnlyBlanks) {
  // Only spaces go: the tab and the newline survive, and the empty text stays empty.
  EXPECT_EQ(StripBlanks(" a b\tc\n ").view(), "ab\tc\n");
  EXPECT_EQ(StripBlanks("").view(), "");
}

// The limit is measured after stripping. 499 letters plus 10 spaces are 509 bytes in but 499 out,
// so nothing is cut.
TEST(StripBlanksTest, KeepsALineThatFitsAfterItsBlanksGo) {
  std::string text = std::string(499, 'a') + std::string(10, ' ');
  EXPECT_EQ(StripBlanks(text).view(), std::string(499, 'a'));
}

TEST(StripBlanksTest, CutsAnOverlongTextAtACharacterBoundary) {
  // 498 letters plus the two bytes of é end at byte 500, past the limit. The cut falls before the
  // whole character and drops the b after it too, leaving 498 letters.
  std::string text = std::string(498, 'a') + "\xC3\xA9" + "b";  // "é" straddles the limit
  BlanklessText stripped = StripBlanks(text);
  EXPECT_EQ(stripped.view(), std::string(498, 'a'));
  // The buffer is null-terminated at the cut length.
  EXPECT_EQ(stripped.bytes[stripped.length], '\0');
}

// code numbers the operators as the rows below show: 0 is <, 1 is >, 2 is <=, 3 is >=, 4 is ==, 5
// is !=.
struct SplitCase {
  const char* name;
  const char* condition;
  const char* left;
  const char* right;
  int32_t code;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.condition; }

class SplitComparisonTest : public ::testing::TestWithParam<SplitCase> {};

// Two-character operators are sought before the one-character ones they contain, and each at its
// first place. So a<b<=c splits at <= and leaves a<b whole, while a<b<c splits at the first <.
TEST_P(SplitComparisonTest, TakesTheFirstOperatorSoughtAtItsFirstPlace) {
  Comparison comparison;
  ASSERT_TRUE(SplitComparison(GetParam().condition, comparison));
  EXPECT_EQ(comparison.left, GetParam().left);
  EXPECT_EQ(comparison.right, GetParam().right);
  EXPECT_EQ(comparison.code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SplitComparisonTest,
    ::testing::Values(SplitCase{"Less", "a<b", "a", "b", 0},
                      SplitCase{"Greater", "a>b", "a", "b", 1},
                      SplitCase{"LessEqual", "a<=b", "a", "b", 2},
                      SplitCase{"GreaterEqual", "a>=b", "a", "b", 3},
                      SplitCase{"Equal", "a==b", "a", "b", 4},
                      SplitCase{"NotEqual", "a!=b", "a", "b", 5},
                      SplitCase{"LessEqualBeforeLess", "a<b<=c", "a<b", "c", 2},
                      SplitCase{"EqualBeforeGreater", "a>b==c", "a>b", "c", 4},
                      SplitCase{"FirstOccurrence", "a<b<c", "a", "b<c", 0},
                      SplitCase{"EmptySides", "<", "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A lone = is no operator, so neither text splits.
TEST(SplitComparisonWithoutOperatorTest, FailsOnASingleEqualsAndOnEmptyText) {
  Comparison comparison;
  EXPECT_FALSE(SplitComparison("a=1", comparison));
  EXPECT_FALSE(SplitComparison("", comparison));
}

struct NameCase {
  const char* name;
  const char* operand;
  float value;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.operand << " -> " << c.value; }

class ReadOperandTest : public ConditionTest, public ::testing::WithParamInterface<NameCase> {};

// A name with P_ or E_ reads the player or the enemy under the rest of the name. Any other name,
// including a prefix in another case, reads the battle.
TEST_P(ReadOperandTest, ReadsTheActorOfThePrefix) {
  EXPECT_EQ(Read(GetParam().operand), GetParam().value);
}

// RoundCnt exists only on the battle, so P_RoundCnt reads -999. E_ alone leaves an empty name,
// which no actor holds.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadOperandTest,
    ::testing::Values(NameCase{"PlayerInt", "P_NowHP", 30.0f},
                      NameCase{"EnemyInt", "E_NowHP", 0.0f},
                      NameCase{"EnemyFloat", "E_Anger", 0.25f},
                      NameCase{"BattleInt", "RoundCnt", 2.0f},
                      NameCase{"BattleFloat", "Speed", 1.5f},
                      NameCase{"IntBeatsFloat", "P_HealingCnt", 2.0f},
                      NameCase{"IntOfMinus999GivesWayToTheFloat", "Odd", 4.5f},
                      NameCase{"UnknownName", "Unknown", -999.0f},
                      NameCase{"PrefixReadsOnlyItsActor", "P_RoundCnt", -999.0f},
                      NameCase{"ShortNameIsTheBattles", "P", 7.0f},
                      NameCase{"PrefixIsCaseSensitive", "p_low", 5.0f},
                      NameCase{"NoBattlePrefixHere", "M_Gems", 3.0f},
                      NameCase{"PrefixAlone", "E_", -999.0f},
                      NameCase{"EmptyName", "", -999.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// With a null player and enemy, prefixed names fall back to -999 rather than reading the battle,
// while unprefixed names still read it.
TEST_F(ConditionTest, MissingFightersReadMinus999) {
  EXPECT_EQ(ReadOperand(&battle, nullptr, nullptr, "P_NowHP"), -999.0f);
  EXPECT_EQ(ReadOperand(&battle, nullptr, nullptr, "E_NowHP"), -999.0f);
  EXPECT_EQ(ReadOperand(&battle, nullptr, nullptr, "RoundCnt"), 2.0f);
}

}  // namespace
