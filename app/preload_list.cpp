/*
 * Reads a list file into its non-empty lines with line breaks cut off; an empty line is skipped
 * and does not end the list.
 */
#include "app/preload_list.h"

#include <cstring>

#include "platform/kit.h"

std::optional<std::vector<std::string>> ReadPreloadList(const char* listPath) {
  int file = OpenReadFile(listPath, 0);
  // A handle of 0 counts as a failed open.
  if (file == 0) return std::nullopt;
  std::vector<std::string> paths;
  char line[512];
  while (ReadTextLine(line, sizeof line, file) > 0) {
    line[std::strcspn(line, "\r\n")] = '\0';
    if (line[0] != '\0') paths.emplace_back(line);
  }
  ReleaseHandle(file);
  return paths;
}
