// The archive-aware file access as the game meets it: which archive a path
// maps onto, what falls back to loose files, the kit's three archive
// settings, the path cache, and the open-file table's handles and limit.
#include "archive/archive_file_access.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <string>
#include <vector>
#include <ostream>

#include "archive/open_file_limit.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/temp_tree.h"

namespace {

using archive_testing::FixtureFile;
using archive_testing::PackToString;

// This key text is set as the game's archive key in SetUp, and WriteArchive packs with it unless
// told otherwise.
constexpr char kKey[] = "accessTestKey0123456789abcdefXYZ";

std::string Read(const std::string& path) {
  const std::optional<std::vector<uint8_t>> bytes = kit::ReadWholeFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

class ArchiveAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    // The settings are made before archives are switched on, so the access built on switching on
    // sees them.
    SetArchiveExtension("dxa");
    SetArchiveKey(kKey);
    SetUseArchive(1);
  }
  // Switching off at the end lets the next test's SetUp build a fresh access with empty tables.
  void TearDown() override { SetUseArchive(0); }

  void WriteArchive(const std::string& path, const std::vector<FixtureFile>& files,
                    const char* key = kKey) {
    PackOptions options;
    // A null key leaves the options' key text unset, so that archive is packed without the test
    // key.
    if (key != nullptr) options.keyText = key;
    tree.Write(path, PackToString(files, options));
  }

  kit::ArchiveTables& Tables() {
    // The tests below reach the tables of the installed archive access, through which probe counts
    // and use counts are read.
    auto* access = dynamic_cast<kit::ArchiveFileAccess*>(&kit::CurrentFileAccess());
    EXPECT_NE(access, nullptr);
    return access->tables();
  }

  testing_support::TempTree tree;
};

TEST_F(ArchiveAccessTest, TheOutermostArchiveWinsAndLooseFilesFillTheGaps) {
  WriteArchive("trial.dxa", {{"script/basecamp.txt", "from trial.dxa", EntryCoding::Lz},
                             {"script.dxa", "an archive inside an archive"}});
  WriteArchive("trial/script.dxa", {{"basecamp.txt", "from script.dxa"},
                                    {"inner.txt", "only in script.dxa"}});
  tree.Write("trial/script/basecamp.txt", "loose");
  tree.Write("trial/script/only_loose.txt", "loose only");
  // trial.dxa serves the file even though trial/script.dxa and a loose copy also exist. Lookups
  // ignore case and accept backslashes.
  EXPECT_EQ(Read("trial/script/basecamp.txt"), "from trial.dxa");
  EXPECT_EQ(Read("TRIAL/Script/BaseCamp.TXT"), "from trial.dxa");
  EXPECT_EQ(Read("trial\\script\\basecamp.txt"), "from trial.dxa");
  EXPECT_EQ(Read("trial/script/only_loose.txt"), "loose only");
  // Below trial.dxa nothing else is opened: not the archive beside the
  // folder, nor the one inside the archive.
  EXPECT_EQ(Read("trial/script/inner.txt"), "<none>");
  EXPECT_EQ(Read("trial/script/missing.txt"), "<none>");
}

// With no trial.dxa, the archive named after the next folder down, script.dxa, serves its entries.
// A path outside that folder still reads loose.
TEST_F(ArchiveAccessTest, AnInnerArchiveServesWhenNoOuterOneExists) {
  WriteArchive("trial/script.dxa", {{"basecamp.txt", "from script.dxa"}});
  tree.Write("trial/img_list.txt", "loose list");
  EXPECT_EQ(Read("trial/script/basecamp.txt"), "from script.dxa");
  EXPECT_EQ(Read("trial/img_list.txt"), "loose list");
}

