// A story scene for the image tests: a game on the headless kit with a few
// pictures on disk, driven frame by frame as the main loop drives it. The
// headless clock gives every frame exactly 1/64 s.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "story/image_command.h"
#include "story/img_object.h"
#include "tests/support/temp_tree.h"

namespace image_testing {

using headless::DrawKind;
using headless::DrawRecord;

class ImageScene : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    StartKit();
    tree.WritePng("chara.png", 200, 400);
    tree.WritePng("other.png", 50, 60);
    game.lastCount = GetMicroseconds();
    // A first frame, so that the frame time is in force as when a script
    // line runs.
    Frame();
  }

  // One frame: the clock moves on, the actors update, the sprites draw.
  // Returns what the frame drew.
  const std::vector<DrawRecord>& Frame() {
    PresentFrame();
    game.Update();
    game.Draw();
    return headless::Frames().back().draws;
  }

  void Img(const std::string& argument) { ExecImageCommand(game, argument.c_str()); }

  // Adds a character at (640, 400) with scale 1.
  void AddCharacter(const std::string& name, float fadeSeconds = 0.0f) {
    Img("add>chara.png," + name + ",640,400," + std::to_string(fadeSeconds) + ",0,1,0");
  }

  imgObject* Image(const std::string& name) const { return FindStoryImage(game, name); }

  // The debug text so far.
  static std::string DebugText() {
    PresentFrame();
    return headless::Frames()[headless::Frames().size() - 2].debugText;
  }

  // A frame in words: "blend 1,127" for a blend change, the file name for a
  // picture.
  std::vector<std::string> Describe(const std::vector<DrawRecord>& draws) const {
    std::vector<std::string> words;
    for (const DrawRecord& draw : draws) {
      if (draw.kind == DrawKind::State) {
        words.push_back("blend " + std::to_string(draw.state.blendMode) + "," +
                        std::to_string(draw.state.blendParam));
      } else if (draw.kind == DrawKind::Image) {
        words.push_back(FileOf(draw.handle));
      }
    }
    return words;
  }

  // The picture draws of a frame.
  static std::vector<DrawRecord> Pictures(const std::vector<DrawRecord>& draws) {
    std::vector<DrawRecord> pictures;
    for (const DrawRecord& draw : draws) {
      if (draw.kind == DrawKind::Image) pictures.push_back(draw);
    }
    return pictures;
  }

  std::string FileOf(int handle) const {
    for (const auto& [path, cached] : game.imageCache) {
      if (cached == handle) return path;
    }
    return "?";
  }

  testing_support::TempTree tree;
  Game game;
};

}  // namespace image_testing
