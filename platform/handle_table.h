// The objects behind the kit's handles, one table per kind. A handle carries
// its kind in the top bits and an index from 1 below them, so 0 is never a
// handle and one release operation can tell the kinds apart. Indices are not
// reused: a released handle stays invalid instead of reaching a newer object.
#pragma once

#include <unordered_map>
#include <utility>

namespace kit {

template <typename T>
class HandleTable {
 public:
  explicit HandleTable(int kind) : kind_(kind) {}

  // The new object's handle, -1 when the table has run out of indices.
  int Add(T value) {
    if (nextIndex_ > kMaxIndex) {
      return -1;
    }
    const int index = nextIndex_++;
    objects_.emplace(index, std::move(value));
    return (kind_ << kKindShift) | index;
  }

  T* Find(int handle) {
    if (handle <= 0 || (handle >> kKindShift) != kind_) {
      return nullptr;
    }
    auto it = objects_.find(handle & kMaxIndex);
    return it == objects_.end() ? nullptr : &it->second;
  }

  bool Remove(int handle) {
    if (Find(handle) == nullptr) {
      return false;
    }
    objects_.erase(handle & kMaxIndex);
    return true;
  }

  void Clear() { objects_.clear(); }

 private:
  static constexpr int kKindShift = 24;
  static constexpr int kMaxIndex = (1 << kKindShift) - 1;

  int kind_;
  int nextIndex_ = 1;
  std::unordered_map<int, T> objects_;
};

}  // namespace kit