TEST_F(ArchiveAccessTest, ASecondPathUnderTheSameFolderProbesNothing) {
  WriteArchive("trial.dxa", {{"a.txt", "a"}, {"img/b.txt", "b"}});
  tree.Write("other/c.txt", "c");
  kit::ArchiveTables& tables = Tables();
  EXPECT_EQ(Read("trial/a.txt"), "a");
  // A probe is one walk looking for an archive for a folder. Its result is kept per folder, so
  // later paths in the same folder, even in a different case, walk nothing.
  EXPECT_EQ(tables.probes(), 1u);
  EXPECT_EQ(Read("trial/img/b.txt"), "b");
  EXPECT_EQ(Read("Trial/A.txt"), "a");
  EXPECT_EQ(tables.probes(), 1u);
  // Another folder walks again: other.dxa, which does not exist.
  EXPECT_EQ(Read("other/c.txt"), "c");
  EXPECT_EQ(tables.probes(), 2u);
  // A file directly in the game's folder has no folder to probe.
  tree.Write("top.txt", "top");
  EXPECT_EQ(Read("top.txt"), "top");
  EXPECT_EQ(tables.probes(), 2u);
}

TEST_F(ArchiveAccessTest, AFolderWithoutAnArchiveIsProbedOnceUntilTheSettingsChange) {
  tree.Write("other/a.txt", "a");
  tree.Write("other/b.txt", "b");
  kit::ArchiveTables& tables = Tables();
  EXPECT_EQ(Read("other/a.txt"), "a");
  EXPECT_EQ(Read("other/b.txt"), "b");
  EXPECT_EQ(Read("other/a.txt"), "a");
  // A folder found to have no archive is remembered after one probe. Changing the key or the
  // extension forgets that result, so the next read probes again.
  EXPECT_EQ(tables.probes(), 1u);
  // Another key may open what did not open before.
  SetArchiveKey("anotherKey");
  EXPECT_EQ(Read("other/a.txt"), "a");
  EXPECT_EQ(tables.probes(), 2u);
  SetArchiveExtension("pak");
  EXPECT_EQ(Read("other/a.txt"), "a");
  EXPECT_EQ(tables.probes(), 3u);
}

TEST_F(ArchiveAccessTest, AnOpenArchiveKeepsItsFileForItsEntries) {
  WriteArchive("trial.dxa", {{"stored.txt", "stored bytes"},
                             {"lz.txt", std::string(300, 'z'), EntryCoding::Lz}});
  EXPECT_EQ(Read("trial/stored.txt"), "stored bytes");
  // The archive stays open, so its entries read on after its name is gone.
  std::remove((tree.root() + "/trial.dxa").c_str());
  // The open archive still reads its stored entry and its LZ entry after its name is removed.
  EXPECT_EQ(Read("trial/stored.txt"), "stored bytes");
  EXPECT_EQ(Read("trial/lz.txt"), std::string(300, 'z'));
}

TEST_F(ArchiveAccessTest, ArchivesStayOpenWhileIdleAndCountTheirFiles) {
  WriteArchive("trial.dxa", {{"a.txt", "a"}, {"b.txt", "b"}});
  kit::ArchiveTables& tables = Tables();
  std::string inner;
  const int index = tables.ResolveArchivePath("trial/a.txt", &inner);
  ASSERT_GE(index, 0);
  // The inner path comes back upper-cased.
  EXPECT_EQ(inner, "A.TXT");
  // Resolving a path takes one use of the archive, and each stream opened on it adds another.
  EXPECT_EQ(tables.UseCount(index), 1);
  {
    const auto a = kit::CurrentFileAccess().Open("trial/a.txt");
    const auto b = kit::CurrentFileAccess().Open("trial/b.txt");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(tables.UseCount(index), 3);
    // A file the archive lacks gives its use back.
    EXPECT_EQ(kit::CurrentFileAccess().Open("trial/c.txt"), nullptr);
    EXPECT_EQ(tables.UseCount(index), 3);
  }
  // Destroying the two streams at the end of the block gave their uses back, leaving only the
  // resolve's own use, which this release drops to 0. Releasing again, or passing an index outside
  // 0 to kMaxArchives - 1, returns -1.
  EXPECT_EQ(tables.ArchiveRelease(index), 0);
  EXPECT_EQ(tables.UseCount(index), 0);
  EXPECT_EQ(tables.ArchiveRelease(index), -1);
  EXPECT_EQ(tables.ArchiveRelease(-1), -1);
  EXPECT_EQ(tables.ArchiveRelease(kit::ArchiveTables::kMaxArchives), -1);
}

