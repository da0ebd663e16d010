#include "app/game.h"

#include <algorithm>

#include "app/draw_memory_usage.h"
#include "app/globals.h"
#include "app/preload_list.h"
#include "files/save_file_writer.h"
#include "framework/actor.h"
#include "framework/component.h"
#include "framework/sprite_component.h"
#include "platform/kit.h"
#include "progress/save_file.h"
#include "settings/button_map_file.h"
#include "settings/config_file.h"
#include "story/script_object.h"

namespace {

int CreateSharedFont(int size, int* reportedSize) {
  int font = CreateFontToHandle("", size, 4, kFontTypeAntialiasing);
  if (reportedSize) QueryFontState(font, reportedSize, nullptr, nullptr);
  return font;
}

}  // namespace

Game::Game() { memoryOverlay.Reset(new DrawMemoryUsage(this)); }

Game::~Game() {
  // Normally shut-down has deleted every actor already; when the kit never
  // started, the overlay made by the constructor is still here.
  DeleteAllActors();
}

bool Game::Initialize() {
  SetLogFileOutput(0);
  SetStringCodePage(65001);

  intSettings["MainState"] = std::make_shared<int>(0);
  for (const char* name : kVolumeSettings) floatSettings[name] = std::make_shared<float>(1.0f);
  // A save killed before its rename leaves its temporary file behind.
  for (const char* path : {kConfigFilePath, kButtonMapPath, kSaveFilePath}) {
    RemoveStaleSaveTemporary(path);
  }
  LoadConfig();

  // The preload lists decode side by side on the kit's loader threads while
  // the window and the fonts are made; the loads below take the results in
  // the lists' order, so the handles are as if loaded one by one.
  const std::optional<std::vector<std::string>> images = ReadPreloadList("trial/img_list.txt");
  const std::optional<std::vector<std::string>> sounds = ReadPreloadList("trial/sound_list.txt");
  const std::vector<std::string> none;
  for (const std::string& path : images.value_or(none)) PrefetchImageFile(path.c_str());
  for (const std::string& path : sounds.value_or(none)) PrefetchSoundFile(path.c_str());

  ChangeWindowMode(1);
  if (StartKit() == -1) return false;

  SetScreenMode(1280, 720, 32, 60);
  MoveWindowTo(0, 0);
  SetClearColor(20, 20, 20);
  SetWindowTitle("amberLanternMist");
  SetDefaultFontWeight(1);
  SetDefaultFontStyle(kFontTypeAntialiasingEdge);

  font19 = CreateSharedFont(19, &font19Size);
  font28 = CreateSharedFont(28, &font28Size);
  font72 = CreateSharedFont(72, nullptr);

  if (!images) PrintDebugText("img_list.txt が開けません\n");
  for (const std::string& path : images.value_or(none)) LoadImage(path);
  if (!sounds) PrintDebugText("sound_list.txt が開けません\n");
  for (const std::string& path : sounds.value_or(none)) LoadSound(path);

  lastCount = GetMicroseconds();

  story.Reset(new ScriptObject(this));

  currentBgm = 0;
  seIndex = 0;
  for (int& slot : seRing) slot = 0;
  input = std::make_unique<PlayerInput>();

  std::random_device device;
  RandomEngine().seed(device());
  return true;
}

void Game::PollInput() {
  ReadDevices();
  mapper.Poll(keyMap, mappedButtons);
  DispatchInputHooks();
}

void Game::ReadDevices() {
  uint8_t down[256];
  ReadKeyboard(down);
  for (int k = 0; k < 256; ++k) {
    if (down[k]) {
      keys[k] = previousKeys_[k] ? kKeyStateHeld : kKeyStatePressed;
    } else {
      keys[k] = previousKeys_[k] ? kKeyStateReleased : kKeyStateUp;
    }
    previousKeys_[k] = down[k];
  }

  uint32_t padWord = static_cast<uint32_t>(ReadPadButtons(1));
  for (int i = 0; i < 12; ++i) {
    pad[i] = (((padWord >> i) & 1u) ? 2 : 0) + (((previousPad_ >> i) & 1u) ? 1 : 0);
  }
  previousPad_ = padWord;

  int cursorX = 0;
  int cursorY = 0;
  ReadMousePosition(&cursorX, &cursorY);
  mousePosition = {static_cast<float>(cursorX), static_cast<float>(cursorY)};

  // A wheel turn shows as entry 3 or 4 being pressed, in place of the mask.
  uint32_t mask = static_cast<uint32_t>(ReadMouseButtons());
  int wheel = ReadMouseWheel(1);
  for (int i = 0; i < 5; ++i) {
    if (i == 3 && wheel > 0) mask = 8;
    if (i == 4 && wheel < 0) mask = 16;
    mouse[i] = (((mask >> i) & 1u) ? 2 : 0) + (((previousMouse_ >> i) & 1u) ? 1 : 0);
  }
  previousMouse_ = mask;
}

