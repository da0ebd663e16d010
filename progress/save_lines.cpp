/*
 * Walks the text byte by byte, building one line at a time. Blanks, tabs and line feeds are
 * skipped only before a line's first byte, and a "/" there skips to the next line feed, ending the
 * text when none follows.
 */
#include "progress/save_lines.h"

#include "framework/debug_quote.h"
#include "platform/kit.h"
#include "progress/save_file.h"

namespace {

bool IsLeadingBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<std::vector<std::string>> CutSaveLines(std::string_view plain) {
  std::vector<std::string> lines;
  int linesBefore = 0;  // every finished line, stored or past the table
  std::string line;
  for (size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    if (line.empty()) {
      if (IsLeadingBlank(c) || c == '\n') continue;
      if (c == '/') {
        const size_t end = plain.find('\n', i);
        if (end == std::string_view::npos) return lines;
        i = end;
        continue;
      }
    }
    if (c == '\n') {
      if (line == "end") return lines;
      if (lines.size() < kSaveLineTableSize) lines.push_back(line);
      ++linesBefore;
      line.clear();
      continue;
    }
    // A line may hold exactly kSaveLineMaxLength bytes; one more byte that is not a line feed
    // fails the whole read.
    if (line.size() == kSaveLineMaxLength) {
      PrintDebugText("error: 文字数が多すぎます(LINE:%d：%s)\n", linesBefore,
                     QuoteForDebugText(line).c_str());
      return std::nullopt;
    }
    line.push_back(c);
  }
  if (!line.empty() && lines.size() < kSaveLineTableSize) lines.push_back(line);
  return lines;
}