TEST_F(ArchiveAccessTest, AnArchiveBesideAnAncestorOfTheGameFolderIsNeverUsed) {
  WriteArchive("game.dxa", {{"trial/a.txt", "captured"}});
  tree.MakeDir("game");
  // The test runs from a game folder whose parent holds game.dxa. Neither the plain path nor one
  // climbing out through ".." reaches that archive.
  ASSERT_EQ(chdir((tree.root() + "/game").c_str()), 0);
  EXPECT_EQ(Read("trial/a.txt"), "<none>");
  EXPECT_EQ(Read("../game/trial/a.txt"), "<none>");
}

TEST_F(ArchiveAccessTest, OverLongPathsAreRefusedNotCut) {
  WriteArchive("trial.dxa", {{"a.txt", "a"}});
  std::string path = "trial/";
  while (path.size() < 1600) path += "folder/";
  // A path of over 1600 bytes gets -1 and no read. It is not cut down to a shorter path that might
  // resolve.
  EXPECT_EQ(Tables().ResolveArchivePath(path + "a.txt", nullptr), -1);
  EXPECT_EQ(Read(path + "a.txt"), "<none>");
}

// ExtensionCase: name labels the case, setting is the stored extension, and archiveName is the
// file written for it.
struct ExtensionCase {
  const char* name;
  const char* setting;
  const char* archiveName;
};

// gtest prints the case by its name in failure messages.
void PrintTo(const ExtensionCase& c, std::ostream* out) { *out << c.name; }

class ArchiveExtensionTest : public ArchiveAccessTest,
                             public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(ArchiveExtensionTest, TheStoredExtensionOrTheBuiltInOne) {
  SetArchiveExtension(GetParam().setting);
  WriteArchive(GetParam().archiveName, {{"a.txt", "packed"}});
  tree.Write("trial/a.txt", "loose");
  // The packed copy beating the loose one shows that archiveName was found under that setting.
  EXPECT_EQ(Read("trial/a.txt"), "packed");
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, ArchiveExtensionTest,
    ::testing::Values(ExtensionCase{"Stored", "dxa", "trial.dxa"},
                      ExtensionCase{"Other", "pak", "trial.pak"},
                      ExtensionCase{"EmptyIsBuiltIn", "", "trial.DXA"},
                      ExtensionCase{"BuiltInIgnoringCase", "", "trial.dxa"},
                      ExtensionCase{"TooLongIsBuiltIn",
                                    "0123456789012345678901234567890123456789"
                                    "012345678901234567890123",
                                    "trial.DXA"}),
    [](const ::testing::TestParamInfo<ExtensionCase>& info) { return info.param.name; });

TEST_F(ArchiveAccessTest, TheKeySettingSelectsTheArchivesKey) {
  WriteArchive("trial.dxa", {{"a.txt", "game key"}});
  WriteArchive("other.dxa", {{"a.txt", "default key"}}, kit::kDefaultArchiveKeyText.data());
  WriteArchive("plain.dxa", {{"a.txt", "not keyed"}}, nullptr);
  EXPECT_EQ(Read("trial/a.txt"), "game key");
  // An archive packed with the kit's default key does not open under the game key. An archive with
  // no key opens under any key.
  EXPECT_EQ(Read("other/a.txt"), "<none>");
  EXPECT_EQ(Read("plain/a.txt"), "not keyed");
  // A fresh access (archives switched off and on) with the key unset.
  SetUseArchive(0);
  // A key set to null makes the fresh access use the kit's default key, so the game-key archive
  // fails and the default-key one opens.
  SetArchiveKey(nullptr);
  SetUseArchive(1);
  EXPECT_EQ(Read("trial/a.txt"), "<none>");
  EXPECT_EQ(Read("other/a.txt"), "default key");
  EXPECT_EQ(Read("plain/a.txt"), "not keyed");
  // A key text is used cut to 63 bytes.
  WriteArchive("long.dxa", {{"a.txt", "long key"}}, std::string(63, 'L').c_str());
  SetUseArchive(0);
  // A 100-byte key is cut to 63 bytes, so it opens the archive packed with 63 'L's.
  SetArchiveKey(std::string(100, 'L').c_str());
  SetUseArchive(1);
  EXPECT_EQ(Read("long/a.txt"), "long key");
}

