// Event listeners: a call-back set registered with the dispatcher, by kind.
//
// A listener is registered once, either with scene-graph priority (attached to a node: the node drawn
// on top is asked first, and the listener pauses and resumes with the node's exit and enter) or with a
// fixed priority (negative: before every scene-graph listener, positive: after). Its enabled flag
// switches it off without unregistering it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

namespace whisk {

class Node;
class Touch;

class EventListener : public Ref {
 public:
  enum class Type { touchOneByOne, touchAllAtOnce, keyboard, acceleration, custom };

  Type getType() const { return type_; }
  // Listeners of one id are ordered together; custom listeners use their event name.
  const std::string& getListenerId() const { return listenerId_; }

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  bool isRegistered() const { return registered_; }
  bool isPaused() const { return paused_; }
  Node* getAssociatedNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }

 protected:
  EventListener(Type type, std::string listenerId) : type_(type), listenerId_(std::move(listenerId)) {}
  void setListenerId(std::string listenerId) { listenerId_ = std::move(listenerId); }

 private:
  friend class EventDispatcher;
  Type type_;
  std::string listenerId_;
  bool enabled_ = true;
  bool registered_ = false;
  bool paused_ = false;
  Node* node_ = nullptr;  // not retained: the node removes its listeners when it dies
  int fixedPriority_ = 0;
  uint64_t orderOfRegistration_ = 0;
};

// One finger at a time: a listener claims a touch by returning true from onTouchBegan; the touch's
// moved, ended and cancelled events then go to it alone among one-by-one listeners.
class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  EventListenerTouchOneByOne() : EventListener(Type::touchOneByOne, "__touch_one_by_one") {}
  bool init() { return true; }

  // A swallowing listener hides the touches it claims from every listener after it.
  void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
  bool isSwallowTouches() const { return swallowTouches_; }
  const std::vector<Touch*>& getClaimedTouches() const { return claimedTouches_; }

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

 private:
  friend class EventDispatcher;
  bool swallowTouches_ = false;
  std::vector<Touch*> claimedTouches_;
};

// Every finger at once: receives the touches no one-by-one listener swallowed.
class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static EventListenerTouchAllAtOnce* create();
  EventListenerTouchAllAtOnce() : EventListener(Type::touchAllAtOnce, "__touch_all_at_once") {}
  bool init() { return true; }

  using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
  Handler onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();
  EventListenerKeyboard() : EventListener(Type::keyboard, "__keyboard") {}
  bool init() { return true; }

  std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
  std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};

class EventListenerAcceleration : public EventListener {
 public:
  using Handler = std::function<void(Acceleration*, Event*)>;
  static EventListenerAcceleration* create(Handler handler);
  EventListenerAcceleration() : EventListener(Type::acceleration, "__acceleration") {}
  bool init(Handler handler) {
    onAcceleration = std::move(handler);
    return static_cast<bool>(onAcceleration);
  }

  Handler onAcceleration;
};

class EventListenerCustom : public EventListener {
 public:
  using Handler = std::function<void(EventCustom*)>;
  static EventListenerCustom* create(const std::string& eventName, Handler handler);
  EventListenerCustom() : EventListener(Type::custom, "") {}
  bool init(const std::string& eventName, Handler handler);

  Handler onEvent;
};

}  // namespace whisk
