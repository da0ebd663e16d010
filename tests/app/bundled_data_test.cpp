// The bundled data tree holds everything its scripts name: effect scripts and
// their pictures and sounds, the opponents' move scripts, status files and
// sheets, the chapters, the base camp and the labels they jump to. The lines
// are split with the game's own splitters, so a check reads a line the way
// the game does.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/split_fields.h"

namespace {

namespace fs = std::filesystem;

// GAME_SOURCE_DIR comes from the build. Every relative path in these tests is resolved under its
// data folder.
const fs::path kData = fs::path(GAME_SOURCE_DIR) / "data";

// The unsigned char cast keeps tolower defined for bytes above 0x7F.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The game finds files without regard to the case of their names.
bool Exists(const std::string& relative) {
  // An exact match is tried first, then a case-insensitive scan of the parent folder. Only the
  // file name's case is relaxed: the folders must exist as spelled.
  const fs::path path = kData / relative;
  if (fs::is_regular_file(path)) return true;
  if (!fs::is_directory(path.parent_path())) return false;
  const std::string wanted = Lower(path.filename().string());
  for (const auto& entry : fs::directory_iterator(path.parent_path())) {
    if (Lower(entry.path().filename().string()) == wanted) return true;
  }
  return false;
}

// Lines as the script loaders keep them: carriage returns dropped, leading
// blanks and tabs skipped, empty lines left out.
std::vector<std::string> ReadLines(const std::string& relative) {
  // Binary mode keeps each '\r' so the loop drops it. A missing file yields no lines rather than
  // an error.
  std::ifstream in(kData / relative, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    std::string kept;
    for (char c : line) {
      if (c == '\r') continue;
      // Only leading blanks and tabs are skipped; trailing ones stay.
      if (kept.empty() && (c == ' ' || c == '\t')) continue;
      kept += c;
    }
    if (!kept.empty()) lines.push_back(kept);
  }
  return lines;
}

// The contiguous kFieldSize slots are passed as the two-dimensional array SplitFields takes. Only
// the count it reports is kept.
std::vector<std::string> Fields(const std::string& text, char separator, int maxFields) {
  std::vector<std::array<char, kFieldSize>> slots(maxFields);
  int count = SplitFields(text.c_str(), reinterpret_cast<char(*)[kFieldSize]>(slots.data()), separator,
                          maxFields);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.emplace_back(slots[i].data());
  return out;
}

struct Command {
  std::string word;
  std::string argument;
};

// The word is the text before the first ':' and the argument is the rest. A missing field becomes
// an empty string.
Command Split(const std::string& line) {
  std::vector<std::string> f = Fields(line, ':', 2);
  return {f.empty() ? "" : f[0], f.size() > 1 ? f[1] : ""};
}

// A set of every "@@label" argument in the file; jumps are checked against it.
std::set<std::string> Labels(const std::vector<std::string>& lines) {
  std::set<std::string> labels;
  for (const std::string& line : lines) {
    Command c = Split(line);
    if (c.word == "@@label") labels.insert(c.argument);
  }
  return labels;
}

// The labels of an "@@ifGoto" list: the texts in brackets.
std::vector<std::string> IfGotoLabels(const std::string& argument) {
  // "[a]x[b]" gives a and b. An unclosed '[' ends the scan.
  std::vector<std::string> labels;
  size_t at = 0;
  while ((at = argument.find('[', at)) != std::string::npos) {
    size_t end = argument.find(']', at);
    if (end == std::string::npos) break;
    labels.push_back(argument.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return labels;
}

// A sound command "se,name" names "trial/sound/se/name.ogg".
bool SoundExists(const std::string& command) {
  // A command with fewer than two fields, or a "stop", names no file and passes, as PrefetchSound
  // skips it. "se,Decision" checks trial/sound/se/Decision.ogg.
  std::vector<std::string> f = Fields(command, ',', 3);
  if (f.size() < 2 || f[1] == "stop") return true;
  return Exists("trial/sound/" + f[0] + "/" + f[1] + ".ogg");
}

std::pair<int, int> PngSize(const std::string& relative) {
  // A PNG begins with its 8-byte signature and the IHDR chunk's length and type, so width and
  // height are the big-endian words at bytes 16 and 20. A missing file reads as (0, 0).
  std::ifstream in(kData / relative, std::ios::binary);
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  auto be32 = [&](int at) {
    return static_cast<int>((uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
                            (uint32_t{head[at + 2]} << 8) | uint32_t{head[at + 3]});
  };
  return {be32(16), be32(20)};
}

// The effect kinds' image folders, by id.
const std::array<const char*, 27> kKindFolders = {
    "attack/",    "magic/",    "healing/",  "breakdown/", "deflect_1/", "deflect_2/", "deflect_3/",
    "attack/",    "magic/",    "guardStand/", "guard/",   "magicPowUp/", "resistOn/", "attack/",
    "magic/",     "castoff/",  "powerup/",  "Charge/",    "deflect_2/", "deflect_3/", "Critical/",
    "Critical/",  "magic/",    "break_A/",  "homing_A/",  "break_M/",   "homing_M/"};

// The names accepted as the second field of an effect script's "@@EffectRush".
const std::set<std::string> kKindNames = {
    "Attack", "Magic", "Healing", "BreakDown", "Deflect_Attack", "Deflect_Magic", "Deflect_ALL",
    "AttackHit", "MagicHit", "GuardStand", "Guard", "MagicPowUp", "ResistOn", "Attack2", "Magic2",
    "CastOff", "PowerUp", "Charge", "DodgeM", "DodgeAct", "Critical", "CriticalHit", "Magic3",
    "BreakAttack", "HomingAttack", "BreakMagic", "HomingMagic"};

// The rematch menu's opponents and the sheet each status file picks.
const std::vector<std::string> kOpponents = {"yuzu", "natsume", "shiho",  "tsubame", "elmira",
                                              "ash",  "hisui",   "mugi",   "odette",  "karina"};
// Maps a status file's "img" value to its character sheet; the shadow sheet is derived from it
// below.
const std::map<std::string, std::string> kSheetOf = {
    {"yuzu", "b0020"},  {"momiji", "b0010"}, {"natsume", "b0030"}, {"shiho", "b0040"},
    {"tsubame", "b0050"}, {"elmira", "b0060"}, {"ash", "b0070"},  {"hisui", "b0080"},
    {"mugi", "b0090"},  {"odette", "b0100"}, {"karina", "b0110"}};

std::vector<std::string> EffectScripts() {
  // The list's line order is the kind id.
  std::vector<std::string> paths;
  for (const std::string& line : ReadLines("trial/script_list.txt")) paths.push_back(line);
  return paths;
}

// Every story script of the bundled game: the top level of trial/script.
std::vector<std::string> StoryScripts() {
  // Only the folder's top level is read, so move and status scripts in its subfolders are left
  // out.
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(kData / "trial/script")) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt") {
      out.push_back("trial/script/" + entry.path().filename().string());
    }
  }
  return out;
}

TEST(BundledData, PreloadListsNameFilesThatExist) {
  // Each preload list must be non-empty and name only files that exist.
  for (const char* list : {"trial/img_list.txt", "trial/sound_list.txt"}) {
    std::vector<std::string> lines = ReadLines(list);
    EXPECT_FALSE(lines.empty()) << list;
    for (const std::string& path : lines) {
      EXPECT_TRUE(Exists(path)) << list << ": " << path;
    }
  }
}

// The sounds the battle and its screens play by name.
TEST(BundledData, SoundsTheBattleScreensPlayExist) {
  for (const char* sound : {"se,CursorMove", "se,Cancel", "se,cancel", "se,Decision", "se,finish", "se,step",
                            "se,guardStand", "se,Stopping", "se,dodge", "se,criticalHit"}) {
    EXPECT_TRUE(SoundExists(sound)) << sound;
  }
}

TEST(BundledData, EffectListLoadsEveryKindsScriptWithinTheTable) {
  std::vector<std::string> scripts = EffectScripts();
  // The list must give at least the 27 kinds and at most 45 scripts. Each script is at most 100
  // lines, ends with "@@end" and has lines under 200 bytes.
  ASSERT_GE(scripts.size(), 27u);
  ASSERT_LE(scripts.size(), 45u);
  for (const std::string& path : scripts) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Exists(path));
    std::vector<std::string> lines = ReadLines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 100u);
    EXPECT_EQ(lines.back(), "@@end");
    for (const std::string& line : lines) {
      EXPECT_LT(line.size(), 200u) << line;
    }
  }
}

