// The settings file format and the volume file: what is written, what is
// read back, and every kind of damage that makes a file count as absent.
#include "settings/config_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "settings/button_map_file.h"
#include "tests/settings/settings_fixture.h"

namespace settings_testing {
namespace {

// The hash of these values in decimal, as the hash line writes it.
std::string HashOf(const std::vector<int>& values) {
  // std::to_string gives the hash as the unsigned decimal the hash line carries; cases splice it
  // after "HASH=" so the hash is right and only the damage under test is wrong.
  return std::to_string(HashValues(values.data(), values.size()));
}

class ConfigFileTest : public SettingsTest {
 protected:
  void SetUp() override { StartWith({}); }

  // Writes through the pointers FloatSetting returns, the same settings SaveConfig writes out and
  // LoadConfig replaces.
  void SetVolumes(float master, float bgm, float se) {
    *game().FloatSetting("MasterVolume") = master;
    *game().FloatSetting("BGMVolume") = bgm;
    *game().FloatSetting("SEVolume") = se;
  }
  // Exact float equality: a loaded volume must be the very float expected, not a close one.
  void ExpectVolumes(float master, float bgm, float se) {
    EXPECT_EQ(Volume("MasterVolume"), master);
    EXPECT_EQ(Volume("BGMVolume"), bgm);
    EXPECT_EQ(Volume("SEVolume"), se);
  }
};

// The hash constants are part of the file format: players' files written by
// earlier builds must keep reading as good.
TEST(SettingsFileFormat, WrittenTextIsPinned) {
  const int volumes[] = {10, 5, 0};
  // Each value goes on its own line, then the hash line; any change to the hash's constants
  // changes this number.
  EXPECT_EQ(FormatHashedValues(volumes, 3), "10\n5\n0\nHASH=3678412272\n");
  // A negative value, one above a byte and both int limits, so a change in how the hash treats
  // sign or width shows here.
  const int extremes[] = {-1, 256 + 4, INT_MIN, INT_MAX, 0};
  EXPECT_EQ(HashValues(extremes, 5), 3018368873u);
}

TEST_F(ConfigFileTest, EveryStepSurvivesSaveAndLoad) {
  for (int k = 0; k <= 10; ++k) {
    // Files hold tenths as integers: for k = 3 the volumes are 0.3f, 0.7f and 0.3f and the file
    // holds 3, 7 and 3 with their hash; loading must give back the same k * 0.1f.
    const float step = static_cast<float>(k) * 0.1f;
    const float other = static_cast<float>(10 - k) * 0.1f;
    SetVolumes(step, other, step);
    game().SaveConfig();
    EXPECT_EQ(harness.tree().Read("save/config.txt"), HashedText({k, 10 - k, k})) << k;
    // 0.25 is no step, so volumes left as set here would fail the check after loading.
    SetVolumes(0.25f, 0.25f, 0.25f);
    EXPECT_TRUE(game().LoadConfig()) << k;
    ExpectVolumes(step, other, step);
  }
}

TEST_F(ConfigFileTest, DamagedFilesAreRejectedWhole) {
  // The right hash of 3, 6 and 9, so cases using it are refused for what else is wrong with them.
  const std::string good = HashOf({3, 6, 9});
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty file", ""},
      {"no hash line", "3\n6\n9\n"},
      {"hash line without a value", "3\n6\n9\nHASH=\n"},
      {"wrong hash", "3\n6\n9\nHASH=12345\n"},
      {"signed hash", "3\n6\n9\nHASH=+" + good + "\n"},
      {"blank before the hash", "3\n6\n9\nHASH= " + good + "\n"},
      {"text after the hash", "3\n6\n9\nHASH=" + good + "x\n"},
      {"hash beyond 32 bits that wraps to the right one",
       "3\n6\n9\nHASH=" + std::to_string(4294967296ull + std::stoull(good)) + "\n"},
      {"two values", HashedText({3, 6})},
      {"four values", HashedText({3, 6, 9, 1})},
      {"a word for a value", "3\nsix\n9\nHASH=" + good + "\n"},
      {"an empty line among the values", "3\n\n6\n9\nHASH=" + good + "\n"},
      {"a sign without digits", "3\n-\n9\nHASH=" + good + "\n"},
      // Hashed as a wrapping or a saturating reader would see them, so
      // only the range check can catch them.
      {"a value beyond int, wrapped", "3\n6\n2147483648\nHASH=" + HashOf({3, 6, INT_MIN})},
      {"a value beyond int, saturated", "3\n6\n2147483648\nHASH=" + HashOf({3, 6, INT_MAX})},
      {"a value below int, wrapped", "3\n6\n-2147483649\nHASH=" + HashOf({3, 6, INT_MAX})},
      {"a value below int, saturated", "3\n6\n-2147483649\nHASH=" + HashOf({3, 6, INT_MIN})},
      {"lower-case hash word", "3\n6\n9\nhash=" + good + "\n"},
  };
  // Each refused file must leave all three volumes as set. The 2^32 case adds a value that
  // vanishes modulo 32 bits, so only a reader that refuses hash text beyond 32 bits rejects it.
  for (const Case& c : cases) {
    harness.tree().Write("save/config.txt", c.text);
    SetVolumes(0.25f, 0.5f, 0.75f);
    EXPECT_FALSE(game().LoadConfig()) << c.what;
    ExpectVolumes(0.25f, 0.5f, 0.75f);
  }
}

TEST_F(ConfigFileTest, TolerableFormsAreAccepted) {
  const std::string hash = HashOf({3, 6, 9});
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"line ends CR LF", "3\r\n6\r\n9\r\nHASH=" + hash + "\r\n"},
      {"no line end after the hash", "3\n6\n9\nHASH=" + hash},
      {"blanks before a value", "  3\n\t6\n9\nHASH=" + hash + "\n"},
      {"text after a value", "3 master\n6\n9\nHASH=" + hash + "\n"},
      {"an explicit plus", "+3\n6\n9\nHASH=" + hash + "\n"},
      {"zeros before the hash", "3\n6\n9\nHASH=000" + hash + "\n"},
      {"lines after the hash", "3\n6\n9\nHASH=" + hash + "\nanything\n"},
  };
  for (const Case& c : cases) {
    harness.tree().Write("save/config.txt", c.text);
    SetVolumes(1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(game().LoadConfig()) << c.what;
    // These are 3, 6 and 9 times 0.1f in float arithmetic, as in the step test: 9 * 0.1f comes out
    // as 0.90000004f, not the literal 0.9f.
    ExpectVolumes(0.3f, 0.6f, 0.90000004f);
  }
}

