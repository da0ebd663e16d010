// Arbitrary bytes as a story script, loaded by the game's script loader from
// memory; then every stored line is taken apart the way the story commands
// take their lines apart: command and argument, the comma, ">" and "@"
// fields, the short sound fields, numbers, labels and the code page 932
// widths. No game runs, so thousands of inputs pass each second;
// script_fuzz plays whole scripts as the slower complement.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "files/split_fields.h"
#include "framework/number_text.h"
#include "story/script_buffer.h"
#include "story/text_width.h"
#include "tests/fuzz/memory_files.h"
#include "tests/fuzz/memory_kit.h"

namespace {

constexpr const char* kPath = "trial/script/fuzz.txt";

void TakeApart(const char* line) {
  char parts[2][kFieldSize];
  SplitFields(line, parts, ':', 2);
  const char* argument = parts[1];

  char fields[8][kFieldSize];
  const int count = SplitFields(argument, fields, ',', 8);
  for (int i = 0; i < count; ++i) {
    ReadFloatPrefix(fields[i]);
    ReadIntPrefix(fields[i]);
    char condition[2][kFieldSize];
    SplitFields(fields[i], condition, '@', 2);
  }
  char image[3][kFieldSize];
  SplitFields(argument, image, '>', 3);
  SplitFields(image[1], fields, ',', 8);
  char sound[3][kShortFieldSize];
  SplitShortFields(argument, sound, ',', 3);
  // Only a name is measured (through the code page conversion).
  if (std::strcmp(parts[0], "@@name") == 0) NameBoxTextWidth(argument);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto files = std::make_unique<fuzzing::MemoryFiles>();
  files->Put(kPath, std::string(reinterpret_cast<const char*>(data), size));
  const fuzzing::MemoryTree tree(std::move(files));

  static auto script = std::make_unique<ScriptBuffer>();
  if (script->Load(kPath) == 1) {
    for (int i = 0; i < script->lineCount; ++i) TakeApart(script->lines[i]);
    // A label look-up reads every line; one per script keeps inputs fast.
    char parts[2][kFieldSize];
    SplitFields(script->lines[0], parts, ':', 2);
    FindLabel(*script, parts[1]);
  }
  return 0;
}