// Each script runs with the folders that start it: its kind's folder, and the
// folders the story's "@@CallEffect" and "@@EffectRush" lines and the shop
// give it.
TEST(BundledData, EffectScriptsShowPicturesAndPlaySoundsThatExist) {
  std::vector<std::string> scripts = EffectScripts();
  // Each run is a kind id with a folder. Duplicates collapse, so each pair is checked once.
  std::set<std::pair<int, std::string>> runs;
  for (int id = 0; id < 27; ++id) runs.insert({id, kKindFolders[id]});
  runs.insert({16, "powerup/"});
  for (const std::string& story : StoryScripts()) {
    for (const std::string& line : ReadLines(story)) {
      Command c = Split(line);
      std::vector<std::string> f = Fields(c.argument, ',', 8);
      // "@@CallEffect" carries the folder and the id as its first two of four fields.
      // "@@EffectRush" carries them as its second and third of eight. A non-numeric id makes stoi
      // throw, which fails the test.
      if (c.word == "@@CallEffect" && f.size() == 4) runs.insert({std::stoi(f[1]), f[0]});
      if (c.word == "@@EffectRush" && f.size() == 8) runs.insert({std::stoi(f[2]), f[1]});
    }
  }
  for (const auto& [index, folder] : runs) {
    // An id past the list stops this test at the first such run.
    ASSERT_LT(index, static_cast<int>(scripts.size())) << folder;
    for (const std::string& line : ReadLines(scripts[index])) {
      Command c = Split(line);
      if (c.word == "@@img") {
        // An effect picture is trial/img/effect/<folder><name>.png.
        EXPECT_TRUE(Exists("trial/img/effect/" + folder + c.argument + ".png"))
            << scripts[index] << " in " << folder << ": " << c.argument;
      }
      if (c.word == "@@sound") {
        EXPECT_TRUE(SoundExists(c.argument)) << scripts[index] << ": " << line;
      }
      if (c.word == "@@EffectRush") {
        std::vector<std::string> f = Fields(c.argument, ',', 6);
        ASSERT_GE(f.size(), 2u) << line;
        EXPECT_TRUE(kKindNames.count(f[1])) << scripts[index] << ": " << line;
      }
    }
  }
}

