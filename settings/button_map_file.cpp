#include "settings/button_map_file.h"

#include <algorithm>
#include <fstream>

#include "settings/config_file.h"
#include "settings/save_file_writer.h"

bool ButtonMapFileExists() { return std::ifstream(kButtonMapPath).is_open(); }

bool ReadButtonMap(int (&codes)[kButtonMapSize]) {
  const auto values = ReadHashedValues(kButtonMapPath, kButtonMapSize);
  if (!values) return false;
  std::copy(values->begin(), values->end(), codes);
  return true;
}

bool WriteButtonMap(const int (&codes)[kButtonMapSize]) {
  return WriteSaveFileWhole(kButtonMapPath, FormatHashedValues(codes, kButtonMapSize));
}
