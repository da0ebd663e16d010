// The base of every game object: position, shown flag, components and named
// values. An actor registers itself with the game when made and is deleted by
// the game at the end of the update in which it is found dead.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/vector2.h"

class Game;
class Component;

using ActorState = uint8_t;  // 0 alive, anything else dead

// What a look-up of a named value expects. The game's own code names only
// values a constructor registered: any other name is a slip that debug
// builds stop at (release builds read the absent value and write nothing).
// Scripts, data files and tests may name anything.
enum class Lookup { kRegistered, kMayBeAbsent };

class Actor {
 public:
  explicit Actor(Game* game);
  virtual ~Actor();
  Actor(const Actor&) = delete;
  Actor& operator=(const Actor&) = delete;

  virtual void ProcessKeyboard(const int* keys);
  virtual void ProcessInput(const int* buttons);
  virtual void ProcessMouse(const int* mouse);
  virtual void UpdateActor(float deltaTime);
  virtual void SetState(ActorState state);

  // Named values. Absent names read as -999, -999.0 or "none" and create
  // nothing. Look-ups take views, so reading a value never allocates.
  float GetFloat(std::string_view name, Lookup lookup = Lookup::kRegistered) const;
  void SetFloat(std::string_view name, float value, Lookup lookup = Lookup::kRegistered);
  float* GetFloatPtr(std::string_view name, Lookup lookup = Lookup::kRegistered);
  int* GetIntPtr(std::string_view name, Lookup lookup = Lookup::kRegistered);
  // The cell itself, for holders that must keep it beyond this actor's life;
  // null when absent.
  std::shared_ptr<float> FloatCell(std::string_view name,
                                   Lookup lookup = Lookup::kRegistered) const;
  int GetInt(std::string_view name, Lookup lookup = Lookup::kRegistered) const;
  void SetInt(std::string_view name, int value, Lookup lookup = Lookup::kRegistered);
  // The cell itself, valid while the actor lives; a shared "none" when
  // absent.
  const std::string& GetString(std::string_view name, Lookup lookup = Lookup::kRegistered) const;
  void SetString(std::string_view name, std::string_view value,
                 Lookup lookup = Lookup::kRegistered);

  // Registration by constructors: a new cell under the name.
  void AddFloat(const std::string& name, float value);
  void AddInt(const std::string& name, int value);
  void AddString(const std::string& name, const std::string& value);

  // Makes this actor's `name` share `source`'s cell `sourceName`: a write
  // through either is seen by both, and the cell outlives either actor.
  void BindFloat(const std::string& name, const Actor& source, const std::string& sourceName);
  void BindInt(const std::string& name, const Actor& source, const std::string& sourceName);

  // A coordinate of exactly 0 leaves that axis as it is.
  void SetPosition(Vector2 position);

  Game* game() const { return game_; }
  ActorState state() const { return state_; }
  bool alive() const { return state_ == 0; }
  std::vector<Component*>& components() { return components_; }

  // Expires when the actor is deleted; what ActorLink watches.
  std::weak_ptr<const void> Lifetime() const { return lifetime_; }

  float x = 0.0f;
  float y = 0.0f;
  uint8_t visible = 1;

 protected:
  std::map<std::string, std::shared_ptr<float>, std::less<>> floatValues;
  std::map<std::string, std::shared_ptr<int>, std::less<>> intValues;
  std::map<std::string, std::shared_ptr<std::string>, std::less<>> stringValues;

 private:
  Game* game_;
  std::vector<Component*> components_;  // owned, in update order
  ActorState state_ = 0;
  std::shared_ptr<const void> lifetime_;
};
