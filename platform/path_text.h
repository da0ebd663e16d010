// How the kit measures and compares the text of paths: limits are counted in
// UTF-16 units, and names match ignoring ASCII case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// The length of UTF-8 text in UTF-16 units, the unit the path limits are
// given in.
size_t Utf16Length(std::string_view utf8);

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// One name for every spelling of a data-tree path that reaches the same
// file: "\" as "/", ASCII letters in lower case (look-ups ignore case).
std::string LoadKey(std::string_view path);

}  // namespace kit