// One effect kind and the lines its script must contain, in order, with others allowed between
// them.
struct ScriptDuty {
  int kind;
  const char* what;
  std::vector<std::string> lines;  // must appear in this order
};

// gtest prints a failing parameter through this, by its name.
void PrintTo(const ScriptDuty& duty, std::ostream* os) { *os << duty.what; }

class EffectScriptDuty : public testing::TestWithParam<ScriptDuty> {};

// The action machines wait for their effect script: it lands the hit and
// moves the machine on.
TEST_P(EffectScriptDuty, LinesComeInOrder) {
  // The search resumes where the last match was found. Wanted A then B with lines [A, x, B]
  // matches at 0, then at 2. B before A fails.
  const ScriptDuty& duty = GetParam();
  std::vector<std::string> lines = ReadLines(EffectScripts().at(duty.kind));
  size_t at = 0;
  for (const std::string& wanted : duty.lines) {
    while (at < lines.size() && lines[at] != wanted) ++at;
    EXPECT_LT(at, lines.size()) << "missing or out of order: " << wanted;
  }
}

// Each case is named by its "what" text.
INSTANTIATE_TEST_SUITE_P(
    BundledData, EffectScriptDuty,
    testing::Values(
        ScriptDuty{0, "EnemyAttackHitsPhysically", {"@@SetImg:Attack,0", "@@Damage:0", "@@ReSetAnime"}},
        ScriptDuty{1, "EnemyMagicHitsMagically", {"@@SetImg:Magic,0", "@@Damage:1", "@@ReSetAnime"}},
        ScriptDuty{2, "HealRestoresThePlayer", {"@@Heling:player"}},
        ScriptDuty{13, "AttackHitsThenClosesItsStep", {"@@SetImg:Attack,0", "@@Damage:0", "@@SetImg:Attack,3",
                                                       "@@SetInt:AttackStep,4"}},
        ScriptDuty{14, "MagicHitsThenEndsItsStep", {"@@SetImg:Magic,0", "@@Damage:1", "@@SetInt:MagicStep,4",
                                                    "@@ReSetAnime"}},
        ScriptDuty{19, "DodgeRunsItsTwoParts", {"@@SetImg:Dodge,0", "@@SetInt:DodgeStep,3",
                                                "@@SetImg:Dodge,3",
                                                "@@SetInt:DodgeStep,4"}},
        ScriptDuty{20, "CriticalHitsThenEndsTheAttack", {"@@SetImg:Crit,0", "@@Damage:0", "@@SetImg:Crit,3",
                                                         "@@SetInt:AttackStep,7"}},
        ScriptDuty{22, "SpecialSkillHitsThenEnds", {"@@SetImg:Ult,0", "@@SetImg:Ult,3", "@@Damage:1",
                                                    "@@SetInt:MagicStep,7", "@@ReSetAnime"}},
        ScriptDuty{23, "BreakAttack", {"@@BreakDmg:0"}}, ScriptDuty{24, "HomingAttack", {"@@HomingDmg:0"}},
        ScriptDuty{25, "BreakMagic", {"@@BreakDmg:1"}}, ScriptDuty{26, "HomingMagic", {"@@HomingDmg:1"}}),
    [](const testing::TestParamInfo<ScriptDuty>& info) { return std::string(info.param.what); });