// A file access standing in for the kit's own.
class NothingAccess : public kit::FileAccess {
 public:
  std::unique_ptr<kit::FileStream> Open(const std::string&) override { return nullptr; }
};

TEST_F(ArchiveAccessTest, SwitchingArchivesOffMakesReadsPlainButLeavesOtherAccessesAlone) {
  WriteArchive("trial.dxa", {{"a.txt", "packed"}});
  tree.Write("trial/a.txt", "loose");
  EXPECT_EQ(Read("trial/a.txt"), "packed");
  SetUseArchive(0);
  EXPECT_EQ(Read("trial/a.txt"), "loose");
  SetUseArchive(1);
  EXPECT_EQ(Read("trial/a.txt"), "packed");
  // Once another access is installed, switching archives off or on does not replace it, and reads
  // keep going through it.
  kit::InstallFileAccess(std::make_unique<NothingAccess>());
  SetUseArchive(0);
  EXPECT_EQ(Read("trial/a.txt"), "<none>");
  SetUseArchive(1);
  EXPECT_EQ(Read("trial/a.txt"), "<none>");
  kit::InstallFileAccess(nullptr);
}

TEST_F(ArchiveAccessTest, HandlesMustNameALiveRecord) {
  WriteArchive("trial.dxa", {{"ten.txt", "0123456789"}});
  kit::ArchiveTables& tables = Tables();
  const uint32_t handle = tables.ArchivedFileOpen("trial/ten.txt");
  // Handles from ArchivedFileOpen carry the top four bits set.
  ASSERT_EQ(handle & 0xF0000000u, 0xF0000000u);
  char buffer[16] = {};
  EXPECT_EQ(tables.ArchivedFileRead(buffer, 0, 5, handle), 0) << "item size 0 reads nothing";
  EXPECT_EQ(tables.ArchivedFileTell(handle), 0);
  // All ten bytes are copied, but only three whole 3-byte items are counted, in the manner of
  // fread.
  EXPECT_EQ(tables.ArchivedFileRead(buffer, 3, 5, handle), 3) << "whole items only";
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  // Origin 2 counts from the end, so the read from here finds 4 bytes. A count of SIZE_MAX with
  // item size 1 returns just those 4.
  EXPECT_EQ(tables.ArchivedFileSeek(handle, -4, 2), 0);
  EXPECT_EQ(tables.ArchivedFileRead(buffer, 1, SIZE_MAX, handle), 4);
  // Each of these is refused by every call: zero, the handle without its flag bits, a neighbouring
  // record, and all ones.
  for (const uint32_t bad : {0u, handle & 0x0FFFFFFFu, handle + 1, 0xFFFFFFFFu}) {
    EXPECT_EQ(tables.ArchivedFileRead(buffer, 1, 1, bad), -1);
    EXPECT_EQ(tables.ArchivedFileTell(bad), -1);
    EXPECT_EQ(tables.ArchivedFileSeek(bad, 0, 0), -1);
    EXPECT_EQ(tables.ArchivedFileClose(bad), -1);
  }
  EXPECT_EQ(tables.ArchivedFileClose(handle), 0);
  // A closed handle no longer names a live record, so closing or telling on it again fails.
  EXPECT_EQ(tables.ArchivedFileClose(handle), -1);
  EXPECT_EQ(tables.ArchivedFileTell(handle), -1);
}

