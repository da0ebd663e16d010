#include "story/text_encoding.h"

#include <cerrno>
#include <iconv.h>

#include "framework/fixed_text.h"

namespace {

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
