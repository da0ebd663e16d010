// The Game's settings file operations: the volumes between the settings cells
// and the settings folder's config file.
#include "app/game.h"
#include "platform/kit.h"
#include "settings/config_file.h"

bool Game::LoadConfig() {
  float* volumes[3];
  for (int i = 0; i < 3; ++i) {
    volumes[i] = FloatSetting(kVolumeSettings[i]);
    if (!volumes[i]) return false;
  }
  const std::optional<Volumes> read = ReadConfigFile();
  if (!read) return false;
  for (int i = 0; i < 3; ++i) *volumes[i] = (*read)[i];
  SetSoundVolume(BgmVolume(1.0f), currentBgm);
  ApplySeVolume();
  return true;
}

void Game::SaveConfig() {
  Volumes volumes;
  for (int i = 0; i < 3; ++i) {
    const float* volume = FloatSetting(kVolumeSettings[i]);
    if (!volume) return;
    volumes[i] = *volume;
  }
  WriteConfigFile(volumes);
}
