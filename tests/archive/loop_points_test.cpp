// Loop points: the side file beside a sound, the sound's own comments, and
// what the kit's offline mix plays once a sound has them.
#include "archive/loop_points.h"

#include <gtest/gtest.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/ogg_decoder.h"
#include "platform/audio/voice.h"
#include "platform/file_access.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/game_harness.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/temp_tree.h"

namespace kit {
// Found by argument-dependent look-up, so a failing comparison of loop points prints them as
// start..end rather than as raw bytes.
void PrintTo(const LoopPoints& loop, std::ostream* out) { *out << loop.start << ".." << loop.end; }
}  // namespace kit

namespace {

using kit::LoopPoints;
using Loop = std::optional<LoopPoints>;

// Gives an empty string when times is zero or less; used to pad text up to the reader's character
// limit.
std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The text in UTF-16 with its byte-order mark.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  // The mark comes first: FE FF for big-endian, FF FE for little-endian. Each code unit is then
  // written as two bytes in that order, so 'L' (0x004C) becomes 4C 00 little-endian. Characters
  // outside the BMP arrive as two surrogate units and are written as they stand.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// Copies the file's characters into the byte vector that OggDecoder::Open takes.
std::vector<uint8_t> Bytes(const std::string& file) { return {file.begin(), file.end()}; }

// --- The side file ----------------------------------------------------------

TEST(LoopPointFileTest, ReadsKeysAsWrittenWithTheirQuirks) {
  // The same keys as bytes and as UTF-16, so that every encoding is checked against one expected
  // loop.
  const std::string keys = "LOOPSTART=100\r\nLOOPLENGTH=300\r\n";
  const std::u16string keys16 = u"LOOPSTART=100\r\nLOOPLENGTH=300\r\n";
  // LOOPLENGTH is counted from LOOPSTART, so 100 + 300 gives an end of 400.
  const Loop loop = LoopPoints{100, 400};
  // 239 characters of text count: 216 before these 23 end exactly there.
  const std::string lastKeys = "LOOPSTART=1 LOOPEND=200";
  // A want of nullopt means no loop is read from those bytes.
  const struct {
    const char* what;
    std::string bytes;
    Loop want;
  } cases[] = {
      {"start and length", keys, loop},
      {"start and end", "LOOPSTART=100\nLOOPEND=350\n", LoopPoints{100, 350}},
      {"end before start", "LOOPSTART=100\nLOOPEND=50\n", std::nullopt},
      {"end at start", "LOOPSTART=100\nLOOPEND=100\n", std::nullopt},
      {"keys glued together", "LOOPSTART=10LOOPEND=20", std::nullopt},
      {"title with an L before the keys", "Lantern theme\r\n" + keys, std::nullopt},
      {"title without a capital L", "lantern theme\r\n" + keys, loop},
      {"signs and blanks passed over", "LOOPSTART = -100 ; LOOPLENGTH = +300", loop},
      {"leading zeros", "LOOPSTART=000000000000000100\nLOOPLENGTH=300", loop},
      {"start at the very end", "LOOPSTART=100", std::nullopt},
      {"no second key", "LOOPSTART=100\n", std::nullopt},
      {"unknown second key", "LOOPSTART=100\nLOOPSIZE=300", std::nullopt},
      {"second key without =", "LOOPSTART=100\nLOOPEND 300", std::nullopt},
      {"second key without digits", "LOOPSTART=100\nLOOPEND=", std::nullopt},
      {"lower-case keys", "loopstart=100\nlooplength=300\n", std::nullopt},
      {"UTF-16 LE", Utf16(keys16, false), loop},
      {"UTF-16 BE", Utf16(keys16, true), loop},
      {"UTF-16 without its mark is code page 932", Utf16(keys16, false).substr(2), std::nullopt},
      {"UTF-8 with its mark", "\xEF\xBB\xBF; ランタン\r\n" + keys, loop},
      // "; キリのテーマ": the second byte of キ (83 4C) is an "L" until the
      // text is decoded.
      {"code page 932 with a Japanese comment",
       "; \x83\x4C\x83\x8A\x82\xCC\x83\x65\x81\x5B\x83\x7D\r\n" + keys, loop},
      {"the same comment in UTF-16", Utf16(u"; キリのテーマ\r\n" + keys16, false), loop},
      {"a byte that is no character", "\xEF\xBB\xBF; \xFF\r\n" + keys, loop},
      {"last digit at the limit", Repeat("x", 216) + lastKeys, LoopPoints{1, 200}},
      {"last digit past the limit", Repeat("x", 217) + lastKeys, LoopPoints{1, 20}},
      {"keys past the limit", Repeat(" ", 239) + keys, std::nullopt},
      {"limit in characters, code page 932", Repeat("\x82\xA0", 216) + lastKeys,
       LoopPoints{1, 200}},
      {"limit in characters, UTF-8", "\xEF\xBB\xBF" + Repeat("あ", 216) + lastKeys,
       LoopPoints{1, 200}},
      {"limit in characters, UTF-16",
       Utf16(std::u16string(216, u'x') + u"LOOPSTART=1 LOOPEND=200", true), LoopPoints{1, 200}},
      {"a long file", keys + Repeat("; padding\r\n", 500), loop},
      {"largest values", "LOOPSTART=2147483646\nLOOPEND=2147483647", LoopPoints{2147483646, 2147483647}},
      {"start beyond 32 bits", "LOOPSTART=2147483648\nLOOPEND=2147483649", std::nullopt},
      {"end beyond 32 bits", "LOOPSTART=2147483000\nLOOPLENGTH=1000", std::nullopt},
      {"length beyond 64 bits", "LOOPSTART=0\nLOOPLENGTH=99999999999999999999", std::nullopt},
      {"empty file", "", std::nullopt},
      {"two-byte file", "L=", std::nullopt},
      {"mark alone", "\xFF\xFE", std::nullopt},
  };
  // The same side-file path is rewritten for every case, so each read sees only that case's bytes.
  testing_support::TempTree tree;
  for (const auto& c : cases) {
    tree.Write("bgm/theme_loop.txt", c.bytes);
    // Reading the file by path and parsing the same bytes from memory must agree on every case.
    EXPECT_EQ(kit::ReadLoopPointFile("bgm/theme_loop.txt"), c.want) << c.what;
    EXPECT_EQ(kit::ParseLoopPointFile(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                      c.bytes.size()),
              c.want)
        << c.what;
  }
  // A side file that does not exist gives no loop, not an error.
  EXPECT_EQ(kit::ReadLoopPointFile("bgm/missing_loop.txt"), std::nullopt);
}

// Everything up to the last dot of the whole path is kept and "_loop.txt" is appended. The dot may
// lie in a folder name, and a path with no dot keeps all of it.
TEST(LoopPointFileTest, SideFileIsNamedAfterTheSoundUpToItsLastDot) {
  const struct {
    std::string sound;
    std::optional<std::string> sideFile;
  } cases[] = {
      {"trial/sound/bgm/battle.ogg", "trial/sound/bgm/battle_loop.txt"},
      {"bgm/theme.v2.ogg", "bgm/theme.v2_loop.txt"},
      {"trial\\sound\\bgm\\Battle.OGG", "trial\\sound\\bgm\\Battle_loop.txt"},
      {"trial/sound/bgm/battle", "trial/sound/bgm/battle_loop.txt"},
      {"trial/sound.old/bgm/battle", "trial/sound_loop.txt"},  // folders count too
      {"bgm/.ogg", "bgm/_loop.txt"},
      {"", "_loop.txt"},
      // The longest path the loader has room for is 1535 UTF-16 code units.
      {Repeat("a", 1526) + ".ogg", Repeat("a", 1526) + "_loop.txt"},
      {Repeat("a", 1527) + ".ogg", std::nullopt},
      {Repeat("あ", 1526) + ".ogg", Repeat("あ", 1526) + "_loop.txt"},
      {Repeat("😀", 763) + "a.ogg", std::nullopt},  // each one a surrogate pair
  };
  // Examples of the limit: 1526 + "_loop.txt" (9) = 1535 units fits, while 1527 gives 1536 and no
  // path. Each あ is one UTF-16 unit, so 1526 of them fit. Each 😀 is two units, so 763 of them plus
  // "a" is 1527 units before the dot, and the name no longer fits.
  for (const auto& c : cases) {
    EXPECT_EQ(kit::MakeLoopPointFilePath(c.sound), c.sideFile) << c.sound.substr(0, 40);
  }
}

// --- The comments -----------------------------------------------------------

constexpr int kLength = 4800;  // frames of the test sounds, at the mix rate

// A start alone loops to the stream's end, and a length alone starts at 0. A later key replaces an
// earlier one, and keys must be upper case. A length of 0 or one past the end runs to the end. A
// start at or past the end gives no loop, as do values that leave 32 bits.
TEST(LoopCommentTest, ReadsStartAndLengthFromTheStream) {
  const struct {
    std::vector<std::string> comments;
    Loop want;
  } cases[] = {
      {{}, std::nullopt},
      {{"LOOPSTART=10"}, LoopPoints{10, kLength}},
      {{"LOOPLENGTH=50"}, LoopPoints{0, 50}},
      {{"LOOPSTART=100", "LOOPLENGTH=300"}, LoopPoints{100, 400}},
      {{"LOOPLENGTH=300", "TITLE=Lantern", "LOOPSTART=100"}, LoopPoints{100, 400}},
      {{"LOOPSTART=5", "LOOPLENGTH=7", "LOOPSTART=20", "LOOPLENGTH=30"}, LoopPoints{20, 50}},
      {{"loopstart=10", "looplength=50", "LoopStart=10"}, std::nullopt},
      {{"LOOPSTART10", "LOOPLENGTH 50"}, std::nullopt},
      {{"LOOPSTART= 12x", "LOOPLENGTH=+8"}, LoopPoints{12, 20}},
      {{"LOOPSTART=abc", "LOOPLENGTH=50"}, LoopPoints{0, 50}},
      {{"LOOPSTART=-5", "LOOPLENGTH=50"}, LoopPoints{0, 50}},
      {{"LOOPSTART=-5"}, std::nullopt},
      {{"LOOPSTART=10", "LOOPLENGTH=0"}, LoopPoints{10, kLength}},
      {{"LOOPSTART=100", "LOOPLENGTH=999999"}, LoopPoints{100, kLength}},
      {{"LOOPSTART=4800"}, std::nullopt},
      {{"LOOPSTART=5000", "LOOPLENGTH=10"}, std::nullopt},
      {{"LOOPSTART=2147483648"}, std::nullopt},
      {{"LOOPSTART=-2147483649", "LOOPLENGTH=50"}, std::nullopt},
      {{"LOOPSTART=10", "LOOPLENGTH=99999999999999999999"}, std::nullopt},
      {{"LOOPSTART=2147483647", "LOOPLENGTH=1"}, std::nullopt},
      {{"LOOPSTART=99999999999", "LOOPSTART=10"}, LoopPoints{10, kLength}},
  };
  // One mono tone of kLength frames at the mix rate; each case encodes it again with that case's
  // comments.
  const std::vector<int16_t> tone = testing_support::MakeTone(kLength, kit::kMixRate, 1);
  for (const auto& c : cases) {
    std::string given;
    // The comments joined only to name the case in failure messages.
    for (const std::string& comment : c.comments) given += comment + " ";
    auto decoder =
        kit::OggDecoder::Open(Bytes(testing_support::EncodeOgg(tone, kit::kMixRate, 1, c.comments)));
    ASSERT_NE(decoder, nullptr) << given;
    // The loop end is measured against the stream's own length, which is why kLength appears in
    // the expectations.
    EXPECT_EQ(decoder->commentLoop(), c.want) << given;
  }
}

// The second argument is the stream length in frames: with 100 the loop is 10..60. A negative
// length, such as -1 or libvorbisfile's OV_EINVAL error, leaves the end unknown, so no loop is
// given.
TEST(LoopCommentTest, UnknownStreamLengthGivesNoLoop) {
  vorbis_comment comments;
  vorbis_comment_init(&comments);
  vorbis_comment_add(&comments, "LOOPSTART=10");
  vorbis_comment_add(&comments, "LOOPLENGTH=50");
  EXPECT_EQ(kit::ReadLoopPointComments(comments, 100), (LoopPoints{10, 60}));
  EXPECT_EQ(kit::ReadLoopPointComments(comments, -1), std::nullopt);
  EXPECT_EQ(kit::ReadLoopPointComments(comments, OV_EINVAL), std::nullopt);
  vorbis_comment_clear(&comments);
}

// --- What the mix plays -----------------------------------------------------

class LoopPlaybackTest : public ::testing::Test {
 protected:
  // The headless platform is installed before StartKit, so that the kit starts on it.
  void SetUp() override {
    headless::Install();
    ASSERT_EQ(StartKit(), 0);
  }

