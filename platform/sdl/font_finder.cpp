#include "platform/sdl/font_finder.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdio>

namespace sdl {
namespace {

constexpr const char* kFamilies[] = {"Noto Sans CJK JP", "VL Gothic"};

bool HasFamily(FcPattern* pattern, const char* family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) return true;
  }
  return false;
}

// fontconfig always answers with its best substitute, so the answer counts
// only when it really is the family asked for.
std::optional<FontFace> FindFamily(FcConfig* config, const char* family) {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!wanted) return std::nullopt;
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, wanted, &result);
  FcPatternDestroy(wanted);
  if (!match) return std::nullopt;

  std::optional<FontFace> face;
  FcChar8* file = nullptr;
  int index = 0;
  if (HasFamily(match, family) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    face = FontFace{reinterpret_cast<const char*>(file), index};
  }
  FcPatternDestroy(match);
  return face;
}

// A configuration of our own, dropped after the one look-up, rather than
// fontconfig's process-wide one, which would stay allocated until exit.
std::optional<FontFace> FindDefaultFace() {
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    std::optional<FontFace> face;
    for (const char* family : kFamilies) {
      face = FindFamily(config, family);
      if (face) break;
    }
    FcConfigDestroy(config);
    if (face) return face;
  }
  std::fprintf(stderr,
               "No Japanese font found (looked for \"Noto Sans CJK JP\" and \"VL Gothic\"); "
               "text will not be drawn.\n");
  return std::nullopt;
}

}  // namespace

const std::optional<FontFace>& DefaultFontFace() {
  static const std::optional<FontFace> face = FindDefaultFace();
  return face;
}

}  // namespace sdl