TEST(BundledData, EveryOpponentHasAMoveScriptAStatusFileAndSheets) {
  for (const std::string& who : kOpponents) {
    SCOPED_TRACE(who);
    // Both files are named after the opponent. The move script must end with "@@ReadEnd", hold at
    // most 1000 lines under 160 bytes, and carry the labels named below.
    const std::string move = "trial/script/move/m_" + who + ".txt";
    const std::string status = "trial/script/status/s_" + who + ".txt";
    ASSERT_TRUE(Exists(move));
    ASSERT_TRUE(Exists(status));
    std::vector<std::string> lines = ReadLines(move);
    EXPECT_EQ(lines.back(), "@@ReadEnd");
    EXPECT_LE(lines.size(), 1000u);
    std::set<std::string> labels = Labels(lines);
    for (const char* forced : {"DownChance", "ReturnPoint", "Stopping"}) {
      EXPECT_TRUE(labels.count(forced)) << forced;
    }
    for (const std::string& line : lines) {
      EXPECT_LT(line.size(), 160u) << line;
      Command c = Split(line);
      // "@@goto", "@@goto2" and every bracketed "@@ifGoto" label must exist in the same move
      // script.
      if (c.word == "@@goto" || c.word == "@@goto2") {
        EXPECT_TRUE(labels.count(c.argument)) << line;
      }
      if (c.word == "@@ifGoto") {
        for (const std::string& label : IfGotoLabels(c.argument)) {
          EXPECT_TRUE(labels.count(label)) << line;
        }
      }
    }
    std::string sheet;
    for (const std::string& line : ReadLines(status)) {
      std::vector<std::string> f = Fields(line, ',', 2);
      // The last "img" line of the status file decides the sheet. An unknown value empties it and
      // fails the next check.
      if (f.size() == 2 && f[0] == "img") sheet = kSheetOf.count(f[1]) ? kSheetOf.at(f[1]) : "";
    }
    ASSERT_FALSE(sheet.empty()) << "no known \"img\" in " << status;
    // The shadow sheet is the first four characters plus "1", so b0020 pairs with b0021. Both must
    // be 256 by 320.
    const std::string shadow = sheet.substr(0, 4) + "1";
    EXPECT_EQ(PngSize("trial/img/chara/" + sheet + ".png"), std::make_pair(256, 320));
    EXPECT_EQ(PngSize("trial/img/chara/" + shadow + ".png"), std::make_pair(256, 320));
  }
}

