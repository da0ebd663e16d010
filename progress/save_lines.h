// Cutting the save file's plain text into its lines: leading blanks and
// tabs dropped, empty lines and "/" comments skipped, "end" closing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Only the first lines are ever used; no more than this are kept.
constexpr size_t kSaveLineTableSize = 20;

// The stored lines, at most kSaveLineTableSize of them, up to the line that
// is exactly "end" or the end of the text (a last line without a line feed
// is kept). Nothing, after a message on the debug text, when a line is
// longer than kSaveLineMaxLength.
std::optional<std::vector<std::string>> CutSaveLines(std::string_view plain);