  // An Ogg file of the test tone with these comments, and its decoded frames.
  static std::string MakeSound(const std::vector<std::string>& comments,
                               std::vector<int16_t>& decoded) {
    // The expected samples come from decoding the file again, not from the tone, because Vorbis
    // encoding is lossy.
    const std::string file = testing_support::EncodeOgg(
        testing_support::MakeTone(kLength, kit::kMixRate, 1), kit::kMixRate, 1, comments);
    auto decoder = kit::OggDecoder::Open(Bytes(file));
    decoded.resize(kLength);
    // Fails the test if the decoder gives fewer than all kLength frames.
    EXPECT_EQ(decoder->Read(decoded.data(), kLength), kLength);
    return file;
  }

  // Plays the sound looped from the top through many loops, in uneven
  // pieces so seams fall inside and between renders, and checks every frame
  // against the decoded sound repeating `loop`.
  static void ExpectLoopedPlay(int sound, LoopPoints loop, const std::vector<int16_t>& decoded) {
    ASSERT_EQ(StartSound(sound, kPlayLoop, 1), 0);
    int64_t played = 0;
    // The pieces total 49873 frames, about two dozen rounds of a 2000-frame loop.
    for (int piece : {777, 4096, 1, 5000, 9999, 30000}) {
      const std::vector<float> out = headless::RenderAudio(piece);
      for (int i = 0; i < piece; ++i, ++played) {
        // Straight through until loop.end, then wrapped into [start, end). For the loop
        // 1000..3000, output frame 3500 maps to 1000 + 2500 % 2000 = 1500.
        const int64_t frame =
            played < loop.end ? played
                              : loop.start + (played - loop.start) % (loop.end - loop.start);
        // The output is interleaved stereo. Exact float equality with the decoded sample / 32768
        // allows no change of gain or timing, and the right channel must copy the left.
        ASSERT_EQ(out[2 * i], decoded[frame] / 32768.0f) << "output frame " << played;
        ASSERT_EQ(out[2 * i + 1], out[2 * i]) << "output frame " << played;
      }
    }
  }

