// The save file as the save screen and the battle object use it: the fresh
// file, the scramble, what a save writes and reads back, and damaged files.
#include "progress/save_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <ctime>
#include <filesystem>
#include <string>

#include "progress/save_scramble.h"
#include "progress/save_slot_values.h"
#include "tests/progress/save_fixture.h"

namespace progress_testing {
namespace {

const std::string kSaved = "save/aが書き込めませんでした\n";

TEST_F(SaveFileTest, EnsureMakesTheFolderAndAFileOfThreeEmptySlots) {
  ASSERT_FALSE(std::filesystem::exists("save"));
  EnsureSaveFile();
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
  EXPECT_EQ(tree.Read(kSaveFilePath), "not a save at all");
  EXPECT_EQ(DebugText(), "");
}

// What cannot be opened is not missing: it may be the player's saves.
TEST_F(SaveFileTest, EnsureNeverReplacesWhatItCannotOpen) {
  tree.MakeDir(kSaveFilePath);
  EnsureSaveFile();
  EXPECT_TRUE(std::filesystem::is_directory(kSaveFilePath));
}

TEST_F(SaveFileTest, EnsureSaysWhenTheFileCannotBeMade) {
  tree.Write("save", "a file where the folder should be");
  EnsureSaveFile();
  EXPECT_EQ(DebugText(), kSaved);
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
  subGame.SetInt("0_gem", INT_MIN);
  subGame.SetInt("1_hp", INT_MAX);
  subGame.SetInt("2_existence", 0);  // an empty slot is read whole all the same
  subGame.SetString("0_YearMonthDateTime", "2025/03/07/21:05:09");
  const SlotSnapshot written = Snapshot();
  ASSERT_TRUE(WriteSaveFile(subGame));

  const std::string plain = ReadPlainSave();
  EXPECT_NE(plain.find("\n1,2,3,4,5,2025/03/07/21:05:09,-2147483648,8,9,10,11,12,13,14\n"),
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
  EXPECT_EQ(subGame.GetInt("2_healingPow"), -999);
  EXPECT_EQ(subGame.GetString("1_YearMonthDateTime"), "none");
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
  EXPECT_EQ(subGame.GetInt("2_healingPow"), INT_MIN);

  subGame.SetString("1_YearMonthDateTime", "");  // would merge with the next field
  ASSERT_TRUE(WriteSaveFile(subGame));
  ASSERT_EQ(ReadSaveFile(subGame), 0) << DebugText();
  EXPECT_EQ(subGame.GetString("1_YearMonthDateTime"), "none");
  EXPECT_EQ(subGame.GetInt("1_gem"), INT_MIN);
}

TEST_F(SaveFileTest, WriterMakesTheFolderWhenMissing) {
  FillSlots();
  ASSERT_TRUE(WriteSaveFile(subGame));
  EXPECT_TRUE(std::filesystem::is_regular_file(kSaveFilePath));
}

TEST_F(SaveFileTest, FailedWriteKeepsTheOldFileAndSaysSo) {
  EnsureSaveFile();
  const std::string before = tree.Read(kSaveFilePath);
  tree.MakeDir("save/a.tmp");  // the temporary file cannot be made
  FillSlots();
  EXPECT_FALSE(WriteSaveFile(subGame));
  EXPECT_EQ(tree.Read(kSaveFilePath), before);
  EXPECT_EQ(DebugText(), kSaved);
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

// A damaged file is refused whole: -1, every value as it was, a message.
struct DamagedCase {
  const char* what;
  std::string plain;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.what; }

class DamagedSaveTest : public SaveFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSaveTest, IsRefusedWithEveryValueUnchanged) {
  WritePlainSave(GetParam().plain);
  FillSlots();
  const SlotSnapshot before = Snapshot();
  EXPECT_EQ(ReadSaveFile(subGame), -1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_NE(DebugText(), "");
}

std::string Lines(const std::string& a, const std::string& b, const std::string& c) {
  return "//header\n" + a + "\n" + b + "\n" + c + "\nend\n";
}

const std::string kGood = SlotLine(7);

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSaveTest,
    ::testing::Values(
        DamagedCase{"empty file", ""},
        DamagedCase{"only comments", "//a\n//b\n"},
        DamagedCase{"two slot lines", "//h\n" + kGood + "\n" + kGood + "\nend\n"},
        DamagedCase{"end before the third slot", kGood + "\n" + kGood + "\nend\n" + kGood + "\n"},
        DamagedCase{"thirteen fields", Lines(kGood, kGood, kGood.substr(0, kGood.rfind(',')))},
        DamagedCase{"a field that is not a number", Lines(kGood, "1,2,x" + kGood.substr(5), kGood)},
        DamagedCase{"an empty field", Lines(kGood, kGood, "1,,3" + kGood.substr(5))},
        DamagedCase{"a lone sign", Lines("-" + kGood.substr(1), kGood, kGood)},
        DamagedCase{"a number above the int range", Lines(kGood, kGood, "2147483648" + kGood.substr(1))},
        DamagedCase{"a number below the int range", Lines("-2147483649" + kGood.substr(1), kGood, kGood)},
        DamagedCase{"a line one over the limit",
                    Lines(kGood, kGood, kGood + std::string(kSaveLineMaxLength + 1 - kGood.size(), '0'))},
        DamagedCase{"a file above 64 KiB",
                    std::string(kSaveFileMaxBytes - 10, ' ') + "\n" + Lines(kGood, kGood, kGood)},
        DamagedCase{"binary bytes", std::string("\x01\x02,\xff\0\n\n,\x80", 9) + "\n" + kGood + "\n"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST_F(SaveFileTest, LineOverTheLimitShowsItsNumberAndStart) {
  const std::string tooLong = kGood + std::string(kSaveLineMaxLength + 1 - kGood.size(), '0');
  WritePlainSave(Lines(kGood, tooLong, kGood));
  EXPECT_EQ(ReadSaveFile(subGame), -1);
  EXPECT_EQ(DebugText(), "error: 文字数が多すぎます(LINE:1：" + tooLong.substr(0, 99) + ")\n");
}

}  // namespace
}  // namespace progress_testing
