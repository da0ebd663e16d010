// The save file is stored scrambled byte by byte, so it does not read as
// plain text; the same step scrambles and unscrambles.
#pragma once

#include <cstddef>
#include <string>

// Part of the file format: every existing save reads as garbage when any of
// these bytes changes.
inline constexpr unsigned char kSaveScrambleTable[20] = {
    0x5A, 0xC3, 0x17, 0x8E, 0x2B, 0xF4, 0x61, 0x9D, 0x3C, 0xA7,
    0x08, 0xE5, 0x72, 0x1F, 0xB9, 0x46, 0xD0, 0x8B, 0x35, 0x6E,
};

// Byte k, counted from the start of the file, is XORed with the table at
// k mod 20 and at 7k mod 20; the two cancel where k is a multiple of 10, so
// those bytes are stored plain.
void ScrambleSaveBytes(char* bytes, size_t size);
void ScrambleSaveText(std::string& text);
