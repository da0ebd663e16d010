// Paths joined to the game's folder for the archive mapping: the plain
// relative paths take a shortcut, and must come out as the general join
// makes them.
#include <gtest/gtest.h>

#include <string>

#include "archive/full_path.h"

namespace {

struct JoinCase {
  const char* folder;
  const char* path;
  const char* full;
};

TEST(FullPathTest, JoinsResolveSeparatorsAndDotsAndKeepEmptyComponents) {
  const JoinCase cases[] = {
      {"/game", "trial/img/a.png", "/game/trial/img/a.png"},
      {"", "trial/a.txt", "/trial/a.txt"},
      {"/game", "trial\\script\\a.txt", "/game/trial/script/a.txt"},
      {"/game", "trial//a.txt", "/game/trial//a.txt"},
      {"/game", "trial/", "/game/trial/"},
      {"/game", "./trial/a.txt", "/game/trial/a.txt"},
      {"/game", "trial/../img/a.png", "/game/img/a.png"},
      {"/game", "../other/a.png", "/other/a.png"},
      {"/game", "/abs/a.png", "/abs/a.png"},
      {"/game/./sub", "a.png", "/game/sub/a.png"},
      {"/game/sub/..", "a.png", "/game/a.png"},
      {"/game", "trial/.hidden/a.png", "/game/trial/.hidden/a.png"},
      {"/game", "..", "/"},
  };
  for (const JoinCase& c : cases) {
    EXPECT_EQ(kit::MakeFullPath(c.folder, c.path), c.full) << c.folder << " + " << c.path;
  }
}

}  // namespace
