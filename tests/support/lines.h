// The text of a test's file or trace from its lines: each line ends in a
// line feed.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace testing_support
