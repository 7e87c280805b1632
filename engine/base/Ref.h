// Ref: intrusive reference counting for every object of the scene graph, plus the autorelease pool.
//
// A new Ref starts with a count of one owned by its creator. Static `create` factories call
// `autorelease()`, handing that count to the pool, which releases it when the frame ends: an object
// nobody retained by then is deleted. Parents retain children, actions retain their targets while
// running, listeners are owned by the dispatcher. C++ owners outside the tree hold a RefPtr.
// Single-threaded by design: everything runs on the UI thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace whisk {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  void release();
  // Hands one reference to the current autorelease pool; returns this for chaining.
  Ref* autorelease();
  uint32_t getReferenceCount() const { return referenceCount_; }

  // Number of Ref objects alive in the process (tests use it to prove nothing leaks).
  static int64_t liveObjectCount();

 protected:
  Ref();

 private:
  uint32_t referenceCount_ = 1;
};

// The pool that `autorelease` fills. The director drains it once per frame; tests drain it by hand.
class AutoreleasePool {
 public:
  static AutoreleasePool& current();

  void add(Ref* object) { objects_.push_back(object); }
  // Releases every object added so far. Objects autoreleased while draining go into the next drain.
  void drain();
  bool contains(const Ref* object) const;
  size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
};

// Constructs T, makes it ready with `ready(object)`, and returns it autoreleased, or deletes it and returns
// null when that fails. The one body of every `create` factory; a type made ready by more than its init()
// (a layer's init and its file) passes those calls here.
template <typename T, typename Ready>
T* createAutoreleasedBy(Ready&& ready) {
  T* object = new T();
  if (ready(object)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

// Constructs T, runs its init(args...), and returns it autoreleased, or null when init() fails. (Written
// out rather than through createAutoreleasedBy, so a class that befriends this one alone still builds.)
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new T();
  if (object->init(static_cast<Args&&>(args)...)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

}  // namespace whisk
