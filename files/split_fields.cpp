#include "files/split_fields.h"

#include <string_view>

#include "framework/fixed_text.h"

namespace {

template <size_t SlotSize>
int Split(const char* text, char (*out)[SlotSize], char separator, int maxFields,
          size_t textLimit, size_t fieldLimit) {
  // Copied first (the text may be one of the output slots), on the stack:
  // scripts split lines every frame of a fight.
  char copy[kFieldSize];
  std::string_view all(text);
  const size_t length = Utf8PrefixLength(all, textLimit);
  all.copy(copy, length);
  const std::string_view work(copy, length);
  for (int j = 0; j < maxFields; ++j) out[j][0] = '\0';

  int count = 0;
  size_t pos = 0;
  while (count < maxFields && pos < work.size()) {
    size_t start = pos++;  // the first character is taken whatever it is
    while (pos < work.size() && work[pos] != separator) ++pos;
    std::string_view field = work.substr(start, pos - start);
    if (pos < work.size()) ++pos;  // the separator that ended the field
    CopyFixedText(out[count], fieldLimit + 1, field);
    ++count;
  }
  return count;
}

}  // namespace

int SplitFields(const char* text, char (*out)[kFieldSize], char separator, int maxFields) {
  return Split(text, out, separator, maxFields, kFieldSize - 1, kFieldSize - 1);
}

int SplitShortFields(const char* text, char (*out)[kShortFieldSize], char separator,
                     int maxFields) {
  return Split(text, out, separator, maxFields, 159, 149);
}
