/*
 * Defines the program-wide values; the fonts read -1 until start-up creates them.
 */
#include "app/globals.h"

float deltaTime = 0.0f;

int font19 = -1;
int font28 = -1;
int font72 = -1;
int font19Size = 0;
int font28Size = 0;

std::mt19937& RandomEngine() {
  static std::mt19937 engine;
  return engine;
}
