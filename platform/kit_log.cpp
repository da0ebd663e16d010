/*
 * Writes log text to the standard error; null text is ignored.
 */
#include "platform/kit_log.h"

#include <cstdio>

namespace kit {

void AddLogText(const char* text) {
  if (text != nullptr) std::fputs(text, stderr);
}

}  // namespace kit
