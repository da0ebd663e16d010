#include "files/split_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct SplitCase {
  const char* text;
  char separator;
  int maxFields;
  std::vector<std::string> fields;
};

const std::vector<SplitCase> kCases = {
    {"a,b", ',', 2, {"a", "b"}},
    {"a,,b", ',', 3, {"a", ",b"}},
    {",a", ',', 3, {",a"}},
    {"a,", ',', 3, {"a"}},
    {"", ',', 3, {}},
    {",", ',', 3, {","}},
    {"@@msg:a:b", ':', 2, {"@@msg", "a"}},
    {"@@end", ':', 2, {"@@end"}},
    {"time,1.5", ',', 3, {"time", "1.5"}},
    {"a,b,c,d", ',', 2, {"a", "b"}},
    {"hp,10,勇者,1", ',', 4, {"hp", "10", "勇者", "1"}},
    {"a,b", ',', 0, {}},
};

// Runs the table through one of the splitters; slots past the fields must be
// left empty even when they held something before.
template <size_t SlotSize, typename Splitter>
void RunTable(Splitter split) {
  for (const SplitCase& c : kCases) {
    SCOPED_TRACE(c.text);
    char out[4][SlotSize];
    for (auto& slot : out) std::strcpy(slot, "old");
    const int count = split(c.text, out, c.separator, c.maxFields);
    ASSERT_EQ(count, static_cast<int>(c.fields.size()));
    for (int i = 0; i < count; ++i) EXPECT_EQ(out[i], c.fields[i]);
    for (int i = count; i < c.maxFields; ++i) EXPECT_STREQ(out[i], "");
    for (int i = c.maxFields; i < 4; ++i) EXPECT_STREQ(out[i], "old");
  }
}

TEST(SplitFieldsTest, Table) { RunTable<kFieldSize>(SplitFields); }

TEST(SplitShortFieldsTest, Table) { RunTable<kShortFieldSize>(SplitShortFields); }

TEST(SplitFieldsTest, OverLongTextIsCutAtACharacterBoundary) {
  char out[2][kFieldSize];
  // 497 bytes then a 3-byte character that would end at byte 500.
  const std::string text = std::string(497, 'a') + "あ" + ",b";
  ASSERT_EQ(SplitFields(text.c_str(), out, ',', 2), 1);
  EXPECT_EQ(out[0], std::string(497, 'a'));

  ASSERT_EQ(SplitFields(std::string(600, 'x').c_str(), out, ',', 2), 1);
  EXPECT_EQ(out[0], std::string(499, 'x'));
}

TEST(SplitShortFieldsTest, TextAndFieldLimits) {
  char out[3][kShortFieldSize];
  // The field stops at 149 bytes, the text at 159: 150 + ',' + 8 bytes.
  const std::string text = std::string(150, 'a') + "," + std::string(20, 'b');
  ASSERT_EQ(SplitShortFields(text.c_str(), out, ',', 3), 2);
  EXPECT_EQ(out[0], std::string(149, 'a'));
  EXPECT_EQ(out[1], std::string(8, 'b'));

  // A character that would cross the field limit is left out whole.
  const std::string wide = std::string(147, 'a') + "あい";
  ASSERT_EQ(SplitShortFields(wide.c_str(), out, ',', 3), 1);
  EXPECT_EQ(out[0], std::string(147, 'a'));
}

TEST(SplitFieldsTest, TheInputMayBeOneOfTheSlots) {
  char out[3][kFieldSize];
  std::strcpy(out[1], "x,y,z");
  ASSERT_EQ(SplitFields(out[1], out, ',', 3), 3);
  EXPECT_STREQ(out[0], "x");
  EXPECT_STREQ(out[1], "y");
  EXPECT_STREQ(out[2], "z");

  char shortOut[2][kShortFieldSize];
  std::strcpy(shortOut[0], "p:q");
  ASSERT_EQ(SplitShortFields(shortOut[0], shortOut, ':', 2), 2);
  EXPECT_STREQ(shortOut[0], "p");
  EXPECT_STREQ(shortOut[1], "q");
}

}  // namespace
