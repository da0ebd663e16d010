// The save file as the save screen and the battle object use it: the fresh
// file, the scramble, what a save writes and reads back, damaged files (kept
// aside, nothing lost) and numbers out of range (brought into it).
#include "progress/save_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/kit.h"
#include "progress/save_scramble.h"
#include "progress/save_slot_values.h"
#include "tests/progress/save_fixture.h"

namespace progress_testing {
namespace {

const std::string kNotWritten = "save/aが書き込めませんでした\n";
const std::string kKeptAside = "save/aは読めないので、上書きしないようsave/a.badに移します\n";
constexpr const char* kKeptPath = "save/a.bad";

TEST_F(SaveFileTest, EnsureMakesTheFolderAndAFileOfThreeEmptySlots) {
  ASSERT_FALSE(std::filesystem::exists("save"));
  EnsureSaveFile();
  FinishWrites();
  const std::string stored = tree.Read(kSaveFilePath);
  ASSERT_EQ(stored.size(), 237u);
  EXPECT_EQ(ReadPlainSave(), kFreshSaveText);
  EXPECT_EQ(stored[0], '/');
  EXPECT_EQ(DebugText(), "");

  FillSlots();
  ASSERT_EQ(ReadSaveFile(subGame), 0);
  for (int slot = 0; slot < kSaveFileSlotCount; ++slot) {
    for (const SaveSlotField& field : kSaveSlotFields) {
      const std::string name = SaveSlotValueName(slot, field);
      SCOPED_TRACE(name);
      if (field.isText) {
        EXPECT_EQ(subGame.GetString(name), "0000/00/00 00:00:00");
      } else {
        EXPECT_EQ(subGame.GetInt(name), 0);
      }
    }
  }
}

TEST_F(SaveFileTest, EnsureLeavesAnyExistingFileAlone) {
  tree.Write(kSaveFilePath, "not a save at all");
  EnsureSaveFile();
  FinishWrites();
  EXPECT_EQ(tree.Read(kSaveFilePath), "not a save at all");
  EXPECT_EQ(DebugText(), "");
}

// What cannot be opened is not missing: it may be the player's saves.
TEST_F(SaveFileTest, EnsureNeverReplacesWhatItCannotOpen) {
  tree.MakeDir(kSaveFilePath);
  EnsureSaveFile();
  FinishWrites();
  EXPECT_TRUE(std::filesystem::is_directory(kSaveFilePath));
}

TEST_F(SaveFileTest, EnsureSaysWhenTheFileCannotBeMade) {
  tree.Write("save", "a file where the folder should be");
  EnsureSaveFile();
  EXPECT_EQ(DebugText(), "");  // said once the writer has tried
  FinishWrites();
  EXPECT_EQ(DebugText(), kNotWritten);
}

TEST(SaveScrambleTest, TwiceGivesTheTextBackAndEveryTenthByteStaysPlain) {
  std::string text;
  for (int i = 0; i < 3 * 256; ++i) text += static_cast<char>(i);
  std::string scrambled = text;
  ScrambleSaveText(scrambled);
  ASSERT_EQ(scrambled.size(), text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(scrambled[k] == text[k], k % 10 == 0);
  }
  std::string again = scrambled;
  ScrambleSaveBytes(again.data(), again.size());
  EXPECT_EQ(again, text);
}

TEST_F(SaveFileTest, WrittenSlotsReadBackExactly) {
  FillSlots();
  subGame.SetInt("0_existence", INT_MIN);
  subGame.SetInt("1_gem", INT_MAX);
  subGame.SetInt("2_existence", 0);  // an empty slot is read whole all the same
  subGame.SetString("0_YearMonthDateTime", "2025/03/07/21:05:09");
  const SlotSnapshot written = Snapshot();
  ASSERT_TRUE(WriteSaveFile(subGame));

  const std::string plain = ReadPlainSave();
  EXPECT_NE(plain.find("\n-2147483648,2,3,4,5,2025/03/07/21:05:09,7,8,9,10,0,1,1,2\n"),
            std::string::npos);
  EXPECT_EQ(plain.substr(plain.size() - 4), "end\n");

  RegisterSaveSlotValues(subGame);  // back to the starting values
  ASSERT_NE(Snapshot(), written);
  ASSERT_EQ(ReadSaveFile(subGame), 0);
  EXPECT_EQ(Snapshot(), written);
  EXPECT_EQ(DebugText(), "");
}

TEST_F(SaveFileTest, AbsentValuesAreWrittenAsTheirDefaultsAndReadBack) {
  Actor bare(&game);  // holds no slot value at all
  ASSERT_TRUE(WriteSaveFile(bare));
  const std::string absent = "-999,-999,-999,-999,-999,none,-999,-999,-999,-999,-999,-999,-999,-999\n";
  EXPECT_EQ(ReadPlainSave().substr(95, 3 * absent.size()), absent + absent + absent);
  ASSERT_EQ(ReadSaveFile(subGame), 0);
  EXPECT_EQ(subGame.GetInt("2_existence"), -999);
  EXPECT_EQ(subGame.GetString("1_YearMonthDateTime"), "none");
  // A level or a count cannot be absent: it is read as the lowest there is.
  EXPECT_EQ(subGame.GetInt("2_healingPow"), 0);
  EXPECT_EQ(subGame.GetInt("2_gem"), 0);
}

// Whatever date text a slot holds, the line written for it reads back.
TEST_F(SaveFileTest, EveryLineTheWriterMakesReadsBack) {
  for (int slot = 0; slot < kSaveFileSlotCount; ++slot) {
    for (const SaveSlotField& field : kSaveSlotFields) {
      if (!field.isText) subGame.SetInt(SaveSlotValueName(slot, field), INT_MIN);
    }
  }
  const std::string longest(kSaveDateMaxBytes + 10, '9');
  // "あ" is three bytes: 11 of them cut at 32 bytes keep 10 whole.
  std::string wide;
  for (int i = 0; i < 11; ++i) wide += "あ";
  subGame.SetString("0_YearMonthDateTime", longest);
  subGame.SetString("1_YearMonthDateTime", "2025/03/07,21:05\n09");
  subGame.SetString("2_YearMonthDateTime", wide);
  ASSERT_TRUE(WriteSaveFile(subGame));
  ASSERT_EQ(ReadSaveFile(subGame), 0) << DebugText();
  EXPECT_EQ(subGame.GetString("0_YearMonthDateTime"), longest.substr(0, kSaveDateMaxBytes));
  EXPECT_EQ(subGame.GetString("1_YearMonthDateTime"), "2025/03/07");
  EXPECT_EQ(subGame.GetString("2_YearMonthDateTime"), wide.substr(0, 30));
  EXPECT_EQ(subGame.GetInt("2_existence"), INT_MIN);

  subGame.SetString("1_YearMonthDateTime", "");  // would merge with the next field
  ASSERT_TRUE(WriteSaveFile(subGame));
  ASSERT_EQ(ReadSaveFile(subGame), 0) << DebugText();
  EXPECT_EQ(subGame.GetString("1_YearMonthDateTime"), "none");
  EXPECT_EQ(subGame.GetInt("1_existence"), INT_MIN);
}

TEST_F(SaveFileTest, WriterMakesTheFolderWhenMissing) {
  FillSlots();
  ASSERT_GT(WriteSaveFile(subGame), 0);
  FinishWrites();
  EXPECT_TRUE(std::filesystem::is_regular_file(kSaveFilePath));
}

TEST_F(SaveFileTest, FailedWriteKeepsTheOldFileAndSaysSo) {
  EnsureSaveFile();
  const std::string before = tree.Read(kSaveFilePath);
  tree.BlockWrites(kSaveFilePath);  // the temporary file cannot be made
  FillSlots();
  const int write = WriteSaveFile(subGame);
  FinishWrites();
  EXPECT_EQ(GetFileWriteResult(write), kWriteFailed);
  EXPECT_EQ(tree.Read(kSaveFilePath), before);
  EXPECT_EQ(DebugText(), kNotWritten);
}

// An empty folder at the temporary name is cleared; one with something in
// it stays as it is, and the save goes to the other temporary name.
TEST_F(SaveFileTest, AFolderAtTheTemporaryNameDoesNotBlockTheSave) {
  tree.MakeDir("save/a.tmp");
  FillSlots();
  WriteSaveFile(subGame);
  FinishWrites();
  EXPECT_FALSE(std::filesystem::exists("save/a.tmp"));

  tree.Write("save/a.tmp/kept", "not the game's");
  subGame.SetInt("0_gem", 4321);
  WriteSaveFile(subGame);
  FinishWrites();
  EXPECT_EQ(tree.Read("save/a.tmp/kept"), "not the game's");
  EXPECT_FALSE(std::filesystem::exists("save/a.tmp2"));
  EXPECT_EQ(DebugText(), "");
  RegisterSaveSlotValues(subGame);
  ASSERT_EQ(ReadSaveFile(subGame), 0);
  EXPECT_EQ(subGame.GetInt("0_gem"), 4321);
}

TEST_F(SaveFileTest, MissingFileChangesNothingSilently) {
  FillSlots();
  const SlotSnapshot before = Snapshot();
  EXPECT_EQ(ReadSaveFile(subGame), -1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(DebugText(), "");
}

TEST(SaveDateTextTest, IsTheLocalClockInTheSaveForm) {
  const std::time_t before = std::time(nullptr);
  const std::string text = NowDateTimeText();
  const std::time_t after = std::time(nullptr);
  ASSERT_EQ(text.size(), 19u) << text;
  const std::string form = "dddd/dd/dd/dd:dd:dd";
  for (size_t i = 0; i < form.size(); ++i) {
    if (form[i] == 'd') {
      EXPECT_TRUE(text[i] >= '0' && text[i] <= '9') << text;
    } else {
      EXPECT_EQ(text[i], form[i]) << text;
    }
  }
  auto format = [](std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char out[32];
    std::strftime(out, sizeof out, "%Y/%m/%d/%H:%M:%S", &local);
    return std::string(out);
  };
  EXPECT_TRUE(text == format(before) || text == format(after)) << text;
}

// A damaged file is refused whole: -1, every value as it was, a message that
// says what is wrong and where the file goes. Nothing is lost: the file is
// moved to "save/a.bad" (replacing an older one), where the next save leaves
// it alone.
struct DamagedCase {
  const char* what;
  std::string bytes;  // as stored, scrambled
  std::string message;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.what; }

class DamagedSaveTest : public SaveFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSaveTest, IsRefusedKeptAsideAndNotWrittenOver) {
  const DamagedCase& c = GetParam();
  tree.Write(kKeptPath, "an older refused file");
  tree.Write(kSaveFilePath, c.bytes);
  FillSlots();
  const SlotSnapshot before = Snapshot();
  EXPECT_EQ(ReadSaveFile(subGame), -1);
  EXPECT_EQ(Snapshot(), before);
  FinishWrites();
  EXPECT_EQ(DebugText(), c.message + kKeptAside);
  EXPECT_EQ(tree.Read(kKeptPath), c.bytes);
  EXPECT_FALSE(std::filesystem::exists(kSaveFilePath));

