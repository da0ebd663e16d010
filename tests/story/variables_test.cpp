/*
 * Tests the story variables: references in text create missing variables, expand to their value or
 * name, and stop at the output buffer's end, while operations such as inc, set and print, and
 * condition tests, behave as shown. Each case builds its own Game on the headless kit, so
 * variables never carry over between tests. The expected strings also fix the size limits: 35
 * bytes for a name, 54 for a text and 99 for a reference. None of these limits splits a multi-byte
 * character.
 */
#include "story/variables.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "app/game.h"
#include "tests/story/headless_kit_test.h"

namespace {

class VariablesTest : public HeadlessKitTest {
 protected:
  // The buffer starts filled with 'X', not zeros, so the returned string is only what
  // ExpandVariables itself terminated within outSize bytes.
  std::string Expand(const std::string& text, size_t outSize = 500) {
    std::vector<char> out(outSize, 'X');
    game.ExpandVariables(out.data(), outSize, text.c_str());
    return out.data();
  }

  // Arguments take the form "op>name,value,text,save", with the trailing fields optional for most
  // operations.
  VarRecord* Var(const char* argument) { return VariableControl(game, argument); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& record : game.variables) names.emplace_back(record->name);
    return names;
  }

  Game game;
};

// A reference to an unknown name adds it with value 0, text "-" and save 0, and a second reference
// reuses it.
TEST_F(VariablesTest, ReferenceCreatesTheVariable) {
  EXPECT_EQ(Expand("[who,n]"), "-");
  const VarRecord* who = game.FindVariable("who");
  ASSERT_NE(who, nullptr);
  EXPECT_EQ(who->value, 0.0f);
  EXPECT_STREQ(who->text, "-");
  EXPECT_EQ(who->save, 0);
  EXPECT_EQ(Expand("[who,v]"), "0");
  EXPECT_EQ(game.variables.size(), 1u);
}

// Values are cut toward zero and held to the int range, so 12.9 shows as 12, -0.5 as 0, and 1e30
// and FLT_MAX as 2147483647. Only the first letter of the kind counts. An unknown or missing kind
// shows nothing, and an unclosed bracket is copied as written.
TEST_F(VariablesTest, ExpansionTable) {
  game.AddVariable("hp", 12.9f, "hero", 0);
  game.AddVariable("neg", -2.7f, "-", 0);
  game.AddVariable("small", -0.5f, "-", 0);
  game.AddVariable("big", 1e30f, "-", 0);
  game.AddVariable("low", -1e30f, "-", 0);
  game.AddVariable("max", FLT_MAX, "-", 0);
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"plain text, no reference", "plain text, no reference"},
      {"HP:[hp,v]", "HP:12"},
      {"[neg,v]", "-2"},
      {"[small,v]", "0"},
      {"[big,v]/[low,v]/[max,v]", "2147483647/-2147483648/2147483647"},
      {"[hp,n]さん", "heroさん"},
      {"[hp,value]", "12"},
      {"[hp,v,extra,fields]", "12"},
      {"<[hp,x]>", "<>"},
      {"<[hp]>", "<>"},
      {"[hp,v][hp,n]", "12hero"},
      {"a]b", "a]b"},
      {"a[hp,v", "a[hp,v"},
      {"[hp,v] and [hp,n", "12 and [hp,n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Expand(c.text), c.expanded);
  }
  // Only the six added variables remain, so none of the malformed references created one.
  EXPECT_EQ(game.variables.size(), 6u);
}

TEST_F(VariablesTest, ExpansionStopsAtTheBufferLimit) {
  // With 8 bytes, 7 characters fit and the last byte holds the terminator.
  EXPECT_EQ(Expand("abcdefghij", 8), "abcdefg");
  // "い" does not fit; nothing after it slips in.
  EXPECT_EQ(Expand("abあいc", 8), "abあ");
  // A reference past the limit is neither shown nor created.
  EXPECT_EQ(Expand("abcdef[late,v]", 5), "abcd");
  // A one-byte buffer holds just the terminator, and "hp" is not created.
  EXPECT_EQ(Expand("[hp,v]", 1), "");
  EXPECT_EQ(Expand(std::string(600, 'x')), std::string(499, 'x'));
  // The 54-byte text would need 534 bytes, but after 480 bytes only 19 of the 499 usable bytes are
  // left, so the text is cut to 19.
  game.AddVariable("long", 0.0f, std::string(54, 'n').c_str(), 0);
  EXPECT_EQ(Expand(std::string(480, 'x') + "[long,n]"),
            std::string(480, 'x') + std::string(19, 'n'));
  EXPECT_EQ(Names(), (std::vector<std::string>{"hp", "long"}));
}

