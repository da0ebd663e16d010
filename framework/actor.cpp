/*
 * Keeps an actor's named values as shared cells in three maps keyed by name, so a value can be
 * bound into another actor or held past this one's life. Getters and setters find a cell by string
 * view without allocating, and read a fixed absent value when the name is missing. In debug builds
 * they stop at a missing name that the game's own code asked for. The constructor registers the
 * actor with the game and adds five base values; the destructor expires the lifetime token,
 * unregisters and deletes the components.
 */
#include "framework/actor.h"

#include <cstdio>
#include <cstdlib>

#include "app/game.h"
#include "framework/component.h"
#include "platform/kit.h"

namespace {

// A name the game's own code looks up must have been registered: a slip of
// the pen would otherwise read -999 and play on as if nothing were wrong.
template <typename Cell>
Cell* Checked(Cell* cell, Lookup lookup, const char* kind, std::string_view name) {
#ifndef NDEBUG
  if (!cell && lookup == Lookup::kRegistered) {
    std::fprintf(stderr, "no %s named value \"%.*s\" was ever registered on this actor\n", kind,
                 static_cast<int>(name.size()), name.data());
    std::abort();
  }
#else
  (void)lookup;
  (void)kind;
  (void)name;
#endif
  return cell;
}

// The shared cell under `name`, null when absent.
template <typename Map>
const typename Map::mapped_type* FindShared(const Map& values, std::string_view name,
                                            Lookup lookup, const char* kind) {
  auto it = values.find(name);
  // The transparent comparator lets find take the view without building a std::string.
  return Checked(it == values.end() ? nullptr : &it->second, lookup, kind, name);
}

template <typename Map>
auto* FindCell(const Map& values, std::string_view name, Lookup lookup, const char* kind) {
  const auto* shared = FindShared(values, name, lookup, kind);
  // The raw pointer stays valid as long as some shared owner keeps the cell.
  return shared ? shared->get() : nullptr;
}

}  // namespace

// The lifetime token exists before the actor is registered, so a link made to it from then on can
// watch it.
Actor::Actor(Game* game) : game_(game), lifetime_(std::make_shared<char>(0)) {
  game_->AddActor(this);
  AddFloat("X", 0.0f);
  AddFloat("Y", 0.0f);
  AddFloat("vel_X", 0.0f);
  AddFloat("vel_Y", 0.0f);
  AddString("tag", "");
}

Actor::~Actor() {
  // Expired first, so every ActorLink to this actor reads null during the component deletions
  // below.
  lifetime_.reset();
  game_->RemoveActor(this);
  // Deleted one at a time from the back: each delete shrinks the list, so no iterator is held
  // across it.
  while (!components_.empty()) {
    delete components_.back();  // the component erases itself from the list
  }
}

void Actor::ProcessKeyboard(const int*) {}
void Actor::ProcessInput(const int*) {}
void Actor::ProcessMouse(const int*) {}
void Actor::UpdateActor(float) {}
void Actor::SetState(ActorState state) { state_ = state; }

float Actor::GetFloat(std::string_view name, Lookup lookup) const {
  const float* cell = FindCell(floatValues, name, lookup, "float");
  return cell ? *cell : -999.0f;
}

void Actor::SetFloat(std::string_view name, float value, Lookup lookup) {
  float* cell = FindCell(floatValues, name, lookup, "float");
  if (!cell) {
    // Only the float setter reports an absent name; SetInt and SetString skip it silently.
    PrintDebugText("%.*sは存在しません\n", static_cast<int>(name.size()), name.data());
    return;
  }
  *cell = value;
}

float* Actor::GetFloatPtr(std::string_view name, Lookup lookup) {
  return FindCell(floatValues, name, lookup, "float");
}

int* Actor::GetIntPtr(std::string_view name, Lookup lookup) {
  return FindCell(intValues, name, lookup, "int");
}

std::shared_ptr<float> Actor::FloatCell(std::string_view name, Lookup lookup) const {
  const auto* shared = FindShared(floatValues, name, lookup, "float");
  // A copy of the shared pointer, which keeps the cell alive for the holder.
  return shared ? *shared : nullptr;
}

int Actor::GetInt(std::string_view name, Lookup lookup) const {
  const int* cell = FindCell(intValues, name, lookup, "int");
  return cell ? *cell : -999;
}

void Actor::SetInt(std::string_view name, int value, Lookup lookup) {
  if (int* cell = FindCell(intValues, name, lookup, "int")) *cell = value;
}

const std::string& Actor::GetString(std::string_view name, Lookup lookup) const {
  // Static, so the reference returned for an absent name never dangles.
  static const std::string kAbsent = "none";
  const std::string* cell = FindCell(stringValues, name, lookup, "text");
  return cell ? *cell : kAbsent;
}

void Actor::SetString(std::string_view name, std::string_view value, Lookup lookup) {
  if (std::string* cell = FindCell(stringValues, name, lookup, "text")) cell->assign(value);
}

void Actor::AddFloat(const std::string& name, float value) {
  // Replaces any cell under the name; an actor bound to the old cell keeps it and stops sharing
  // with this one.
  floatValues[name] = std::make_shared<float>(value);
}

void Actor::AddInt(const std::string& name, int value) {
  intValues[name] = std::make_shared<int>(value);
}

void Actor::AddString(const std::string& name, const std::string& value) {
  stringValues[name] = std::make_shared<std::string>(value);
}

void Actor::BindFloat(const std::string& name, const Actor& source, const std::string& sourceName) {
  // An absent source name binds nothing and leaves this actor's cell as it was.
  if (auto cell = source.FloatCell(sourceName)) floatValues[name] = std::move(cell);
}

void Actor::BindInt(const std::string& name, const Actor& source, const std::string& sourceName) {
  const auto* cell = FindShared(source.intValues, sourceName, Lookup::kRegistered, "int");
  if (cell) intValues[name] = *cell;
}

void Actor::SetPosition(Vector2 position) {
  // NaN compares unequal to 0, so it is taken like any other coordinate.
  if (position.x != 0.0f) x = position.x;
  if (position.y != 0.0f) y = position.y;
}
