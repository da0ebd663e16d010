// Program-wide values beside the game object.
#pragma once

#include <random>

// Seconds since the previous update, written once a frame by Game::Update.
extern float deltaTime;

// The three shared fonts and the sizes the kit reports for them.
extern int font19;
extern int font28;
extern int font72;
extern int font19Size;
extern int font28Size;

// The program's one random engine, seeded at start-up.
std::mt19937& RandomEngine();