TEST_F(ArchiveAccessTest, TheKitsFileCallsReadThroughArchives) {
  WriteArchive("trial.dxa", {{"list.txt", "first\r\nsecond\n", EntryCoding::LzHuffman}});
  const int file = OpenReadFile("trial/list.txt", 0);
  ASSERT_NE(file, 0);
  char line[32];
  // ReadTextLine returns the line's length without its ending: 5 for "first" after CR LF, and 6
  // for "second" after LF. The file then reports its end.
  EXPECT_EQ(ReadTextLine(line, sizeof line, file), 5);
  EXPECT_STREQ(line, "first");
  EXPECT_EQ(ReadTextLine(line, sizeof line, file), 6);
  EXPECT_EQ(IsFileAtEnd(file), 1);
  EXPECT_EQ(ReleaseHandle(file), 0);
}

TEST_F(ArchiveAccessTest, SeeksOutsideTheFileAreRefusedLikePlainOnes) {
  WriteArchive("trial.dxa", {{"ten.txt", "0123456789"}});
  const auto stream = kit::CurrentFileAccess().Open("trial/ten.txt");
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->Seek(4, 0));
  // Origin 0 is the start, 1 the current position and 2 the end. 4 + 7 = 11 passes the 10-byte
  // end, so the seek is refused. Negative targets, an INT64_MAX step and origin 3 are refused too,
  // and each refused seek leaves the position at 4.
  EXPECT_FALSE(stream->Seek(7, 1));
  EXPECT_FALSE(stream->Seek(-1, 0));
  EXPECT_FALSE(stream->Seek(INT64_MAX, 1));
  EXPECT_FALSE(stream->Seek(0, 3));
  EXPECT_EQ(stream->Tell(), 4);
  EXPECT_TRUE(stream->Seek(0, 2));
  EXPECT_EQ(stream->Tell(), 10);
}

TEST_F(ArchiveAccessTest, The32769thOpenFileIsRefusedAndLogged) {
  WriteArchive("trial.dxa", {{"a.txt", "aaaaaaaaaaaa", EntryCoding::Lz}});
  kit::ArchiveTables& tables = Tables();
  std::vector<uint32_t> handles;
  // The loop fills every record in the table; a zero handle would mean an open failed early.
  for (int i = 0; i < kit::ArchiveTables::kMaxOpenFiles; ++i) {
    handles.push_back(tables.ArchivedFileOpen("trial/a.txt"));
    ASSERT_NE(handles.back(), 0u) << i;
  }
  ::testing::internal::CaptureStderr();
  // One open past kMaxOpenFiles returns 0 and writes that message to stderr.
  EXPECT_EQ(tables.ArchivedFileOpen("trial/a.txt"), 0u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "同時に開けるファイルの数が限界を超えました\n");
  // A closed record is the next one handed out.
  EXPECT_EQ(tables.ArchivedFileClose(handles[100]), 0);
  // Closing record 100 frees it, and the next open hands back that very handle.
  EXPECT_EQ(tables.ArchivedFileOpen("trial/a.txt"), handles[100]);
  for (const uint32_t handle : handles) EXPECT_EQ(tables.ArchivedFileClose(handle), 0);
}

TEST(OpenFileLimitTest, RaisesTheSoftLimitAsFarAsTheHardOneAllows) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  // The return is the new soft limit, compared with getrlimit only when that limit is finite. The
  // soft limit must reach at least the smaller of the hard limit and kMaxOpenFiles, and the hard
  // limit stays unchanged.
  const int64_t soft = kit::RaiseOpenFileLimit();
  rlimit after{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &after), 0);
  if (after.rlim_cur != RLIM_INFINITY) {
    EXPECT_EQ(static_cast<rlim_t>(soft), after.rlim_cur);
  }
  EXPECT_GE(after.rlim_cur, std::min<rlim_t>(before.rlim_max, kit::ArchiveTables::kMaxOpenFiles));
  EXPECT_EQ(after.rlim_max, before.rlim_max);
}

}  // namespace
