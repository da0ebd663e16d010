// The story's full-screen pictures, the background "bg" and the still
// "still", are centred on the 1280x720 screen and scaled to fill it.
#pragma once

#include <string_view>

#include "framework/vector2.h"

inline const Vector2 kScreenCentre{640.0f, 360.0f};

bool FillsScreen(std::string_view imageName);

// The scale that fills the screen's width with a landscape picture and its
// height with a portrait one.
float FittedScale(int texture);
