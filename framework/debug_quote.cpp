#include "framework/debug_quote.h"

#include <cstdio>

#include "framework/fixed_text.h"

namespace {

constexpr const char* kCutMark = "…";
constexpr int kCutMarkColumns = 2;

struct Piece {
  std::string shown;
  int columns;
  size_t length;  // bytes of the input it stands for
};

Piece PieceAt(std::string_view bytes, size_t at) {
  const size_t length = Utf8CharacterLength(bytes.data() + at, bytes.size() - at);
  const auto byte = static_cast<unsigned char>(bytes[at]);
  if (length > 1) return {std::string(bytes.substr(at, length)), 2, length};
  if (length == 1 && byte >= 0x20 && byte != 0x7F) return {std::string(1, bytes[at]), 1, 1};
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  return {escaped, 4, 1};
}

}  // namespace

std::string QuoteForDebugText(std::string_view bytes, int columns) {
  std::string quoted;
  int used = 0;
  size_t at = 0;
  // What fits with room kept for the cut mark.
  while (at < bytes.size()) {
    Piece piece = PieceAt(bytes, at);
    if (used + piece.columns > columns - kCutMarkColumns) break;
    quoted += piece.shown;
    used += piece.columns;
    at += piece.length;
  }
  // The rest needs no mark when it fits in that room.
  std::string rest;
  while (at < bytes.size()) {
    Piece piece = PieceAt(bytes, at);
    used += piece.columns;
    if (used > columns) return quoted + kCutMark;
    rest += piece.shown;
    at += piece.length;
  }
  return quoted + rest;
}
