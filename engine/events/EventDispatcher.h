// EventDispatcher: delivers touches, keys, accelerometer readings and custom events to listeners.
//
// Order, for every kind: fixed priorities below zero (lowest first), then scene-graph listeners (the
// node drawn on top first, i.e. the reverse of drawing order in the running scene), then fixed
// priorities above zero. One-by-one touch listeners claim a touch on began; its moved, ended and
// cancelled events go only to the claimer, and a swallowing claimer hides the touch from everything
// after it, all-at-once listeners included. Listeners may be added or removed from inside a call-back:
// a listener added during a dispatch does not receive that event; a removed one is never called again.
// Touch input is off while any InputLock is held (engine/events/InputLock.h): the dispatcher counts the
// locks and turns touches away, letting the finished touches of claimers go without telling them. This
// is the one switch for touch input; keys, tilts and custom events are always delivered.
// Depends on: the scene graph (for drawing order) and the director (for the running scene).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

namespace whisk {

class Node;

class EventDispatcher : public Ref {
 public:
  EventDispatcher();
  ~EventDispatcher() override;

  // --- registration -------------------------------------------------------------------------------
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // fixedPriority must not be 0 (0 is the scene graph's place in the order).
  void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
  EventListenerCustom* addCustomEventListener(const std::string& eventName, EventListenerCustom::Handler handler);
  void setPriority(EventListener* listener, int fixedPriority);

  void removeEventListener(EventListener* listener);
  void removeEventListenersForType(EventListener::Type type);
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeCustomEventListeners(const std::string& eventName);
  void removeAllEventListeners();

  void pauseEventListenersForTarget(Node* node, bool recursive = false);
  void resumeEventListenersForTarget(Node* node, bool recursive = false);

  // --- dispatch -----------------------------------------------------------------------------------
  void dispatchEvent(Event* event);
  // Input locks (taken through InputLock, which calls these): an id per lock, never 0.
  uint64_t addInputLock(const std::string& reason);
  void removeInputLock(uint64_t id);
  bool isTouchLocked() const { return !inputLocks_.empty(); }
  size_t getInputLockCount() const { return inputLocks_.size(); }
  // The reasons of the held locks, oldest first, joined by ", " (for log lines and tests).
  std::string getInputLockReasons() const;
  // Forgets every lock (a fresh engine); tokens still held release nothing afterwards.
  void clearInputLocks() { inputLocks_.clear(); }
  void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

  bool hasEventListener(const std::string& listenerId) const;
  size_t getListenerCount() const;
  // The scene-graph listeners of a node, in registration order.
  std::vector<EventListener*> getListenersForTarget(const Node* node) const;

 private:
  struct ListenerList {
    std::vector<EventListener*> fixed;       // sorted by priority, then registration
    std::vector<EventListener*> sceneGraph;  // sorted top-most node first
    bool fixedDirty = false;
    uint64_t sceneGraphRevision = 0;
    bool sceneGraphDirty = false;
  };

  void addListener(EventListener* listener);
  void sortList(ListenerList& list);
  void refreshNodeOrder();
  // The listeners of one id in dispatch order, as a snapshot safe against changes during the walk.
  std::vector<EventListener*> orderedSnapshot(const std::string& listenerId);
  void dispatchTouchEvent(EventTouch* event);
  // A touch turned away by a lock: claims of finished touches are dropped, nobody is called.
  void turnAwayTouchEvent(EventTouch* event);
  // Calls `fn` for each live listener in order until it returns true or the event is stopped.
  template <typename Fn>
  void forEachListener(const std::vector<EventListener*>& listeners, Event* event, Fn&& fn);
  void releaseLater(EventListener* listener);

  std::unordered_map<std::string, ListenerList> lists_;
  std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
  std::unordered_map<const Node*, int> nodeOrder_;  // drawing order in the running scene
  uint64_t nodeOrderRevision_ = ~0ull;
  uint64_t registrations_ = 0;
  int dispatchDepth_ = 0;
  std::vector<EventListener*> removedDuringDispatch_;
  std::map<uint64_t, std::string> inputLocks_;
  uint64_t nextInputLock_ = 0;
};

}  // namespace whisk