// Expansion reads the text and writes the result into one buffer.
TEST_F(VariablesTest, TextMayBeTheOutputBuffer) {
  game.AddVariable("hp", 12.0f, "-", 0);
  char buffer[500] = "HP:[hp,v]!";
  game.ExpandVariables(buffer, sizeof buffer, buffer);
  EXPECT_STREQ(buffer, "HP:12!");
}

// Inside the 99-byte cut the reference holds only 'n's, so its name is read and cut to 35 bytes,
// and it still creates a variable even though it shows nothing.
TEST_F(VariablesTest, ReferenceIsCutAt99Bytes) {
  // The kind falls beyond the reference's limit, so nothing is shown.
  EXPECT_EQ(Expand("[" + std::string(120, 'n') + ",v]!"), "!");
  EXPECT_EQ(Names(), (std::vector<std::string>{std::string(35, 'n')}));
}

// The 40-byte name is stored as its first 35 bytes. Finding or adding by the long name reaches the
// same record, and adding an existing name leaves its value alone.
TEST_F(VariablesTest, NamesAndTextsAreCutAtCharacterBoundaries) {
  const std::string longName = std::string(30, 'a') + "0123456789";
  VarRecord* record = game.AddVariable(longName.c_str(), 1.0f, std::string(60, 't').c_str(), 1);
  EXPECT_EQ(std::string(record->name), longName.substr(0, 35));
  EXPECT_EQ(std::string(record->text), std::string(54, 't'));
  EXPECT_EQ(game.FindVariable(longName.c_str()), record);
  EXPECT_EQ(game.FindVariable(longName.substr(0, 35).c_str()), record);
  EXPECT_EQ(game.AddVariable((longName + "more").c_str(), 2.0f, "", 0), record);
  EXPECT_EQ(record->value, 1.0f);

  // 34 bytes and a character that would end at byte 37: both names come down
  // to the same 34 bytes.
  const std::string wide = std::string(34, 'w') + "あ";
  // The name's 34 bytes plus the 3-byte "あ" would reach 37, past 35, so the whole character is
  // dropped. The text's 53 bytes plus 3 would pass 54, so the same happens there.
  VarRecord* cut = game.AddVariable(wide.c_str(), 0.0f, (std::string(53, 'x') + "あ").c_str(), 0);
  EXPECT_EQ(std::string(cut->name), std::string(34, 'w'));
  EXPECT_EQ(std::string(cut->text), std::string(53, 'x'));
  EXPECT_EQ(game.FindVariable((std::string(34, 'w') + "い").c_str()), cut);
  // The operation cuts the name the same way, so it raises the value of "cut" instead of adding a
  // third variable.
  Var(("inc>" + wide).c_str());
  EXPECT_EQ(cut->value, 1.0f);
  EXPECT_EQ(game.variables.size(), 2u);
}