  // Each test gets its own tree for the sounds it writes.
  testing_support::TempTree tree;
};

TEST_F(LoopPlaybackTest, CommentLoopRepeatsSampleExactlyAcrossItsSeam) {
  std::vector<int16_t> decoded;
  tree.Write("bgm/theme.ogg", MakeSound({"LOOPSTART=1000", "LOOPLENGTH=2000"}, decoded));
  const int sound = LoadSoundFile("bgm/theme.ogg", 3);
  ASSERT_GT(sound, 0);
  ExpectLoopedPlay(sound, {1000, 3000}, decoded);
}

// A valid side file beats the comments, and a side file with its end before its start falls back
// to them. A side file whose end lies past the sound plays the whole sound instead of the
// comments' loop. With neither, the whole sound loops.
TEST_F(LoopPlaybackTest, SideFileWinsOverCommentsLooseAndInsideAnArchive) {
  std::vector<int16_t> withComments, plain;
  const std::string commented = MakeSound({"LOOPSTART=1000", "LOOPLENGTH=2000"}, withComments);
  const std::string uncommented = MakeSound({}, plain);
  const char* kSideLoop = "LOOPSTART=500\r\nLOOPEND=1500\r\n";
  const struct {
    const char* what;
    bool comments;
    const char* sideFile;  // null: none
    LoopPoints heard;
  } cases[] = {
      {"side file and comments", true, kSideLoop, {500, 1500}},
      {"side file alone", false, kSideLoop, {500, 1500}},
      {"comments alone", true, nullptr, {1000, 3000}},
      {"spoilt side file", true, "LOOPSTART=900\r\nLOOPEND=100\r\n", {1000, 3000}},
      {"side-file loop past the end", true, "LOOPSTART=100\r\nLOOPEND=999999\r\n", {0, kLength}},
      {"neither", false, nullptr, {0, kLength}},
  };
  // Every case runs twice: once from loose files and once from an archive.
  for (const bool packed : {false, true}) {
    // Loose under trial/, or packed into trial.dxa with no loose files at all.
    const std::string folder = packed ? "packed" : "loose";
    std::vector<archive_testing::FixtureFile> files;
    for (size_t i = 0; i < std::size(cases); ++i) {
      // The index keeps the cases apart. The side file's name follows the sound's name up to its
      // last dot, as MakeLoopPointFilePath builds it.
      const std::string name = "sound/bgm/case" + std::to_string(i);
      const std::string& sound = cases[i].comments ? commented : uncommented;
      files.push_back({name + ".ogg", sound});
      if (cases[i].sideFile) files.push_back({name + "_loop.txt", cases[i].sideFile});
    }
    if (packed) {
      // Only trial.dxa is written, yet the sound is still loaded by its path under trial/ below.
      tree.Write(folder + "/trial.dxa", archive_testing::PackToString(files));
    } else {
      for (const auto& file : files) tree.Write(folder + "/trial/" + file.path, file.bytes);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(testing::Message() << cases[i].what << (packed ? ", packed" : ", loose"));
      const std::string path = folder + "/trial/sound/bgm/case" + std::to_string(i) + ".ogg";
      const int sound = LoadSoundFile(path.c_str(), 3);
      ASSERT_GT(sound, 0);
      ExpectLoopedPlay(sound, cases[i].heard, cases[i].comments ? withComments : plain);
      // Each sound is released before the next case loads its own.
      ReleaseHandle(sound);
    }
  }
}

// The bundled theme: a 4 s intro, then a 12 s body that the game repeats.
TEST(BundledThemeTest, GameLoopsTheBodySampleExactly) {
  constexpr int kRate = 44100;
  // The body runs from 4 s to 16 s in source frames, and the file is 16 s long.
  constexpr LoopPoints kBody{4 * kRate, 16 * kRate};
  testing_support::GameHarness harness;
  harness.tree().CopyFromData("trial/sound/bgm/lantern_theme.ogg");
  std::optional<std::vector<uint8_t>> file =
      kit::ReadWholeFile("trial/sound/bgm/lantern_theme.ogg");
  ASSERT_TRUE(file);
  auto decoder = kit::OggDecoder::Open(std::move(*file));
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(decoder->format().rate, kRate);
  // The file's length equals the body's end, so the loop runs to the end of the file.
  EXPECT_EQ(decoder->format().frames, kBody.end);
  EXPECT_EQ(decoder->commentLoop(), kBody);

  harness.WriteScript("trial/script/firstreade.txt", {"@@waite:time,1000"});
  harness.Start();
  harness.game().PlaySound("bgm,lantern_theme,0");
  harness.Step(2);  // the fade of 0 s ends in the first update
  // At the mix rate the body lasts a whole number of frames, so every
  // frame of its second round must repeat its first exactly; a loop over the
  // whole file would bring back the intro instead.
  const int64_t body = (kBody.end - kBody.start) * kit::kMixRate / kRate;
  const int64_t bodyStart = kBody.start * kit::kMixRate / kRate;
  const int64_t check = kit::kMixRate;  // the first second of each round
  // Enough frames to reach one second into the body's second round.
  const std::vector<float> out = headless::RenderAudio(static_cast<int>(bodyStart + body + check));
  float loudest = 0;
  // Indices count interleaved samples of both channels, hence the factors of 2. Each sample of the
  // first round's opening second is compared with the sample one body length, or 2 * body samples,
  // later.
  for (int64_t i = 2 * bodyStart; i < 2 * (bodyStart + check); ++i) {
    loudest = std::max(loudest, std::abs(out[i]));
    ASSERT_EQ(out[i + 2 * body], out[i]) << "sample " << i;
  }
  EXPECT_GT(loudest, 0.05f);  // the music was heard, not two silences compared
}

}  // namespace
