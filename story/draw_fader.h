// Fades one sprite of the draw list in or out, swaps its picture half-way
// through a fade, or cross-fades it to a new picture. The fader brackets the
// sprite in the draw list with a blend bracket at the fader's alpha.
//
// The step is fixed per frame from the frame time when the fade starts, so a
// fade runs a fixed number of frames, while its end is decided by the seconds
// that pass.
#pragma once

#include "framework/actor.h"
#include "framework/actor_link.h"
#include "framework/blend_bracket.h"
#include "framework/sprite_component.h"

class Game;

enum class FadeType {
  kIn = 0,
  kOutAndRemove = 1,  // the faded sprite's owner dies at the end
  kSwap = 2,          // out, new picture, in: twice the seconds in all
  kCross = 3,         // the old picture lies over the new one and fades away
};

// The target is a sprite that lives as long as its owner. The fader keeps a
// link to that owner: once the owner is dead the fader leaves the sprite
// alone and ends at its next update, with only its own sprites to remove.
class DrawFader : public Actor {
 public:
  DrawFader(Game* game, SpriteComponent* target, float seconds, FadeType type, int newTexture = -1,
            float newScale = 1.0f);

  void UpdateActor(float deltaTime) override;

  // The faded sprite, or null once its owner is dead.
  SpriteComponent* target() const;

 private:
  void CoverWithOldPicture(int targetOrder);

  BlendFront* front_ = nullptr;  // owned as a component, like the back and the copy
  int direction_ = 1;
  float step_;
  float seconds_;
  float elapsed_ = 0.0f;
  FadeType type_;
  int newTexture_;
  float newScale_;
  ActorLink<Actor> targetOwner_;
  SpriteComponent* target_;
};

// Gives the sprite a new picture and scale at once.
void ShowPicture(SpriteComponent* sprite, int texture, float scale);

// Starts a fade whose type comes from a script. A number that is not a fade
// type is refused with a message on the debug text, and the new picture is
// shown at once.
void StartFade(Game* game, SpriteComponent* target, float seconds, int type, int newTexture,
               float newScale);
