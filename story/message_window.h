// The story's message window: a box with two text lines at the bottom of
// the screen, a name box above its left end and a bobbing next-page icon.
// The runner owns the texts and the icon as its components; the two boxes
// are actors of their own.
#pragma once

#include "framework/actor_link.h"
#include "framework/vector2.h"

// Where the name box's centre waits while no name is shown.
constexpr float kHiddenNameBoxY = 776.0f;

class Message;
class SpriteComponent;
class WindBox;

struct MessageWindow {
  Vector2 shownCentre;  // the message box's centre while shown
  Vector2 nameAnchor;   // (box centre x, box inner top) where names sit
  ActorLink<WindBox> nameBox;
  ActorLink<WindBox> messageBox;
  Message* nameText = nullptr;
  Message* lines[2] = {};
  SpriteComponent* nextIcon = nullptr;  // its scale is its visibility: 2 shown, 0 hidden
  float iconPhase = 0.0f;
  float iconBase = 0.0f;
  int layoutFlag = 0;  // 2 while a text is being laid out
  char text[500] = {};  // the last message after variable expansion
};
