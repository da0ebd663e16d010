#include "app/preload_list.h"

#include <cstring>

#include "platform/kit.h"

void PreloadList(const char* listPath, const char* missingMessage,
                 const std::function<void(const std::string&)>& load) {
  int file = OpenReadFile(listPath, 0);
  if (file == 0) {
    PrintDebugText("%s", missingMessage);
    return;
  }
  char line[512];
  while (ReadTextLine(line, sizeof line, file) > 0) {
    line[std::strcspn(line, "\r\n")] = '\0';
    if (line[0] != '\0') load(line);
  }
  ReleaseHandle(file);
}
