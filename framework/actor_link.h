// A reference to an actor that knows whether the actor still lives. Actors
// are deleted by the game at the end of an update and, at shut-down, newest
// first; anything kept across frames reaches another actor through a link,
// never through a bare pointer.
#pragma once

#include <memory>

class Actor;

template <typename T>
class ActorLink {
 public:
  ActorLink() = default;
  ActorLink(T* actor) { Reset(actor); }  // NOLINT: links are made from actors freely

  void Reset(T* actor = nullptr) {
    actor_ = actor;
    lifetime_ = actor ? actor->Lifetime() : std::weak_ptr<const void>();
  }
  // The actor, or null once it has been deleted.
  T* get() const { return lifetime_.expired() ? nullptr : actor_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* actor_ = nullptr;
  std::weak_ptr<const void> lifetime_;
};
