// InputLock: touch input off while anyone holds a lock, owned by whoever took it.
//
// A move-only token. Touch input is off while at least one InputLock is held anywhere: the event
// dispatcher counts the held locks and delivers no touch while the count is above zero (keys, tilts and
// custom events still arrive, so the back key works during a pour). Destroying or releasing the token
// gives its share back, so an owner that goes away — a screen left mid-animation, a transition cut short —
// can never leave the game without touch. Each lock carries a reason, shown in the log line written when
// a touch is turned away and in EventDispatcher::getInputLockReasons().
// It replaced the dispatcher's old on/off switch, which any owner could turn back on under another.
#pragma once

#include <cstdint>
#include <string>

namespace whisk {

class InputLock {
 public:
  InputLock() = default;                       // holds nothing
  static InputLock take(std::string reason);   // the reason shows in the debug log
  InputLock(InputLock&& other) noexcept;
  InputLock& operator=(InputLock&& other) noexcept;  // releases what this one held first
  InputLock(const InputLock&) = delete;
  InputLock& operator=(const InputLock&) = delete;
  ~InputLock();                                // releases

  void release();
  bool held() const { return id_ != 0; }
  const std::string& reason() const { return reason_; }

 private:
  uint64_t id_ = 0;  // the dispatcher's number for this lock; 0 when nothing is held
  std::string reason_;
};

}  // namespace whisk
