/*
 * Pairs each lock added at the director's dispatcher with one removal: moves hand the lock's
 * number from token to token, and zero marks a token with nothing to give back.
 */
#include "engine/events/InputLock.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

namespace whisk {

InputLock InputLock::take(std::string reason) {
  InputLock lock;
  lock.id_ = Director::getInstance()->getEventDispatcher()->addInputLock(reason);
  // Moved only after addInputLock has read it.
  lock.reason_ = std::move(reason);
  return lock;
}

InputLock::InputLock(InputLock&& other) noexcept
    : id_(std::exchange(other.id_, 0)), reason_(std::move(other.reason_)) {}

InputLock& InputLock::operator=(InputLock&& other) noexcept {
  if (this != &other) {
    release();
    id_ = std::exchange(other.id_, 0);
    reason_ = std::move(other.reason_);
  }
  return *this;
}

InputLock::~InputLock() { release(); }

void InputLock::release() {
  if (id_ == 0) return;
  // Zeroing the number first makes a second release, or the destructor after one, do nothing.
  Director::getInstance()->getEventDispatcher()->removeInputLock(std::exchange(id_, 0));
}

}  // namespace whisk
