/*
 * imgObject owns one sprite and copies its own named floats "X", "Y", "ExRate" and "Angle" into
 * the actor's position and the sprite's scale and angle on every update, so motions that write
 * those cells move the picture. FindStoryImage and StoryImageAtOrder walk the game's sprite list
 * and return the first image whose own sprite passes the test.
 */
#include "story/img_object.h"

#include "app/game.h"
#include "framework/fixed_text.h"
#include "story/draw_fader.h"

imgObject::imgObject(Game* game, Vector2 position, int texture, std::string_view name, float exRate,
                     float angle, float fadeSeconds, int drawOrder)
    : Actor(game), sprite_(new SpriteComponent(this, drawOrder)) {
  // The fader is made before the name and texture are set; for a fade in its front starts at alpha
  // 0, so the picture does not flash fully drawn first.
  if (fadeSeconds > 0.0f) new DrawFader(game, sprite_, fadeSeconds, FadeType::kIn);
  sprite_->SetName(name);
  SetFloat("X", position.x);
  SetFloat("Y", position.y);
  sprite_->SetTexture(texture);
  AddFloat("ExRate", exRate);
  AddFloat("Angle", angle);
  // Placed now: an image made during an actor update gets its first update
  // only in the next frame, and must not be drawn at the origin before it.
  FollowValues();
}

void imgObject::UpdateActor(float) { FollowValues(); }

void imgObject::FollowValues() {
  sprite_->scale = GetFloat("ExRate");
  sprite_->angle = GetFloat("Angle");
  SetPosition({GetFloat("X"), GetFloat("Y")});
}

namespace {

template <typename Match>
imgObject* FirstStoryImage(const Game& game, Match match) {
  for (SpriteComponent* sprite : game.sprites()) {
    auto* image = dynamic_cast<imgObject*>(sprite->owner());
    // Only the image's own sprite counts, so any other sprite owned by an image never matches.
    if (image && image->sprite() == sprite && match(*sprite)) return image;
  }
  return nullptr;
}

}  // namespace

imgObject* FindStoryImage(const Game& game, std::string_view name) {
  // The name is cut to at most kImageNameLimit bytes at a UTF-8 character boundary before
  // comparing, so an overlong name still finds the image made with it; an empty key finds nothing.
  const std::string_view key = name.substr(0, Utf8PrefixLength(name, kImageNameLimit));
  if (key.empty()) return nullptr;
  return FirstStoryImage(game,
                         [key](const SpriteComponent& sprite) { return key == sprite.name(); });
}

imgObject* StoryImageAtOrder(const Game& game, int drawOrder) {
  return FirstStoryImage(
      game, [drawOrder](const SpriteComponent& sprite) { return sprite.drawOrder() == drawOrder; });
}
