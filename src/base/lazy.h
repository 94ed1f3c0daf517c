// An object made on first use and destroyed when its module unloads, for the libraries that are
// loaded and freed again and again (the link library for each connection, a plug-in for each
// run). A guarded local static would do the same, but in a library the first guarded static of
// each load has the thread runtime keep a record of the calling thread, with a thread handle and
// an event, that outlives the unload. Declare one at namespace scope: it is constant-initialised,
// so it is usable before the module's other objects are made. Not for an object that two threads
// may be first to use at once.
#pragma once

#include <memory>

namespace tess {

template <typename T>
class Lazy {
 public:
  constexpr Lazy() = default;

  T& get() {
    if (!object_) object_ = std::make_unique<T>();
    return *object_;
  }

 private:
  std::unique_ptr<T> object_;
};

}  // namespace tess
