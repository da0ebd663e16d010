/*
 * ExecImageCommand splits its argument on '>' into a command and up to two parts, then hands them
 * to add, change, reverse, action or clear. The helpers split their part again on commas, find
 * images by name with FindStoryImage, and create imgObject, DrawFader or motion actors that the
 * game then runs. An unknown command does nothing and still returns true; only an "add" without a
 * name returns false.
 */
#include "story/image_command.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/game.h"
#include "files/split_fields.h"
#include "framework/draw_orders.h"
#include "framework/number_text.h"
#include "platform/kit.h"
#include "story/draw_fader.h"
#include "story/image_actions.h"
#include "story/img_object.h"
#include "story/screen_fit.h"

namespace {

// The first character order that no sprite uses; 0 when all are taken.
int FreeCharacterOrder(const Game& game) {
  const std::vector<SpriteComponent*>& sprites = game.sprites();
  // The character orders are tried in table order, and each one is checked against every sprite,
  // so the first order that no sprite uses is taken.
  for (int order : draw_order::kStoryCharacters) {
    auto usesOrder = [order](const SpriteComponent* sprite) {
      return sprite->drawOrder() == order;
    };
    if (std::none_of(sprites.begin(), sprites.end(), usesOrder)) return order;
  }
  return 0;
}

bool AddImage(Game& game, const char* argument) {
  char fields[8][kFieldSize];
  SplitFields(argument, fields, ',', 8);
  const char* name = fields[1];
  // An add without a name returns before any file is loaded.
  if (name[0] == '\0') return false;
  const Vector2 position{ReadFloatPrefix(fields[2]), ReadFloatPrefix(fields[3])};
  const float fade = ReadFloatPrefix(fields[4]);
  const float exRate = ReadFloatPrefix(fields[6]);
  const float angle = ReadFloatPrefix(fields[7]);
  // The file is loaded before the name is checked, so a second add of an existing name still loads
  // its file but makes no second image.
  const int texture = game.LoadImage(fields[kImageAddFileField]);
  if (FindStoryImage(game, name)) return true;

  if (FillsScreen(name)) {
    // The background and the still ignore the position, exRate and angle fields: they are centred
    // at the fitted scale with angle 0, "bg" at the background order and "still" at the still
    // order.
    const int order = std::strcmp(name, "bg") == 0 ? draw_order::kStoryBackground : draw_order::kStoryStill;
    new imgObject(&game, kScreenCentre, texture, name, FittedScale(texture), 0.0f, fade, order);
    return true;
  }
  const int order = FreeCharacterOrder(game);
  // When every character order is taken, a message is printed and nothing is made, yet the line
  // counts as carried out.
  if (order == 0) {
    PrintDebugText("ADV_CHARACTER_DISPに空きがありません\n");
    return true;
  }
  new imgObject(&game, position, texture, name, exRate, angle, fade, order);
  return true;
}

void ChangeImage(Game& game, const char* argument) {
  char fields[5][kFieldSize];
  SplitFields(argument, fields, ',', 5);
  const char* name = fields[0];
  const float seconds = ReadFloatPrefix(fields[1]);
  const int texture = game.LoadImage(fields[kImageChangeFileField]);
  // Full-screen pictures are fitted to the new texture's size; every other image returns to scale
  // 1.
  const float scale = FillsScreen(name) ? FittedScale(texture) : 1.0f;
  imgObject* image = FindStoryImage(game, name);
  if (!image) return;
  if (seconds > 0.0f) {
    // The fade type comes from the third field; StartFade shows the picture at once for a number
    // that is not a type.
    StartFade(&game, image->sprite(), seconds, ReadIntPrefix(fields[2]), texture, scale);
  } else {
    ShowPicture(image->sprite(), texture, scale);
  }
}

void ClearImage(Game& game, const char* argument) {
  char fields[3][kFieldSize];
  SplitFields(argument, fields, ',', 3);
  const float seconds = ReadFloatPrefix(fields[1]);
  if (std::strcmp(fields[0], "all_chara") == 0) {
    for (int order : draw_order::kStoryCharacters) {
      if (imgObject* image = StoryImageAtOrder(game, order)) {
        // Only the first image at each character order is cleared; a fade of 0 seconds still goes
        // through a fader, which removes the image at its first update.
        new DrawFader(&game, image->sprite(), seconds, FadeType::kOutAndRemove);
      }
    }
  } else if (imgObject* image = FindStoryImage(game, fields[0])) {
    new DrawFader(&game, image->sprite(), seconds, FadeType::kOutAndRemove);
  }
}

}  // namespace

bool ExecImageCommand(Game& game, const char* argument) {
  char parts[3][kFieldSize];
  // "reverse" and "action" take the name in the second part and the flag or motion in the third;
  // the motion keeps its commas for CreateImageAction.
  SplitFields(argument, parts, '>', 3);
  const char* command = parts[0];
  if (std::strcmp(command, "add") == 0) {
    return AddImage(game, parts[1]);
  } else if (std::strcmp(command, "change") == 0) {
    ChangeImage(game, parts[1]);
  } else if (std::strcmp(command, "reverse") == 0) {
    if (imgObject* image = FindStoryImage(game, parts[1])) {
      // Any nonzero flag mirrors the picture; 0 undoes it.
      image->sprite()->reverseX = ReadIntPrefix(parts[2]) != 0 ? 1 : 0;
    }
  } else if (std::strcmp(command, "action") == 0) {
    if (imgObject* image = FindStoryImage(game, parts[1])) {
      CreateImageAction(game, parts[2], image->sprite());
    }
  } else if (std::strcmp(command, "clear") == 0) {
    ClearImage(game, parts[1]);
  }
  return true;
}