void Game::DispatchInputHooks() {
  updatingActors_ = 1;
  const size_t count = actors_.size();
  for (size_t i = 0; i < count; ++i) {
    Actor* actor = actors_[i];
    if (!actor->alive()) continue;
    for (Component* component : actor->components()) component->ProcessKeyboard(keys);
    actor->ProcessKeyboard(keys);
    if (!actor->alive()) continue;
    for (Component* component : actor->components()) component->ProcessInput(mappedButtons);
    actor->ProcessInput(mappedButtons);
    if (!actor->alive()) continue;
    for (Component* component : actor->components()) component->ProcessMouse(mouse);
    actor->ProcessMouse(mouse);
  }
  updatingActors_ = 0;
}

void Game::Update() {
  int64_t now = GetMicroseconds();
  deltaTime = static_cast<float>(now - lastCount) / 1000000.0f;
  lastCount = now;

  // Files handed over in earlier frames may have failed to be written since.
  ReportFailedSaveWrites();

  ScriptObject* runner = story.get();
  if (runner && runner->script().state == kStoryRun && !subGameRunning) RunStoryLine();

  if (bgmFading) StepBgmFade();

  updatingActors_ = 1;
  const size_t count = actors_.size();
  for (size_t i = 0; i < count; ++i) {
    Actor* actor = actors_[i];
    if (!actor->alive()) continue;
    for (Component* component : actor->components()) component->Update(deltaTime);
    actor->UpdateActor(deltaTime);
  }
  updatingActors_ = 0;

  actors_.insert(actors_.end(), pendingActors_.begin(), pendingActors_.end());
  pendingActors_.clear();

  DeleteDeadActors();
}

void Game::DeleteDeadActors() {
  // Links, not pointers: a dead actor's destructor may delete another dead
  // actor it owns, which must then not be deleted a second time.
  std::vector<ActorLink<Actor>> dead;
  for (Actor* actor : actors_) {
    if (!actor->alive()) dead.emplace_back(actor);
  }
  for (const ActorLink<Actor>& link : dead) {
    if (Actor* actor = link.get()) delete actor;  // its destructor unregisters it
  }
}

void Game::Draw() {
  for (SpriteComponent* sprite : sprites_) sprite->Draw();
}

void Game::DeleteAllActors() {
  // Pending actors are always the newest.
  while (!pendingActors_.empty()) delete pendingActors_.back();
  while (!actors_.empty()) delete actors_.back();
}

void Game::AddActor(Actor* actor) {
  (updatingActors_ ? pendingActors_ : actors_).push_back(actor);
}

void Game::RemoveActor(Actor* actor) {
  pendingActors_.erase(std::remove(pendingActors_.begin(), pendingActors_.end(), actor),
                       pendingActors_.end());
  actors_.erase(std::remove(actors_.begin(), actors_.end(), actor), actors_.end());
}

void Game::AddSprite(SpriteComponent* sprite) {
  auto later = std::find_if(sprites_.begin(), sprites_.end(), [sprite](const SpriteComponent* s) {
    return s->drawOrder() > sprite->drawOrder();
  });
  sprites_.insert(later, sprite);
}

void Game::RemoveSprite(SpriteComponent* sprite) {
  sprites_.erase(std::remove(sprites_.begin(), sprites_.end(), sprite), sprites_.end());
}

int Game::LoadCached(std::map<std::string, int, std::less<>>& cache, std::string_view path,
                     int (*load)(const char* path), void (*report)(const char* path)) {
  // A hit, the common case in a fight, builds no string.
  auto cached = cache.find(path);
  if (cached != cache.end()) return cached->second;
  const std::string file(path);
  int handle = load(file.c_str());
  if (handle == -1) report(file.c_str());
  cache.emplace(file, handle);
  return handle;
}

int Game::LoadImage(std::string_view path) {
  return LoadCached(
      imageCache, path, [](const char* file) { return LoadImageFile(file, 0); },
      [](const char* file) { PrintDebugText("%sが読み込めませんでした\n", file); });
}

int* Game::IntSetting(const std::string& name) {
  auto it = intSettings.find(name);
  return it == intSettings.end() ? nullptr : it->second.get();
}

float* Game::FloatSetting(const std::string& name) {
  auto it = floatSettings.find(name);
  return it == floatSettings.end() ? nullptr : it->second.get();
}