  // The next save writes a new file beside the kept one.
  WriteSaveFile(subGame);
  FinishWrites();
  EXPECT_EQ(tree.Read(kKeptPath), c.bytes);
  ASSERT_EQ(ReadSaveFile(subGame), 0);
  EXPECT_EQ(Snapshot(), before);
}

std::string Scrambled(std::string plain) {
  ScrambleSaveText(plain);
  return plain;
}

std::string Lines(const std::string& a, const std::string& b, const std::string& c) {
  return Scrambled("//header\n" + a + "\n" + b + "\n" + c + "\nend\n");
}

const std::string kGood = SlotLine(7);
const std::string kTooLong = kGood + std::string(kSaveLineMaxLength + 1 - kGood.size(), '0');

// `slot` as the screens number it, from 1.
std::string NotANumber(int slot, int field, const std::string& text) {
  return "save/a: スロット" + std::to_string(slot) + "の" + std::to_string(field) +
         "番目の値が整数ではありません(" + text + ")\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSaveTest,
    ::testing::Values(
        DamagedCase{"empty file", "", "save/a: スロットの行が足りません(0/3)\n"},
        DamagedCase{"only comments", Scrambled("//a\n//b\n"),
                    "save/a: スロットの行が足りません(0/3)\n"},
        DamagedCase{"two slot lines", Scrambled("//h\n" + kGood + "\n" + kGood + "\nend\n"),
                    "save/a: スロットの行が足りません(2/3)\n"},
        DamagedCase{"end before the third slot",
                    Scrambled(kGood + "\n" + kGood + "\nend\n" + kGood + "\n"),
                    "save/a: スロットの行が足りません(2/3)\n"},
        DamagedCase{"thirteen fields", Lines(kGood, kGood, kGood.substr(0, kGood.rfind(','))),
                    "save/a: スロット3の項目が足りません(13/14)\n"},
        DamagedCase{"a field that is not a number", Lines(kGood, "1,2,x" + kGood.substr(5), kGood),
                    NotANumber(2, 3, "x")},
        DamagedCase{"a field of binary bytes", Lines(kGood, "1,2,\x01\xff" + kGood.substr(5), kGood),
                    NotANumber(2, 3, "\\x01\\xFF")},
        // Two commas in a row part no field: the line is one field short.
        DamagedCase{"an empty field", Lines(kGood, kGood, "1,,3" + kGood.substr(5)),
                    "save/a: スロット3の項目が足りません(13/14)\n"},
        DamagedCase{"a lone sign", Lines("-" + kGood.substr(1), kGood, kGood),
                    NotANumber(1, 1, "-")},
        DamagedCase{"a number above the int range",
                    Lines(kGood, kGood, "2147483648" + kGood.substr(1)),
                    NotANumber(3, 1, "2147483648")},
        DamagedCase{"a number below the int range",
                    Lines("-2147483649" + kGood.substr(1), kGood, kGood),
                    NotANumber(1, 1, "-2147483649")},
        DamagedCase{"a line one over the limit", Lines(kGood, kTooLong, kGood),
                    "error: 文字数が多すぎます(LINE:1：" + kTooLong.substr(0, 62) + "…)\n"},
        // A long comment is kept too: the 64 KiB cap is the reader's, not the format's.
        DamagedCase{"a file above 64 KiB",
                    Scrambled("//" + std::string(kSaveFileMaxBytes, 'c') + "\n" + kGood + "\n" +
                              kGood + "\n" + kGood + "\nend\n"),
                    "save/aが大きすぎます\n"},
        DamagedCase{"binary bytes",
                    Scrambled(std::string("\x01\x02,\xff\0\n\n,\x80", 9) + "\n" + kGood + "\n"),
                    "save/a: スロット1の項目が足りません(2/14)\n"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// A folder where the file should be cannot be read; it goes aside like a
// damaged file, and the next save makes the file.
TEST_F(SaveFileTest, AFolderInPlaceOfTheFileIsKeptAsideWithWhatItHolds) {
  tree.Write("save/a/notes", "the player's");
  EXPECT_EQ(ReadSaveFile(subGame), -1);
  FinishWrites();
  EXPECT_EQ(DebugText(), "save/aが読めませんでした\n" + kKeptAside);
  EXPECT_EQ(tree.Read("save/a.bad/notes"), "the player's");
  WriteSaveFile(subGame);
  FinishWrites();
  EXPECT_EQ(ReadSaveFile(subGame), 0);
}

// When the refused file cannot be moved aside (a folder with something in it
// holds the name), no save replaces it: each says it failed.
TEST_F(SaveFileTest, ARefusedFileThatCannotBeKeptIsNeverWrittenOver) {
  const std::string damaged = Lines(kGood, kGood, "1,2");
  tree.Write(kSaveFilePath, damaged);
  tree.Write("save/a.bad/kept", "not the game's");
  EXPECT_EQ(ReadSaveFile(subGame), -1);
  const int write = WriteSaveFile(subGame);
  FinishWrites();
  EXPECT_EQ(GetFileWriteResult(write), kWriteFailed);
  EXPECT_EQ(tree.Read(kSaveFilePath), damaged);
  EXPECT_EQ(DebugText(), "save/a: スロット3の項目が足りません(2/14)\n" + kKeptAside +
                             "save/a.badが書き込めませんでした\n" + kNotWritten);
}

// Numbers a game cannot have saved are brought into range, each with a
// message; the slot is read, the rest of it as written.
struct OutOfRangeCase {
  const char* what;
  int field;  // index in kSaveSlotFields
  int written;
  int read;
};

void PrintTo(const OutOfRangeCase& c, std::ostream* out) { *out << c.what; }

class OutOfRangeSaveTest : public SaveFileTest,
                           public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(OutOfRangeSaveTest, IsBroughtIntoRangeWithAMessage) {
  const OutOfRangeCase& c = GetParam();
  std::string line;
  for (int f = 0; f < kSaveSlotFieldCount; ++f) {
    if (f > 0) line += ',';
    const int number = f == c.field ? c.written : 1;
    line += kSaveSlotFields[f].isText ? "2025/03/07/21:05:09" : std::to_string(number);
  }
  WritePlainSave("//h\n" + SlotLine(1) + "\n" + line + "\n" + SlotLine(1) + "\nend\n");
  ASSERT_EQ(ReadSaveFile(subGame), 0);
  const SaveSlotField& field = kSaveSlotFields[c.field];
  EXPECT_EQ(subGame.GetInt(SaveSlotValueName(1, field)), c.read);
  EXPECT_EQ(subGame.GetInt("1_existence"), 1);
  EXPECT_EQ(subGame.GetInt("2_gem"), 1);
  FinishWrites();
  EXPECT_EQ(DebugText(), "save/a: スロット2の" + std::string(field.suffix + 1) + "が範囲外なので" +
                             std::to_string(c.written) + "を" + std::to_string(c.read) +
                             "にしました\n");
  EXPECT_TRUE(std::filesystem::exists(kSaveFilePath));  // read, so not moved
}

INSTANTIATE_TEST_SUITE_P(
    Values, OutOfRangeSaveTest,
    ::testing::Values(OutOfRangeCase{"NegativeHpLevel", 7, -4, 0},
                      OutOfRangeCase{"AttackAboveTen", 10, 11, 10},
                      OutOfRangeCase{"MagicAtTheIntLimit", 11, INT_MAX, 10},
                      OutOfRangeCase{"HealCountAboveFive", 12, 6, 5},
                      OutOfRangeCase{"NegativeHealPower", 13, -1, 0},
                      OutOfRangeCase{"NegativeRound", 4, -1, 0},
                      OutOfRangeCase{"StoryPastTheWholeRematchList", 3, 13, 12},
                      OutOfRangeCase{"NegativeStory", 3, INT_MIN, 0},
                      OutOfRangeCase{"NegativeHours", 1, -999, 0},
                      OutOfRangeCase{"NegativeMinutes", 2, -1, 0},
                      OutOfRangeCase{"NegativeGems", 6, -999, 0}),
    [](const ::testing::TestParamInfo<OutOfRangeCase>& info) {
      return std::string(info.param.what);
    });

}  // namespace
}  // namespace progress_testing
