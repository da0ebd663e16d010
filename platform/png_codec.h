// PNG to RGBA and back, with libpng.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace kit {

// Largest width or height accepted; bigger pictures are refused.
constexpr int kMaxImageSide = 16384;

// Decodes any PNG (palette, grey, 16-bit, interlaced, with or without alpha)
// to RGBA8. Nullopt for data that is not a whole, valid PNG or that is larger
// than kMaxImageSide on a side; `error` then says why.
std::optional<Pixels> DecodePng(const uint8_t* data, size_t size, std::string* error = nullptr);

// Encodes RGBA8 pixels as a PNG file image.
std::vector<uint8_t> EncodePng(const Pixels& pixels);

}  // namespace kit
