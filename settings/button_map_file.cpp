/*
 * Key-map file access built on the settings format helpers; reading fills the codes only when
 * ReadHashedValues succeeds.
 */
#include "settings/button_map_file.h"

#include <algorithm>

#include "files/save_file_writer.h"
#include "files/small_file_reader.h"
#include "settings/config_file.h"

bool ButtonMapFileExists() { return CanReadSmallFile(kButtonMapPath); }

bool ReadButtonMap(int (&codes)[kButtonMapSize]) {
  const auto values = ReadHashedValues(kButtonMapPath, kButtonMapSize);
  if (!values) return false;
  std::copy(values->begin(), values->end(), codes);
  return true;
}

bool WriteButtonMap(const int (&codes)[kButtonMapSize]) {
  // A ticket above 0 counts as handed over, which does not mean the file is already written.
  return WriteSaveFileWhole(kButtonMapPath, FormatHashedValues(codes, kButtonMapSize)) > 0;
}
