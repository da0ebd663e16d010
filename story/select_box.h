// The choice box of "@@select": up to ten texts in a box in the middle of
// the screen, a pulsing highlight bar that Up and Down move, and the index
// of the highlighted choice in the cell it shares with the story runner.
#pragma once

#include <memory>

#include "framework/actor.h"
#include "framework/actor_link.h"
#include "framework/sprite_component.h"
#include "story/script_buffer.h"

class Message;
class WindBox;

class CursorDraw : public SpriteComponent {
 public:
  CursorDraw(Actor* owner, int drawOrder) : SpriteComponent(owner, drawOrder) {}
  void Draw() override;

  float alpha = 120.0f;
};

class SelectBox : public Actor {
 public:
  static constexpr int kMaxLines = 10;

  explicit SelectBox(Game* game);
  ~SelectBox() override;

  void ProcessInput(const int* buttons) override;
  void UpdateActor(float deltaTime) override;

  // Lays the box out around `centre` for `count` texts and opens it.
  void Setup(const char (*texts)[kScriptLineSize], int count, std::shared_ptr<int> selected,
             Vector2 centre);
  // Closes it: everything moves off the right edge of the screen.
  void Hide();

  bool active() const { return active_ != 0; }
  int count() const { return count_; }
  const Message* line(int index) const { return lines_[index]; }
  const CursorDraw* cursor() const { return cursor_; }
  WindBox* box() const { return box_.get(); }

 private:
  bool HasInput() const;

  int count_ = 0;
  uint8_t active_ = 0;
  std::shared_ptr<int> selected_;
  ActorLink<WindBox> box_;
  Message* lines_[kMaxLines] = {};
  CursorDraw* cursor_ = nullptr;
};
