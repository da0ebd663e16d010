/*
 * The mask depends only on each byte's offset from the start, so the same call unscrambles, but
 * only when given the file from its first byte.
 */
#include "progress/save_scramble.h"

void ScrambleSaveBytes(char* bytes, size_t size) {
  constexpr size_t kTableSize = sizeof kSaveScrambleTable;
  for (size_t k = 0; k < size; ++k) {
    const unsigned char mask = kSaveScrambleTable[k % kTableSize] ^
                               kSaveScrambleTable[(7 * (k % kTableSize)) % kTableSize];
    bytes[k] = static_cast<char>(static_cast<unsigned char>(bytes[k]) ^ mask);
  }
}

void ScrambleSaveText(std::string& text) { ScrambleSaveBytes(text.data(), text.size()); }
