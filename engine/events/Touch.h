// Touch: one finger on the screen, in design coordinates (origin bottom left, y up).
// The touch input keeps one Touch object per finger id from began to ended, so listeners can compare
// pointers and read where the finger started and where it was on the previous event.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace whisk {

// The phases of a touch. Listeners, widgets and scroll views all speak of a touch with this one enum.
enum class TouchPhase { began, moved, ended, cancelled };

class Touch : public Ref {
 public:
  static Touch* create(int id, const Vec2& location);

  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previousLocation_; }
  Vec2 getStartLocation() const { return startLocation_; }
  // Movement since the previous event of this finger.
  Vec2 getDelta() const { return location_ - previousLocation_; }

  // Moves the finger: the current location becomes the previous one.
  void moveTo(const Vec2& location) {
    previousLocation_ = location_;
    location_ = location;
  }

  bool init(int id, const Vec2& location) {
    id_ = id;
    location_ = previousLocation_ = startLocation_ = location;
    return true;
  }

 private:
  int id_ = 0;
  Vec2 location_, previousLocation_, startLocation_;
};

}  // namespace whisk
