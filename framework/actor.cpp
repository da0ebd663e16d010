#include "framework/actor.h"

#include "app/game.h"
#include "framework/component.h"
#include "platform/kit.h"

namespace {

template <typename Map>
auto* FindCell(const Map& values, std::string_view name) {
  auto it = values.find(name);
  return it == values.end() ? nullptr : it->second.get();
}

}  // namespace

Actor::Actor(Game* game) : game_(game), lifetime_(std::make_shared<char>(0)) {
  game_->AddActor(this);
  AddFloat("X", 0.0f);
  AddFloat("Y", 0.0f);
  AddFloat("vel_X", 0.0f);
  AddFloat("vel_Y", 0.0f);
  AddString("tag", "");
}

Actor::~Actor() {
  lifetime_.reset();
  game_->RemoveActor(this);
  while (!components_.empty()) {
    delete components_.back();  // the component erases itself from the list
  }
}

void Actor::ProcessKeyboard(const int*) {}
void Actor::ProcessInput(const int*) {}
void Actor::ProcessMouse(const int*) {}
void Actor::UpdateActor(float) {}
void Actor::SetState(ActorState state) { state_ = state; }

float Actor::GetFloat(std::string_view name) const {
  const float* cell = FindCell(floatValues, name);
  return cell ? *cell : -999.0f;
}

void Actor::SetFloat(std::string_view name, float value) {
  float* cell = FindCell(floatValues, name);
  if (!cell) {
    PrintDebugText("%.*sは存在しません\n", static_cast<int>(name.size()), name.data());
    return;
  }
  *cell = value;
}

float* Actor::GetFloatPtr(std::string_view name) { return FindCell(floatValues, name); }

std::shared_ptr<float> Actor::FloatCell(std::string_view name) const {
  auto it = floatValues.find(name);
  return it == floatValues.end() ? nullptr : it->second;
}

int Actor::GetInt(std::string_view name) const {
  const int* cell = FindCell(intValues, name);
  return cell ? *cell : -999;
}

void Actor::SetInt(std::string_view name, int value) {
  if (int* cell = FindCell(intValues, name)) *cell = value;
}

const std::string& Actor::GetString(std::string_view name) const {
  static const std::string kAbsent = "none";
  const std::string* cell = FindCell(stringValues, name);
  return cell ? *cell : kAbsent;
}

void Actor::SetString(std::string_view name, std::string_view value) {
  if (std::string* cell = FindCell(stringValues, name)) cell->assign(value);
}

void Actor::AddFloat(const std::string& name, float value) {
  floatValues[name] = std::make_shared<float>(value);
}

void Actor::AddInt(const std::string& name, int value) {
  intValues[name] = std::make_shared<int>(value);
}

void Actor::AddString(const std::string& name, const std::string& value) {
  stringValues[name] = std::make_shared<std::string>(value);
}

void Actor::BindFloat(const std::string& name, const Actor& source, const std::string& sourceName) {
  auto it = source.floatValues.find(sourceName);
  if (it != source.floatValues.end()) floatValues[name] = it->second;
}

void Actor::BindInt(const std::string& name, const Actor& source, const std::string& sourceName) {
  auto it = source.intValues.find(sourceName);
  if (it != source.intValues.end()) intValues[name] = it->second;
}

void Actor::SetPosition(Vector2 position) {
  // NaN compares unequal to 0, so it is taken like any other coordinate.
  if (position.x != 0.0f) x = position.x;
  if (position.y != 0.0f) y = position.y;
}
