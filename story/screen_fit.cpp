#include "story/screen_fit.h"

#include "platform/kit.h"

bool FillsScreen(std::string_view imageName) { return imageName == "bg" || imageName == "still"; }

float FittedScale(int texture) {
  int width = 0;
  int height = 0;
  GetImageSize(texture, &width, &height);
  // A picture that failed to load has no size to fit; it draws nothing anyway.
  if (width <= 0 || height <= 0) return 1.0f;
  return width < height ? 720.0f / static_cast<float>(height) : 1280.0f / static_cast<float>(width);
}