TEST(BundledData, SheetsMarksAndPanelPicturesHaveTheirGrids) {
  // Exact sizes for the sheets and the rematch strip; the numbered pictures below need only exist.
  EXPECT_EQ(PngSize("trial/img/chara/b0010.png"), std::make_pair(256, 448));
  EXPECT_EQ(PngSize("trial/img/chara/b0011.png"), std::make_pair(256, 448));
  EXPECT_EQ(PngSize("trial/img/chara/b0020.png"), std::make_pair(256, 320));  // the enemy before "@@EnemySet"
  EXPECT_EQ(PngSize("trial/img/chara/rematch.png"), std::make_pair(640, 64));
  for (const char* id :
       {"0030", "0040", "0041", "0050", "0060", "0070", "0080", "0090", "0100", "0110", "0120"}) {
    EXPECT_TRUE(Exists(std::string("trial/img/chara/") + id + ".png")) << id;
  }
  for (const char* icon : {"0000", "0001", "0010"}) {
    EXPECT_TRUE(Exists(std::string("trial/img/item/") + icon + ".png")) << icon;
  }
  EXPECT_TRUE(Exists("trial/img/bg/ground.png"));
  // The panel bounces each mark up to its range's top frame.
  const std::map<std::string, int> highestFrame = {{"attack", 12},   {"guard", 21},    {"resist_1", 21},
                                                   {"resist_2", 21}, {"resist_3", 21}, {"charge", 12}};
  for (const auto& [mark, top] : highestFrame) {
    auto [w, h] = PngSize("trial/img/effect/" + mark + ".png");
    // Marks are grids of 640-pixel cells. 1280 by 1280 gives 4 frames, which must exceed the
    // highest frame used and be at most 32.
    EXPECT_EQ(w % 640, 0) << mark;
    EXPECT_EQ(h % 640, 0) << mark;
    const int frames = (w / 640) * (h / 640);
    EXPECT_GT(frames, top) << mark;
    EXPECT_LE(frames, 32) << mark;
  }
}

// What a line names: files to load and labels to reach, in this script or
// in the one it hands over to.
void CheckStoryLine(const std::string& script, const std::set<std::string>& labels, const Command& c) {
  // Each command is checked in the script it appears in. Only a changed-to script's labels are
  // read from the other file.
  const std::string where = script + ": " + c.word + ":" + c.argument;
  if (c.word == "@@goto") {
    EXPECT_TRUE(labels.count(c.argument)) << where;
  }
  if (c.word == "@@ifGoto") {
    for (const std::string& label : IfGotoLabels(c.argument)) {
      EXPECT_TRUE(labels.count(label)) << where;
    }
  }
  if (c.word == "@@select") {
    // Every item must be "text>label". Its label must exist unless it is "none", which ApplyChoice
    // reads as a return.
    for (const std::string& item : Fields(c.argument, ',', 10)) {
      std::vector<std::string> f = Fields(item, '>', 2);
      // An ASSERT in this helper returns only from the helper; the calling loop carries on.
      ASSERT_EQ(f.size(), 2u) << where;
      if (f[1] != "none") {
        EXPECT_TRUE(labels.count(f[1])) << where;
      }
    }
  }
  // A script change, or an "@@end" that names a file, must name an existing file. Any label given
  // must be in that file.
  if (c.word == "@@ChangeScript" || (c.word == "@@end" && !c.argument.empty())) {
    std::vector<std::string> f = Fields(c.argument, ',', 2);
    ASSERT_TRUE(Exists(f[0])) << where;
    if (f.size() == 2) {
      EXPECT_TRUE(Labels(ReadLines(f[0])).count(f[1])) << where;
    }
  }
  if (c.word == "@@sound") {
    EXPECT_TRUE(SoundExists(c.argument)) << where;
  }
  if (c.word == "@@img") {
    std::vector<std::string> parts = Fields(c.argument, '>', 3);
    // For "add" the file is the first field; for "change" it is the fourth.
    if (parts[0] == "add") {
      EXPECT_TRUE(Exists(Fields(parts[1], ',', 8).at(0))) << where;
    }
    if (parts[0] == "change") {
      EXPECT_TRUE(Exists(Fields(parts[1], ',', 5).at(3))) << where;
    }
  }
  // "@@EnemySet" names a move script and a status file by their bare names.
  if (c.word == "@@EnemySet") {
    std::vector<std::string> f = Fields(c.argument, ',', 2);
    ASSERT_EQ(f.size(), 2u) << where;
    EXPECT_TRUE(Exists("trial/script/move/" + f[0] + ".txt")) << where;
    EXPECT_TRUE(Exists("trial/script/status/" + f[1] + ".txt")) << where;
  }
}

