// Events delivered by the dispatcher: touches, keys, accelerometer readings and custom named events.
#pragma once

#include <string>
#include <vector>

namespace whisk {

class Node;
class Touch;

class Event {
 public:
  enum class Type { Touch, Keyboard, Acceleration, Custom };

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
  enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

  EventTouch(EventCode code, std::vector<Touch*> touches)
      : Event(Type::Touch), code_(code), touches_(std::move(touches)) {}
  EventCode getEventCode() const { return code_; }
  const std::vector<Touch*>& getTouches() const { return touches_; }

 private:
  EventCode code_;
  std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
 public:
  // The host maps Escape, Backspace and the Android back key to KEY_BACK.
  enum class KeyCode {
    KEY_NONE, KEY_BACK, KEY_ENTER, KEY_SPACE, KEY_TAB,
    KEY_LEFT_ARROW, KEY_RIGHT_ARROW, KEY_UP_ARROW, KEY_DOWN_ARROW,
    KEY_F11, KEY_OTHER
  };

  EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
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
      : Event(Type::Acceleration), acceleration_(acceleration) {}
  const Acceleration& getAcceleration() const { return acceleration_; }
  Acceleration* getAccelerationPointer() { return &acceleration_; }

 private:
  Acceleration acceleration_;
};

class EventCustom : public Event {
 public:
  explicit EventCustom(std::string name) : Event(Type::Custom), name_(std::move(name)) {}
  const std::string& getEventName() const { return name_; }
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }

 private:
  std::string name_;
  void* userData_ = nullptr;
};

}  // namespace whisk
