#include "story/text_encoding.h"

#include <cerrno>
#include <iconv.h>

namespace {

// The length of the well-formed UTF-8 character at the start of `text`, or 0
// when its bytes are not one.
size_t Utf8CharacterLength(const char* text, size_t available) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF8 ? 4
                        : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || length > available) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

class Converter {
 public:
  Converter() : cd_(iconv_open("CP932", "UTF-8")) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

}  // namespace

std::string Utf8ToAnsi(const std::string& text) {
  Converter converter;
  if (!converter.ok()) return text;  // no converter: widths come out long, nothing is lost

  std::string result;
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char chunk[256];
  while (inLeft > 0) {
    char* out = chunk;
    size_t outLeft = sizeof chunk;
    const size_t done = iconv(converter.get(), &in, &inLeft, &out, &outLeft);
    const int error = errno;
    result.append(chunk, static_cast<size_t>(out - chunk));
    if (done != static_cast<size_t>(-1) || error == E2BIG) continue;
    // A character the code page lacks is skipped whole; a byte that starts
    // no character is skipped alone.
    const size_t skip = Utf8CharacterLength(in, inLeft);
    const size_t step = skip == 0 ? 1 : skip;
    in += step;
    inLeft -= step;
    result += '?';
  }
  return result;
}
