/*
 * Deletes an object when release takes its count to zero, and keeps a process-wide tally of live
 * objects through the constructor and destructor. The pool takes over a reference: autorelease
 * stores the pointer without retaining, and drain later gives that count up.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"

namespace whisk {
namespace {
std::atomic<int64_t> liveObjects{0};
}

Ref::Ref() { ++liveObjects; }

Ref::~Ref() { --liveObjects; }

void Ref::retain() {
  WHISK_ASSERT(referenceCount_ > 0, "retain of a released object");
  ++referenceCount_;
}

void Ref::release() {
  WHISK_ASSERT(referenceCount_ > 0, "release of a released object");
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::current().add(this);
  return this;
}

int64_t Ref::liveObjectCount() { return liveObjects.load(); }

AutoreleasePool& AutoreleasePool::current() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::drain() {
  // Swap first: a destructor may autorelease new objects, which belong to the next drain.
  std::vector<Ref*> draining;
  draining.swap(objects_);
  // An object added twice is released twice, so it must own two counts.
  for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace whisk
