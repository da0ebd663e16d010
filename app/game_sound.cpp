// Music with a cosine cross-fade between two channels, effects through a
// ring of nine slots, and voices.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/game.h"
#include "app/globals.h"
#include "files/split_fields.h"
#include "framework/number_text.h"
#include "platform/kit.h"
#include "story/sound_files.h"

int Game::LoadSound(std::string_view path) {
  return LoadCached(
      soundCache, path, [](const char* file) { return LoadSoundFile(file, 3, -1); },
      [](const char* file) { PrintDebugText("LoadSound:error:notReadFile %s\n", file); });
}

float Game::SettingOrZero(const char* name) {
  const float* value = FloatSetting(name);
  return value ? *value : 0.0f;
}

int Game::BgmVolume(float fade) {
  float volume = fade * 127.5f * SettingOrZero("BGMVolume") * SettingOrZero("MasterVolume");
  return static_cast<int>(std::min(127.5f, std::max(0.0f, volume)));
}

void Game::ApplySeVolumeToSlot(int index) {
  // The stored volumes are kept as read, however large; only what reaches
  // the kit is held to its range (and a float that no int can hold is
  // never converted).
  float volume = SettingOrZero("SEVolume") * 204.0f * SettingOrZero("MasterVolume");
  if (!(volume > 0.0f)) volume = 0.0f;
  if (volume > 255.0f) volume = 255.0f;
  SetSoundVolume(static_cast<int>(volume), seRing[index]);
}

void Game::ApplySeVolume() {
  for (int i = 0; i < 9; ++i) ApplySeVolumeToSlot(i);
}

void Game::PlaySound(const char* command) {
  char fields[3][kShortFieldSize];
  int count = SplitShortFields(command, fields, ',', 3);
  const char* kind = fields[0];
  const char* name = fields[1];
  char path[kSoundPathSize];

  if (std::strcmp(kind, "bgm") == 0) {
    int sound = 0;
    if (std::strcmp(name, "stop") != 0) {
      sound = LoadSound(SoundFilePath(kind, name, path));
      if (sound == currentBgm) return;  // the same music keeps playing
    }
    // A missing or non-numeric fade time reads 0: the change is immediate.
    StartBgm(sound, count >= 3 ? ReadFloatPrefix(fields[2]) : 0.0f);
  } else if (std::strcmp(kind, "se") == 0) {
    seIndex = (seIndex + 1) % 9;
    seRing[seIndex] = LoadSound(SoundFilePath(kind, name, path));
    ApplySeVolumeToSlot(seIndex);
    StartSound(seRing[seIndex], kPlayBackground, 1);
  } else if (std::strcmp(kind, "voice") == 0) {
    voice = LoadSound(SoundFilePath(kind, name, path));
    StartSound(voice, kPlayBackground, 1);
  }
}

void Game::StartBgm(int sound, float fadeSeconds) {
  const int outgoing = bgmChannel[1 - bgmSlot];
  const int fadingIn = bgmChannel[bgmSlot];
  // A track still fading in when new music arrives would be left playing
  // with nothing driving it.
  if (bgmFading && fadingIn != sound && fadingIn != outgoing) StopSound(fadingIn, 0);

  currentBgm = sound;
  fadeDuration = fadeSeconds;
  fadeElapsed = 0.0f;
  bgmChannel[bgmSlot] = sound;
  SetSoundVolume(0, sound);
  StartSound(sound, kPlayLoop, 1);
  bgmFading = 1;
}

void Game::StepBgmFade() {
  const int out = 1 - bgmSlot;
  const int in = bgmSlot;
  fadeElapsed += deltaTime;
  // A fade of no length ends at once (0 / 0 would be no number at all).
  float t = fadeDuration > 0.0f ? std::min(1.0f, fadeElapsed / fadeDuration) : 1.0f;
  float c = 0.5f - 0.5f * std::cos(3.14159265f * t);
  SetSoundVolume(BgmVolume(1.0f - c), bgmChannel[out]);
  SetSoundVolume(BgmVolume(c), bgmChannel[in]);
  if (t >= 1.0f) {
    // Going back to the music that was fading out keeps it playing.
    if (bgmChannel[out] != bgmChannel[in]) StopSound(bgmChannel[out], 0);
    SetSoundVolume(BgmVolume(1.0f), bgmChannel[in]);
    bgmSlot = static_cast<uint8_t>(out);
    bgmFading = 0;
  }
}