TEST_F(ConfigFileTest, ValuesOutsideTheStepsAreKeptAsRead) {
  // 15 and -3 lie outside 0 to 10, yet load as 1.5f and -0.3f without clamping and save back as
  // the same integers.
  harness.tree().Write("save/config.txt", HashedText({15, -3, 0}));
  EXPECT_TRUE(game().LoadConfig());
  ExpectVolumes(1.5f, -0.3f, 0.0f);
  game().SaveConfig();
  EXPECT_EQ(harness.tree().Read("save/config.txt"), HashedText({15, -3, 0}));
}

TEST_F(ConfigFileTest, SaveMakesTheMissingFolder) {
  // Nothing is written first, so SaveConfig has to make the save folder itself.
  SetVolumes(0.5f, 0.5f, 0.5f);
  game().SaveConfig();
  EXPECT_EQ(harness.tree().Read("save/config.txt"), HashedText({5, 5, 5}));
}

// Running as root, permission bits would not stop a write; folders that are
// not the game's to remove, standing where the temporary file has to go,
// block it for everyone. The next frame says so.
TEST_F(ConfigFileTest, BlockedWriteKeepsTheOldFileAndSaysSo) {
  harness.tree().Write("save/config.txt", HashedText({1, 2, 3}));
  harness.tree().BlockWrites("save/config.txt");
  game().SaveConfig();
  // Waits for the writer, then steps one frame, because the failure is reported on the frame after
  // the write.
  WaitForFileWrites();
  harness.Step();
  EXPECT_EQ(harness.tree().Read("save/config.txt"), HashedText({1, 2, 3}));
  EXPECT_NE(harness.DebugText().find("save/config.txtが書き込めませんでした\n"), std::string::npos);
}

TEST_F(ConfigFileTest, SuccessfulWriteLeavesNoTemporaryFile) {
  game().SaveConfig();
  WaitForFileWrites();
  EXPECT_TRUE(std::filesystem::exists(harness.tree().root() + "/save/config.txt"));
  EXPECT_FALSE(std::filesystem::exists(harness.tree().root() + "/save/config.txt.tmp"));
}

TEST(ConfigAtStartUp, AGoodFileSetsTheVolumesAndADamagedOneIsIgnored) {
  struct Case {
    std::string text;
    float master, bgm, se;
  } cases[] = {
      {HashedText({3, 6, 0}), 0.3f, 0.6f, 0.0f},
      {"3\n6\n0\nHASH=1\n", 1.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    // A harness per case, with the file written before Start so the start-up load reads it; the
    // bad hash leaves the volumes at 1.0, as a game starts without a file.
    testing_support::GameHarness harness;
    harness.tree().Write("save/config.txt", c.text);
    harness.Start();
    EXPECT_EQ(*harness.game().FloatSetting("MasterVolume"), c.master);
    EXPECT_EQ(*harness.game().FloatSetting("BGMVolume"), c.bgm);
    EXPECT_EQ(*harness.game().FloatSetting("SEVolume"), c.se);
  }
}

TEST_F(ConfigFileTest, ButtonMapFileKeepsTheCodesOnlyWhenGood) {
  const std::vector<int> saved = {200, 208, 203, 205, 44, 45, 256 + 6, 256 + 7, 16, 18, 47, 46};
  int codes[12];
  // 7 marks untouched entries: a refused read must leave all twelve as they were.
  std::fill(std::begin(codes), std::end(codes), 7);

  harness.tree().Write("save/CC.txt", HashedText({200, 208, 203}));
  // The file exists though it is damaged, so existing and reading as good are checked apart.
  EXPECT_TRUE(ButtonMapFileExists());
  EXPECT_FALSE(ReadButtonMap(codes));
  EXPECT_EQ(std::vector<int>(std::begin(codes), std::end(codes)), std::vector<int>(12, 7));

  int written[12];
  std::copy(saved.begin(), saved.end(), written);
  EXPECT_TRUE(WriteButtonMap(written));
  // The codes are stored as the same hashed text as the settings file, one code per line.
  EXPECT_EQ(harness.tree().Read("save/CC.txt"), HashedText(saved));
  EXPECT_TRUE(ReadButtonMap(codes));
  EXPECT_EQ(std::vector<int>(std::begin(codes), std::end(codes)), saved);
}

}  // namespace
}  // namespace settings_testing