TEST(BundledData, StoryScriptsNameOnlyFilesAndLabelsThatExist) {
  for (const std::string& script : StoryScripts()) {
    std::vector<std::string> lines = ReadLines(script);
    std::set<std::string> labels = Labels(lines);
    bool fights = false;
    // The last "@@SetStoryProgress" wins. A script that never sets progress skips the checks that
    // use it.
    int progress = -1;
    bool showsProgress = false;
    bool nextStory = false;
    for (const std::string& line : lines) {
      Command c = Split(line);
      CheckStoryLine(script, labels, c);
      if (c.word == "@@SetGameState" && c.argument == "play") fights = true;
      if (c.word == "@@SetStoryProgress") progress = std::stoi(c.argument);
      if (c.word == "@@ReadingStoryProgress") showsProgress = true;
      if (c.word == "@@NextStory") nextStory = true;
    }
    if (fights) {
      for (const char* label : {"win", "lose", "pose"}) {
        EXPECT_TRUE(labels.count(label)) << script << ": " << label;
      }
    }
    // With progress 4, the progress screen needs story_2.png. A fight needs story_5.txt next, and
    // "@@NextStory" needs story_4.txt.
    if (showsProgress && progress >= 0) {
      EXPECT_TRUE(Exists("trial/img/bg/story_" + std::to_string(progress - 2) + ".png")) << script;
    }
    // A chapter ends at the base camp, whose "next" adds one to the progress.
    if (fights && progress >= 0) {
      EXPECT_TRUE(Exists("trial/script/story_" + std::to_string(progress + 1) + ".txt")) << script;
    }
    if (nextStory && progress >= 0) {
      EXPECT_TRUE(Exists("trial/script/story_" + std::to_string(progress) + ".txt")) << script;
    }
  }
  // The base camp must carry the label a loaded game jumps to.
  EXPECT_TRUE(Labels(ReadLines("trial/script/basecamp.txt")).count("fromLoadGame"));
  EXPECT_TRUE(Exists("trial/script/rematch.txt"));
}

// A line counts as doing nothing when it starts with "@@AAAAAA"; rfind from position 0 is a prefix
// test.
bool IsNoOp(const std::string& line) { return line.rfind("@@AAAAAA", 0) == 0; }

// Screens and script changes skip lines: the line after "@@LoadGame", the
// line after the wait that holds the shop, the line after the label
// "fromLoadGame" and the first line of a file entered without a label. Those
// lines must do nothing.
TEST(BundledData, LinesThatScreensPassOverDoNothing) {
  for (const std::string& script : StoryScripts()) {
    std::vector<std::string> lines = ReadLines(script);
    // i + 2 stays inside the file, so the last two lines are never the command being checked.
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
      Command c = Split(lines[i]);
      const std::string where = script + " line " + std::to_string(i + 1);
      if (c.word == "@@LoadGame") {
        EXPECT_TRUE(IsNoOp(lines[i + 1])) << where;
      }
      if (c.word == "@@PowerUp") {
        EXPECT_EQ(Split(lines[i + 1]).word, "@@waite") << where;
        EXPECT_TRUE(IsNoOp(lines[i + 2])) << where;
      }
      if (c.word == "@@Rematch") {
        EXPECT_EQ(Split(lines[i + 1]).word, "@@waite") << where;
      }
      if (c.word == "@@label" && c.argument == "fromLoadGame") {
        EXPECT_TRUE(IsNoOp(lines[i + 1])) << where;
      }
    }
  }
  // These files are entered without a label, so their first line is the one passed over.
  for (const char* entered : {"trial/script/rematch.txt", "trial/script/story_3.txt",
                              "trial/script/story_4.txt", "trial/script/story_5.txt",
                              "trial/script/story_6.txt"}) {
    EXPECT_TRUE(IsNoOp(ReadLines(entered).at(0))) << entered;
  }
}

// The game does not wrap: each of a message's two lines must fit the window
// (about 42 full-width characters at the message font; ASCII counts half).
TEST(BundledData, MessagesFitTheWindow) {
  for (const std::string& script : StoryScripts()) {
    for (const std::string& line : ReadLines(script)) {
      Command c = Split(line);
      if (c.word != "@@msg") continue;
      size_t start = 0;
      while (start <= c.argument.size()) {
        size_t end = c.argument.find("/n", start);
        if (end == std::string::npos) end = c.argument.size();
        double width = 0;
        for (size_t i = start; i < end; ++i) {
          unsigned char b = static_cast<unsigned char>(c.argument[i]);
          if (b < 0x80) width += 0.5;
          else if ((b & 0xC0) != 0x80) width += 1.0;  // the lead byte of a wide character
        }
        EXPECT_LE(width, 42.0) << script << ": " << line;
        // Moves past the two-byte "/n". When the last part ends at the argument's end, start goes
        // beyond it and the loop ends. An empty message is one part of width 0.
        start = end + 2;
      }
    }
  }
}

}  // namespace
