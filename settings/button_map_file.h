// "save/CC.txt": the twelve key-map codes in assignment order (Up, Down,
// Left, Right, A, B, X, Y, L, R, START, SELECT), in the settings file format.
#pragma once

constexpr const char* kButtonMapPath = "save/CC.txt";
constexpr int kButtonMapSize = 12;

// Whether the file can be opened for reading at all (good or damaged).
bool ButtonMapFileExists();

// Fills `codes` from the file when it is good; leaves them alone otherwise.
bool ReadButtonMap(int (&codes)[kButtonMapSize]);

// Hands the file over to be replaced whole (files/save_file_writer.h);
// false when it could not even be handed over. On failure the old file
// stays and the debug text says so.
bool WriteButtonMap(const int (&codes)[kButtonMapSize]);
