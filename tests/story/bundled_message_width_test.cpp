// The game never wraps a message: every "@@msg" of the bundled scripts must
// fit its window, measured with the face and size the game draws it in.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/font_finder.h"

namespace {

namespace fs = std::filesystem;

// The message lines start 25 pixels inside the 1232-pixel box (its 3-pixel
// rim excluded); the same margin is kept on the right.
constexpr int kMessageFontSize = 28;
constexpr int kLineWidthLimit = 1232 - 6 - 2 * 25;

std::vector<std::string> ScriptLines() {
  std::vector<std::string> lines;
  for (const auto& entry : fs::directory_iterator(fs::path(GAME_SOURCE_DIR) / "data/trial/script")) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  return lines;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Each variable's name text at its longest, as "@@var:name>" gives them.
std::map<std::string, std::string> LongestNames(const std::vector<std::string>& lines) {
  const std::string command = "@@var:name>";
  std::map<std::string, std::string> names;
  for (const std::string& line : lines) {
    if (line.rfind(command, 0) != 0) continue;
    const std::string argument = line.substr(command.size());
    const size_t comma = argument.find(',');
    const std::string variable = argument.substr(0, comma);
    const std::string text = comma == std::string::npos ? "" : argument.substr(comma + 1);
    if (text.size() > names[variable].size()) names[variable] = text;
  }
  return names;
}

// The two window lines of a message: "/n" starts the second, and any later
// "/n" is not shown. Variables are put in at their widest.
std::vector<std::string> WindowLines(std::string text,
                                     const std::map<std::string, std::string>& names) {
  for (const auto& [variable, name] : names) ReplaceAll(text, "[" + variable + ",n]", name);
  const size_t open = text.find('[');
  if (open != std::string::npos) {
    const size_t comma = text.find(",v]", open);
    if (comma != std::string::npos) text.replace(open, comma + 3 - open, "999");
  }
  const size_t split = text.find("/n");
  if (split == std::string::npos) return {text};
  std::string second = text.substr(split + 2);
  ReplaceAll(second, "/n", "");
  return {text.substr(0, split), second};
}

TEST(BundledMessages, EveryLineFitsTheMessageWindow) {
  const auto& face = sdl::DefaultFontFace();
  ASSERT_TRUE(face.has_value()) << "the game's Japanese face is not installed";
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFontIndex(face->path.c_str(), kMessageFontSize, face->index);
  ASSERT_NE(font, nullptr);

  const std::vector<std::string> lines = ScriptLines();
  const std::map<std::string, std::string> names = LongestNames(lines);
  int messages = 0;
  for (const std::string& line : lines) {
    if (line.rfind("@@msg:", 0) != 0) continue;
    ++messages;
    for (const std::string& shown : WindowLines(line.substr(6), names)) {
      EXPECT_EQ(shown.find('['), std::string::npos) << "a variable left unmeasured: " << line;
      int width = 0, height = 0;
      ASSERT_EQ(TTF_SizeUTF8(font, shown.c_str(), &width, &height), 0);
      EXPECT_LE(width, kLineWidthLimit) << shown;
    }
  }
  EXPECT_GT(messages, 10);
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace
