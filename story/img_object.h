// A story image: one picture on screen with a name, drawn by one sprite whose
// position, scale and angle follow the named floats "X", "Y", "ExRate" and
// "Angle", so that motions can animate any of them.
#pragma once

#include <cstddef>
#include <string_view>

#include "framework/actor.h"
#include "framework/sprite_component.h"

class Game;

// Longer names are cut, at a character boundary, to what a sprite holds.
constexpr size_t kImageNameLimit = 51;

class imgObject : public Actor {
 public:
  // A fade of more than 0 seconds fades the picture in.
  imgObject(Game* game, Vector2 position, int texture, std::string_view name, float exRate,
            float angle, float fadeSeconds, int drawOrder);

  void UpdateActor(float deltaTime) override;

  SpriteComponent* sprite() const { return sprite_; }

 private:
  void FollowValues();

  SpriteComponent* sprite_;
};

// The first story image (in draw order) of that name; null for an empty name.
// Window boxes, faders and other sprites are never taken for images.
imgObject* FindStoryImage(const Game& game, std::string_view name);

// The first story image drawn at that order.
imgObject* StoryImageAtOrder(const Game& game, int drawOrder);
