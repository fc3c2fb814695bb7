// One reference to a GObject, dropped when the owner goes: a start-up that returns early leaks nothing.
#pragma once

#include <glib-object.h>

#include <utility>

namespace kivo::shell {

template <class T>
class Owned {
 public:
  Owned() = default;
  // Takes the reference the caller holds (from a *_new function); null is allowed.
  explicit Owned(T* object) : object_(object) {}
  ~Owned() { reset(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned(Owned&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Hands the reference to whoever takes it.
  T* release() { return std::exchange(object_, nullptr); }
  void reset() {
    if (object_ != nullptr) g_object_unref(std::exchange(object_, nullptr));
  }

 private:
  T* object_ = nullptr;
};

}  // namespace kivo::shell
