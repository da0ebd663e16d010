// Program-wide values beside the game object.
#pragma once

#include <random>

// Seconds since the previous update, written once a frame by Game::Update,
// which hands it to every update as its parameter. Read here only by what
// runs outside an update and still needs the frame's time: a fader's
// per-frame step, fixed in the frame the fade starts; the fighters' hold and
// charge timers in their button hooks; a battle reset's panel update; the
// music cross-fade.
extern float deltaTime;

// The three shared fonts and the sizes the kit reports for them.
extern int font19;
extern int font28;
extern int font72;
extern int font19Size;
extern int font28Size;

// The program's one random engine, seeded at start-up.
std::mt19937& RandomEngine();
