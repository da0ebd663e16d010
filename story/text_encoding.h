// Conversion of UTF-8 text to the Japanese code page 932, whose byte counts
// the width rules of the name box and the choice box are written for.
#pragma once

#include <string>

// Characters the code page cannot hold become one '?' each.
std::string Utf8ToAnsi(const std::string& text);
