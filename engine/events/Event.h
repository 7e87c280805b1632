// Events delivered by the dispatcher: touches, keys, accelerometer readings and custom named events.
#pragma once

#include <string>
#include <vector>

#include "engine/events/Touch.h"  // TouchPhase

namespace whisk {

class Node;
class Touch;

class Event {
 public:
  enum class Type { touch, keyboard, acceleration, custom };

  explicit Event(Type type) : type_(type) {}
  virtual ~Event() = default;

  Type getType() const { return type_; }
  // No listener after the current one receives this event.
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  // The node of the listener being called (null for fixed-priority listeners).
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* node) { currentTarget_ = node; }

 private:
  Type type_;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
 public:
  EventTouch(TouchPhase phase, std::vector<Touch*> touches)
      : Event(Type::touch), phase_(phase), touches_(std::move(touches)) {}
  TouchPhase getPhase() const { return phase_; }
  const std::vector<Touch*>& getTouches() const { return touches_; }

 private:
  TouchPhase phase_;
  std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
 public:
  // The host maps Escape, Backspace and the Android back key to KeyCode::back.
  enum class KeyCode {
    none, back, enter, space, tab,
    leftArrow, rightArrow, upArrow, downArrow,
    f11, other
  };

  EventKeyboard(KeyCode key, bool pressed) : Event(Type::keyboard), key_(key), pressed_(pressed) {}
  KeyCode getKeyCode() const { return key_; }
  bool isPressed() const { return pressed_; }

 private:
  KeyCode key_;
  bool pressed_;
};

// One accelerometer reading in g (gravity on the screen's axes: x right, y up, z out of the screen).
struct Acceleration {
  double x = 0, y = 0, z = 0;
  double timestamp = 0;
};

class EventAcceleration : public Event {
 public:
  explicit EventAcceleration(const Acceleration& acceleration)
      : Event(Type::acceleration), acceleration_(acceleration) {}
  const Acceleration& getAcceleration() const { return acceleration_; }
  Acceleration* getAccelerationPointer() { return &acceleration_; }

 private:
  Acceleration acceleration_;
};

class EventCustom : public Event {
 public:
  explicit EventCustom(std::string name) : Event(Type::custom), name_(std::move(name)) {}
  const std::string& getEventName() const { return name_; }
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }

 private:
  std::string name_;
  void* userData_ = nullptr;
};

}  // namespace whisk
