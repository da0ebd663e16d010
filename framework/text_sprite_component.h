// A measured, aligned text. Users build the sprite, set font, colour and
// alignment, then call SetText.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/sprite_component.h"

class TextSpriteComponent : public SpriteComponent {
 public:
  enum Align { kRight = 0, kLeft = 1, kCentre = 2 };

  using SpriteComponent::SpriteComponent;
  ~TextSpriteComponent() override;

  // Stores the text ("\n" as two characters becomes a line feed), measures it
  // and applies the alignment.
  void SetText(std::string_view text);
  void Draw() override;

  const char* text() const { return text_; }

  int font = 0;
  uint32_t colour = 0;
  float width = 0.0f;
  float height = 0.0f;
  float adjustX = 0.0f;
  float adjustY = 0.0f;
  int align = kRight;

 private:
  char text_[200] = {};
};

// Counts the narrow and wide characters of a text the way the layout does:
// a byte in 0x81..0x9F or 0xE0..0xFC is one wide character of three bytes,
// any other byte one narrow character.
struct CharacterCount {
  int narrow = 0;
  int wide = 0;
};
CharacterCount CountLayoutCharacters(const char* text);
