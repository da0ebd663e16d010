#include "platform/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace kit {
namespace {

// libpng reports errors by longjmp back to the setjmp of the reading step
// that called it. The reading steps (ReadHeader, ReadRows) therefore own
// nothing that needs destroying; everything else lives in DecodePng.
struct ReadContext {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t offset = 0;
  std::jmp_buf jump;
  char message[160] = {};
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* context = static_cast<ReadContext*>(png_get_error_ptr(png));
  std::snprintf(context->message, sizeof context->message, "%s", message);
  std::longjmp(context->jump, 1);
}

// Damaged ancillary chunks are skipped by libpng; nothing the game could do
// about them, so they are not reported.
void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, size_t length) {
  auto* context = static_cast<ReadContext*>(png_get_io_ptr(png));
  if (length > context->size - context->offset) {
    png_error(png, "the file is cut short");
  }
  std::memcpy(out, context->data + context->offset, length);
  context->offset += length;
}

// Reads the chunks before the pixels and asks libpng for RGBA8 rows.
bool ReadHeader(png_structp png, png_infop info, ReadContext* context, int* width, int* height) {
  if (setjmp(context->jump)) {
    return false;
  }
  png_read_info(png, info);
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *width = static_cast<int>(png_get_image_width(png, info));
  *height = static_cast<int>(png_get_image_height(png, info));
  if (png_get_rowbytes(png, info) != static_cast<size_t>(*width) * 4) {
    png_error(png, "unexpected pixel layout after conversion");
  }
  return true;
}

bool ReadRows(png_structp png, png_infop info, ReadContext* context, png_bytepp rows) {
  if (setjmp(context->jump)) {
    return false;
  }
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

uint32_t BigEndian32(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
         bytes[3];
}

// The size named by the header chunk, checked before libpng allocates
// anything for the picture. Empty when the size is acceptable or there is no
// header chunk to read (libpng then names the fault).
std::string OversizeReason(const uint8_t* data, size_t size) {
  constexpr size_t kHeaderEnd = 8 + 4 + 4 + 8;  // signature, length, type, width and height
  if (size < kHeaderEnd || std::memcmp(data + 12, "IHDR", 4) != 0) {
    return {};
  }
  const uint32_t width = BigEndian32(data + 16);
  const uint32_t height = BigEndian32(data + 20);
  if (width <= kMaxImageSide && height <= kMaxImageSide) {
    return {};
  }
  return "picture too large: " + std::to_string(width) + "x" + std::to_string(height) +
         " (at most " + std::to_string(kMaxImageSide) + " a side)";
}

class ReadStructs {
 public:
  explicit ReadStructs(ReadContext* context)
      : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, context, OnError, OnWarning)),
        info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
  ~ReadStructs() { png_destroy_read_struct(&png_, &info_, nullptr); }
  ReadStructs(const ReadStructs&) = delete;
  ReadStructs& operator=(const ReadStructs&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_;
  png_infop info_;
};

}  // namespace

std::optional<Pixels> DecodePng(const uint8_t* data, size_t size, std::string* error) {
  auto fail = [error](const std::string& reason) -> std::optional<Pixels> {
    if (error != nullptr) {
      *error = reason;
    }
    return std::nullopt;
  };
  if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    return fail("not a PNG file");
  }
  if (std::string reason = OversizeReason(data, size); !reason.empty()) {
    return fail(reason);
  }
  ReadContext context;
  context.data = data;
  context.size = size;
  ReadStructs structs(&context);
  if (structs.info() == nullptr) {
    return fail("out of memory");
  }
  png_set_read_fn(structs.png(), &context, OnRead);

  Pixels pixels;
  if (!ReadHeader(structs.png(), structs.info(), &context, &pixels.width, &pixels.height)) {
    return fail(context.message);
  }
  std::vector<png_bytep> rows;
  try {
    pixels.rgba.resize(static_cast<size_t>(pixels.width) * pixels.height * 4);
    rows.resize(pixels.height);
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
  for (int y = 0; y < pixels.height; ++y) {
    rows[y] = pixels.rgba.data() + static_cast<size_t>(y) * pixels.width * 4;
  }
  if (!ReadRows(structs.png(), structs.info(), &context, rows.data())) {
    return fail(context.message);
  }
  return pixels;
}

std::vector<uint8_t> EncodePng(const Pixels& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4) {
    return {};
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width);
  image.height = static_cast<png_uint_32>(pixels.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, pixels.rgba.data(), 0, nullptr)) {
    return {};
  }
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.rgba.data(), 0, nullptr)) {
    return {};
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace kit
