/*
 * Counts narrow and wide characters for layout and draws text at the owner's position, shifted by
 * an alignment offset. SetText converts, stores, measures and aligns in one call, so font and
 * align must already be set when it runs.
 */
#include "framework/text_sprite_component.h"

#include "framework/actor.h"
#include "framework/fixed_text.h"
#include "platform/kit.h"

CharacterCount CountLayoutCharacters(const char* text) {
  CharacterCount count;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    bool wide = (*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC);
    if (!wide) {
      ++count.narrow;
      ++p;
      continue;
    }
    ++count.wide;
    // Steps over at most three bytes and stops at the terminator, so a wide lead byte near the end
    // never reads past the string.
    for (int i = 0; i < 3 && *p != 0; ++i) ++p;
  }
  return count;
}

TextSpriteComponent::~TextSpriteComponent() = default;

void TextSpriteComponent::SetText(std::string_view text) {
  // Converted on the stack: notices change text in the middle of a fight. As
  // many bytes as the field holds are enough to find where it cuts.
  char converted[sizeof text_];
  size_t length = 0;
  for (size_t i = 0; i < text.size() && text[i] != '\0' && length < sizeof converted; ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      converted[length++] = '\n';
      ++i;
    } else {
      converted[length++] = text[i];
    }
  }
  CopyFixedText(text_, std::string_view(converted, length));

  int size = 0;
  QueryFontState(font, &size, nullptr, nullptr);
  CharacterCount count = CountLayoutCharacters(text_);
  height = static_cast<float>(size);
  // Narrow characters take half the font size and wide ones the full size: at size 16, two narrow
  // characters and one wide character give 2*8 + 16 = 32.
  width = static_cast<float>(count.narrow) * static_cast<float>(size) * 0.5f +
          static_cast<float>(count.wide) * static_cast<float>(size);
  SetSize({width, height});
  switch (align) {
    case kRight:
      adjustX = -width;
      break;
    case kLeft:
      adjustX = 0.0f;
      adjustY = 0.0f;
      break;
    case kCentre:
      adjustX = -width * 0.5f;
      break;
    default:
      break;
  }
}

void TextSpriteComponent::Draw() {
  if (!owner()->visible) return;
  DrawStringAt(owner()->x + offset().x + adjustX, owner()->y + offset().y + adjustY, text_, colour,
               font);
}