// inc and dec create missing variables at 0 before stepping. new leaves an existing variable as it
// was. Numbers are read from their leading digits, clamped to FLT_MAX, or taken as 0, and a save
// field that is not a number gives 0.
TEST_F(VariablesTest, VarOperations) {
  VarRecord* count = Var("inc>count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->value, 1.0f);
  EXPECT_STREQ(count->text, "-");
  EXPECT_EQ(Var("inc>count"), count);
  EXPECT_EQ(count->value, 2.0f);
  EXPECT_EQ(Var("dec>fresh")->value, -1.0f);

  VarRecord* hp = Var("new>hp,10,hero,1");
  EXPECT_EQ(hp->value, 10.0f);
  EXPECT_STREQ(hp->text, "hero");
  EXPECT_EQ(hp->save, 1);
  EXPECT_EQ(Var("new>hp,5,other,0"), hp);
  EXPECT_EQ(hp->value, 10.0f);
  EXPECT_STREQ(hp->text, "hero");
  EXPECT_EQ(hp->save, 1);
  Var("set>hp,3.5");
  Var("add>hp,-1");
  EXPECT_EQ(hp->value, 2.5f);

  EXPECT_EQ(Var("new>plain,abc,x,yes")->value, 0.0f);
  EXPECT_EQ(game.FindVariable("plain")->save, 0);
  EXPECT_EQ(Var("new>bare")->text[0], '\0');
  EXPECT_EQ(Var("set>n,12abc")->value, 12.0f);
  EXPECT_EQ(Var("set>n,abc")->value, 0.0f);
  EXPECT_EQ(Var("set>n,1e400")->value, FLT_MAX);
  EXPECT_EQ(Expand("[n,v]"), "2147483647");

  EXPECT_STREQ(Var("name>hp,勇者")->text, "勇者");
  EXPECT_EQ(std::string(Var(("name>hp," + std::string(60, 'z')).c_str())->text),
            std::string(54, 'z'));
  // save marks the variable saved and creates it at 0 if needed.
  VarRecord* kept = Var("save>kept");
  EXPECT_EQ(kept->save, 1);
  EXPECT_EQ(kept->value, 0.0f);
  EXPECT_EQ(TakeDebugText(), "");
}

// The variable is created before the operation is checked, so an unknown operation still leaves
// "z" at 0.
TEST_F(VariablesTest, UnknownOperationReportsAfterCreatingTheTag) {
  VarRecord* record = Var("bogus>z,1");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(game.FindVariable("z"), record);
  EXPECT_EQ(record->value, 0.0f);
  EXPECT_EQ(TakeDebugText(), "VariableControl : Error\n");
}

TEST_F(VariablesTest, PrintListsEveryVariableInCreationOrder) {
  Var("new>hp,2.5,hero,0");
  Var("set>neg,-0.125");
  Var("print>shown");
  // Values print with two decimals, so -0.125 shows as -0.12.
  EXPECT_EQ(TakeDebugText(),
            "Tag: hp, Num: 2.50, Name: hero\n"
            "Tag: neg, Num: -0.12, Name: -\n"
            "Tag: shown, Num: 0.00, Name: -\n");
}

// Only the two-character operators and "==" count, so "x=5" and "x!5" are false. Operands are
// numbers or variable names, a missing variable reads as 0, and a name longer than 35 bytes is
// matched by its first 35.
TEST_F(VariablesTest, ConditionTable) {
  game.AddVariable("x", 5.0f, "-", 0);
  game.AddVariable("y", 7.0f, "-", 0);
  game.AddVariable(std::string(35, 'q').c_str(), 3.0f, "-", 0);
  const struct {
    std::string condition;
    bool result;
  } cases[] = {
      {"x<=5", true},   {"x<5", false},   {"x>=5", true},  {"x>4", true},   {"x>5", false},
      {"x==5", true},   {"x==5.0", true}, {"x!=5", false}, {"x!=y", true},  {"y>x", true},
      {"x<y", true},    {"x=5", false},   {"x!5", false},  {"x=", false},   {"x", false},
      {"else", false},  {"", false},      {"5==5", true},  {"2<10", true},  {"absent<1", true},
      {"absent==0", true}, {"x==absent", false}, {"x<abc", false}, {"x>=4.9", true},
      {std::string(35, 'q') + "extra==3", true},
      // Operands stop at 35 bytes: the 5 after 34 zeros is read, after 35 it is not.
      {"x==" + std::string(34, '0') + "5", true},
      {"x==" + std::string(35, '0') + "5", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(TestVariableCondition(game, c.condition.c_str()), c.result);
  }
  // Conditions read variables without creating them, even for "absent".
  EXPECT_EQ(game.variables.size(), 3u);
  EXPECT_EQ(TakeDebugText(), "");
}

TEST_F(VariablesTest, ConditionBranchesOfTheStoryExample) {
  // "@@if:a@x<5,b@else": the caller tries x<5, then takes "else" itself.
  EXPECT_TRUE(TestVariableCondition(game, "x<5"));
  Var("set>x,7");
  EXPECT_FALSE(TestVariableCondition(game, "x<5"));
  // Only the "set" operation added "x". The conditions before it made no variable.
  EXPECT_EQ(game.variables.size(), 1u);
}

TEST_F(VariablesTest, ClearRemovesEveryVariable) {
  Var("inc>a");
  Var("inc>b");
  game.ClearVariables();
  EXPECT_TRUE(game.variables.empty());
  EXPECT_EQ(game.FindVariable("a"), nullptr);
}

}  // namespace
