/*
 * Keeps event listeners in one list per listener id and calls them in priority order when an event
 * arrives. Registration retains a listener and files it under its id, and under its node if it has
 * one; removal undoes both. dispatchEvent() takes an ordered snapshot of the matching list and
 * walks it, so handlers can change the registrations meanwhile. The flags on each listener are
 * checked again just before its call, and the final release of removed listeners waits until the
 * outermost dispatch ends. Touches take a separate path, with claims, swallowing and input locks.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace whisk {

EventDispatcher::EventDispatcher() = default;

// Gives back the reference that addListener() took on each listener still registered.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// --- registration ----------------------------------------------------------------------------------

void EventDispatcher::addListener(EventListener* listener) {
  // This reference is balanced by the release in releaseLater(), so a registered listener stays
  // alive even if its creator lets go of it.
  listener->retain();
  listener->registered_ = true;
  // The number breaks ties between scene-graph listeners whose nodes have the same place in the
  // drawing order.
  listener->orderOfRegistration_ = ++registrations_;
  ListenerList& list = lists_[listener->getListenerId()];
  if (listener->node_) {
    list.sceneGraph.push_back(listener);
    list.sceneGraphDirty = true;
    // Second index over the same listeners, used for per-node removal, pausing and lookup. It must
    // stay in step with lists_, since both hold raw pointers.
    byNode_[listener->node_].push_back(listener);
  } else {
    list.fixed.push_back(listener);
    list.fixedDirty = true;
  }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!listener || !node) {
    log("EventDispatcher: a scene-graph listener needs a listener and a node");
    return;
  }
  if (listener->registered_) {
    log("EventDispatcher: the listener is already registered");
    return;
  }
  // node_ must be set before addListener(), which picks the scene-graph or the fixed list by it.
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  // A listener of a node that is not on stage waits until the node enters.
  listener->paused_ = !node->isRunning();
  addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
  if (!listener) {
    log("EventDispatcher: the listener is null");
    return;
  }
  if (listener->registered_) {
    log("EventDispatcher: the listener is already registered");
    return;
  }
  if (fixedPriority == 0) {
    log("EventDispatcher: fixed priority 0 is reserved for the scene graph; using 1");
    fixedPriority = 1;
  }
  listener->node_ = nullptr;
  listener->fixedPriority_ = fixedPriority;
  listener->paused_ = false;
  addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             EventListenerCustom::Handler handler) {
  EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(handler));
  if (listener) addEventListenerWithFixedPriority(listener, 1);
  return listener;
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
  if (!listener || !listener->registered_ || listener->node_) {
    log("EventDispatcher::setPriority: only registered fixed-priority listeners have a priority");
    return;
  }
  listener->fixedPriority_ = fixedPriority == 0 ? 1 : fixedPriority;
  // Only marks the list; the sort happens at the next snapshot, so a dispatch already walking its
  // snapshot keeps the old order.
  lists_[listener->getListenerId()].fixedDirty = true;
}

void EventDispatcher::releaseLater(EventListener* listener) {
  // A dispatch in progress holds raw pointers to its snapshot; release once it is over.
  if (dispatchDepth_ > 0) {
    removedDuringDispatch_.push_back(listener);
  } else {
    listener->release();
  }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener) return;
  if (!listener->registered_) {
    log("EventDispatcher::removeEventListener: the listener is not registered");
    return;
  }
  // Cleared first because a running dispatch may still have this listener in its snapshot, and
  // this flag is what makes it skip the entry.
  listener->registered_ = false;
  auto erase = [listener](std::vector<EventListener*>& v) {
    v.erase(std::remove(v.begin(), v.end(), listener), v.end());
  };
  auto listIt = lists_.find(listener->getListenerId());
  if (listIt != lists_.end()) {
    erase(listIt->second.fixed);
    erase(listIt->second.sceneGraph);
    // While a dispatch runs, an emptied list stays in the map, which is why hasEventListener()
    // also looks at the contents.
    if (listIt->second.fixed.empty() && listIt->second.sceneGraph.empty() && dispatchDepth_ == 0) {
      lists_.erase(listIt);
    }
  }
  if (listener->node_) {
    auto nodeIt = byNode_.find(listener->node_);
    if (nodeIt != byNode_.end()) {
      erase(nodeIt->second);
      if (nodeIt->second.empty()) byNode_.erase(nodeIt);
    }
    // Reset only after the byNode_ lookup above, which needs it as the key.
    listener->node_ = nullptr;
  }
  if (listener->type_ == EventListener::Type::touchOneByOne) {
    // Drops the claims so that a listener registered again later does not start out owning old
    // touches.
    static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches_.clear();
  }
  // Must stay the last step: outside a dispatch this may destroy the listener.
  releaseLater(listener);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
  // Collected first and removed afterwards, because removeEventListener() erases from the vectors,
  // and possibly the map entry, being iterated here.
  std::vector<EventListener*> doomed;
  for (auto& [id, list] : lists_) {
    for (EventListener* l : list.fixed) if (l->type_ == type) doomed.push_back(l);
    for (EventListener* l : list.sceneGraph) if (l->type_ == type) doomed.push_back(l);
  }
  for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  auto it = byNode_.find(node);
  if (it != byNode_.end()) {
    // A copy is needed: each removal shrinks the original vector, and the last one erases its map
    // entry.
    std::vector<EventListener*> doomed = it->second;
    for (EventListener* l : doomed) removeEventListener(l);
  }
  if (recursive) {
    for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
  }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
  auto it = lists_.find(eventName);
  if (it == lists_.end()) return;
  std::vector<EventListener*> doomed = it->second.fixed;
  doomed.insert(doomed.end(), it->second.sceneGraph.begin(), it->second.sceneGraph.end());
  for (EventListener* l : doomed) {
    // Lists are keyed by plain strings, so a name such as "__keyboard" would find the keyboard
    // list; the type test leaves those listeners alone.
    if (l->type_ == EventListener::Type::custom) removeEventListener(l);
  }
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<EventListener*> doomed;
  for (auto& [id, list] : lists_) {
    doomed.insert(doomed.end(), list.fixed.begin(), list.fixed.end());
    doomed.insert(doomed.end(), list.sceneGraph.begin(), list.sceneGraph.end());
  }
  for (EventListener* l : doomed) removeEventListener(l);
}

// Pausing only sets a flag: the listeners keep their place in the lists and their claims. Dispatch
// reads the flag before each call, so a pause made by a handler already affects the listeners
// still to come in the same event.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  auto it = byNode_.find(node);
  if (it != byNode_.end()) {
    for (EventListener* l : it->second) l->paused_ = true;
  }
  if (recursive) {
    for (Node* child : node->getChildren()) pauseEventListenersForTarget(child, true);
  }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  auto it = byNode_.find(node);
  if (it != byNode_.end()) {
    for (EventListener* l : it->second) l->paused_ = false;
  }
  if (recursive) {
    for (Node* child : node->getChildren()) resumeEventListenersForTarget(child, true);
  }
}

bool EventDispatcher::hasEventListener(const std::string& listenerId) const {
  auto it = lists_.find(listenerId);
  // Finding the id is not enough, since a list emptied during a dispatch may still be in the map.
  return it != lists_.end() && (!it->second.fixed.empty() || !it->second.sceneGraph.empty());
}

size_t EventDispatcher::getListenerCount() const {
  size_t count = 0;
  for (const auto& [id, list] : lists_) count += list.fixed.size() + list.sceneGraph.size();
  return count;
}

std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* node) const {
  auto it = byNode_.find(node);
  return it == byNode_.end() ? std::vector<EventListener*>() : it->second;
}

// --- ordering --------------------------------------------------------------------------------------

void EventDispatcher::refreshNodeOrder() {
  // The walk over the whole scene is repeated only when the scene graph's revision has moved on;
  // until then all lists share the cached numbers.
  if (nodeOrderRevision_ == Node::sceneGraphRevision()) return;
  nodeOrder_.clear();
  int order = 0;
  // Drawing order: children with negative z, the node, then the other children.
  std::function<void(Node*)> walk = [&](Node* node) {
    // The loops below stop at the first child whose z is not negative, so the children must be in
    // order before they are read.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i]);
    // Numbers start at 1, leaving 0 for nodes that are not in the running scene. For a root with
    // child A at z -1 and child B at z 0, A gets 1, the root 2 and B 3, so their listeners are
    // called in the order B, root, A.
    nodeOrder_[node] = ++order;
    for (; i < children.size(); ++i) walk(children[i]);
  };
  // Without a running scene the map stays empty, and scene-graph listeners then fall back to
  // registration order.
  if (Node* root = Director::getInstance()->getRunningScene()) walk(root);
  nodeOrderRevision_ = Node::sceneGraphRevision();
}

void EventDispatcher::sortList(ListenerList& list) {
  if (list.fixedDirty) {
    std::stable_sort(list.fixed.begin(), list.fixed.end(), [](const EventListener* a, const EventListener* b) {
      return a->fixedPriority_ < b->fixedPriority_;
    });
    list.fixedDirty = false;
  }
  // Two things make the order stale: a new listener sets the dirty flag, and a change in the node
  // tree moves the revision. The first alone does not renumber the nodes, as refreshNodeOrder()
  // returns early when its revision still matches.
  if (!list.sceneGraph.empty() && (list.sceneGraphDirty || list.sceneGraphRevision != Node::sceneGraphRevision())) {
    refreshNodeOrder();
    auto orderOf = [this](const EventListener* l) {
      auto it = nodeOrder_.find(l->node_);
      return it == nodeOrder_.end() ? 0 : it->second;  // off stage: last
    };
    std::stable_sort(list.sceneGraph.begin(), list.sceneGraph.end(),
                     [&](const EventListener* a, const EventListener* b) {
                       int oa = orderOf(a), ob = orderOf(b);
                       // The higher number was drawn later and so lies on top; it goes first.
                       if (oa != ob) return oa > ob;
                       return a->orderOfRegistration_ < b->orderOfRegistration_;
                     });
    list.sceneGraphRevision = Node::sceneGraphRevision();
    list.sceneGraphDirty = false;
  }
}

// Returns a copy, so handlers may change the lists while it is walked. Its raw pointers are
// protected from removal only while dispatchDepth_ is above zero, so call this only from within a
// dispatch.
std::vector<EventListener*> EventDispatcher::orderedSnapshot(const std::string& listenerId) {
  std::vector<EventListener*> ordered;
  auto it = lists_.find(listenerId);
  if (it == lists_.end()) return ordered;
  ListenerList& list = it->second;
  sortList(list);
  ordered.reserve(list.fixed.size() + list.sceneGraph.size());
  // Finds the point where the scene-graph listeners are slotted in. This relies on the sort above
  // and on 0 never being stored, as both places that set a fixed priority turn 0 into 1. With
  // fixed priorities -5, 1 and 2 the result is -5, the scene-graph listeners, 1, 2.
  auto firstPositive = std::find_if(list.fixed.begin(), list.fixed.end(),
                                    [](const EventListener* l) { return l->fixedPriority_ > 0; });
  ordered.insert(ordered.end(), list.fixed.begin(), firstPositive);
  ordered.insert(ordered.end(), list.sceneGraph.begin(), list.sceneGraph.end());
  ordered.insert(ordered.end(), firstPositive, list.fixed.end());
  return ordered;
}

// --- dispatch --------------------------------------------------------------------------------------

template <typename Fn>
void EventDispatcher::forEachListener(const std::vector<EventListener*>& listeners, Event* event, Fn&& fn) {
  for (EventListener* listener : listeners) {
    // Checked for each listener at its turn rather than when the snapshot is made, because an
    // earlier handler may have removed, paused or disabled it.
    if (!listener->registered_ || listener->paused_ || !listener->enabled_) continue;
    event->setCurrentTarget(listener->node_);
    if (fn(listener) || event->isStopped()) break;
  }
}

namespace {
std::string listenerIdFor(const Event* event) {
  switch (event->getType()) {
    case Event::Type::keyboard: return "__keyboard";
    case Event::Type::acceleration: return "__acceleration";
    // Custom events have no common list; each event name is its own key, as in
    // removeCustomEventListeners().
    case Event::Type::custom: return static_cast<const EventCustom*>(event)->getEventName();
    case Event::Type::touch: return "";
  }
  return "";
}
}  // namespace

void EventDispatcher::dispatchEvent(Event* event) {
  if (!event) return;
  // Counts nested dispatches, since a handler may dispatch another event. While it is above zero,
  // removed listeners are parked instead of released.
  ++dispatchDepth_;
  // A handler may drop the last outside reference to the dispatcher; this one keeps the members
  // valid until the clean-up below is done.
  RefPtr<EventDispatcher> keep(this);
  if (event->getType() == Event::Type::touch) {
    // The lock is tested once per event, so a lock taken by a handler does not cut short the touch
    // event being delivered but applies from the next one.
    if (isTouchLocked()) {
      turnAwayTouchEvent(static_cast<EventTouch*>(event));
    } else {
      dispatchTouchEvent(static_cast<EventTouch*>(event));
    }
  } else {
    std::vector<EventListener*> listeners = orderedSnapshot(listenerIdFor(event));
    forEachListener(listeners, event, [event](EventListener* listener) {
      switch (event->getType()) {
        case Event::Type::keyboard: {
          auto* keyboard = static_cast<EventListenerKeyboard*>(listener);
          auto* key = static_cast<EventKeyboard*>(event);
          auto& handler = key->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
          if (handler) handler(key->getKeyCode(), event);
          break;
        }
        case Event::Type::acceleration: {
          auto* accelerometer = static_cast<EventListenerAcceleration*>(listener);
          if (accelerometer->onAcceleration) {
            // The handler gets a pointer to the reading inside the event, so a change it makes
            // there is seen by the listeners after it.
            accelerometer->onAcceleration(static_cast<EventAcceleration*>(event)->getAccelerationPointer(), event);
          }
          break;
        }
        case Event::Type::custom: {
          auto* custom = static_cast<EventListenerCustom*>(listener);
          if (custom->onEvent) custom->onEvent(static_cast<EventCustom*>(event));
          break;
        }
        case Event::Type::touch: break;
      }
      // Returning false keeps the walk going; for these events only stopPropagation() ends it
      // early.
      return false;
    });
  }
  // Only the outermost dispatch releases, as the outer ones still walk snapshots that may contain
  // these listeners. The list is swapped out first because a release can run destructor code that
  // calls back into the dispatcher.
  if (--dispatchDepth_ == 0) {
    std::vector<EventListener*> removed;
    removed.swap(removedDuringDispatch_);
    for (EventListener* listener : removed) listener->release();
  }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
  // The event lives on the stack, so handlers must not keep a pointer to it after they return.
  EventCustom event(eventName);
  event.setUserData(userData);
  dispatchEvent(&event);
}

// --- input locks -----------------------------------------------------------------------------------

uint64_t EventDispatcher::addInputLock(const std::string& reason) {
  // The counter is not reset by clearInputLocks(), so a token left over from before cannot release
  // a lock taken later.
  uint64_t id = ++nextInputLock_;
  inputLocks_.emplace(id, reason);
  return id;
}

// An id that is unknown or already removed has no effect.
void EventDispatcher::removeInputLock(uint64_t id) { inputLocks_.erase(id); }

std::string EventDispatcher::getInputLockReasons() const {
  std::string reasons;
  // The map is sorted by id and ids only grow, which gives the order of locking.
  for (const auto& [id, reason] : inputLocks_) {
    if (!reasons.empty()) reasons += ", ";
    reasons += reason;
  }
  return reasons;
}

void EventDispatcher::turnAwayTouchEvent(EventTouch* event) {
  const TouchPhase code = event->getPhase();
  // Logged on began only, so a finger moving under a lock does not fill the log.
  if (code == TouchPhase::began) {
    log("EventDispatcher: a touch was turned away: input locked (%s)", getInputLockReasons().c_str());
  }
  // Claims survive moves made under a lock. If the lock goes before the finger lifts, the claimer
  // receives the remaining moved and ended events as usual.
  if (code != TouchPhase::ended && code != TouchPhase::cancelled) return;
  auto it = lists_.find("__touch_one_by_one");
  if (it == lists_.end()) return;
  // The live lists can be walked without a snapshot because no handler is called here.
  for (auto* group : {&it->second.fixed, &it->second.sceneGraph}) {
    for (EventListener* base : *group) {
      auto& claimed = static_cast<EventListenerTouchOneByOne*>(base)->claimedTouches_;
      for (Touch* touch : event->getTouches()) {
        // Claims are plain pointers compared by address, so one left behind could match a later
        // touch that reuses the address.
        claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
      }
    }
  }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
  const TouchPhase code = event->getPhase();
  // A copy from which swallowed touches are struck; what is left goes to the all-at-once
  // listeners.
  std::vector<Touch*> unswallowed = event->getTouches();

  std::vector<EventListener*> oneByOne = orderedSnapshot("__touch_one_by_one");
  if (!oneByOne.empty()) {
    // Each touch passes through all the one-by-one listeners before the next touch starts, so
    // swallowing is decided per touch.
    for (Touch* touch : event->getTouches()) {
      bool swallowed = false;
      for (EventListener* base : oneByOne) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        // An earlier handler in this event may have removed the listener. It is still safe to
        // read, as its release waits for the end of the dispatch.
        if (!listener->registered_) continue;
        auto& claimed = listener->claimedTouches_;
        auto claim = std::find(claimed.begin(), claimed.end(), touch);
        bool ending = code == TouchPhase::ended || code == TouchPhase::cancelled;
        if (listener->paused_ || !listener->enabled_) {
          // A claimer switched off mid-touch lets the finished touch go without being told.
          if (ending && claim != claimed.end()) claimed.erase(claim);
          continue;
        }
        event->setCurrentTarget(listener->node_);
        bool handled = false;
        if (code == TouchPhase::began) {
          // registered_ is read again after the call: a handler that returns true but removes its
          // own listener gets no claim and swallows nothing.
          if (listener->onTouchBegan && listener->onTouchBegan(touch, event) && listener->registered_) {
            claimed.push_back(touch);
            handled = true;
          }
        } else if (claim != claimed.end()) {
          handled = true;
          // The claim is erased before the handler runs, because a handler that removes its
          // listener clears this vector and would leave the iterator invalid.
          if (ending) claimed.erase(claim);
          auto& handler = code == TouchPhase::moved   ? listener->onTouchMoved
                          : code == TouchPhase::ended ? listener->onTouchEnded
                                                : listener->onTouchCancelled;
          if (handler) handler(touch, event);
        }
        // A claimer that does not swallow lets the touch travel on, so several listeners can claim
        // the same touch.
        if (handled && listener->swallowTouches_) {
          swallowed = true;
          break;
        }
        if (event->isStopped()) break;
      }
      if (swallowed) unswallowed.erase(std::remove(unswallowed.begin(), unswallowed.end(), touch), unswallowed.end());
      // Stopping applies to the whole event: its remaining touches and the all-at-once listeners
      // are not served.
      if (event->isStopped()) return;
    }
  }

  if (unswallowed.empty()) return;
  std::vector<EventListener*> allAtOnce = orderedSnapshot("__touch_all_at_once");
  forEachListener(allAtOnce, event, [&](EventListener* base) {
    auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
    auto& handler = code == TouchPhase::began   ? listener->onTouchesBegan
                    : code == TouchPhase::moved ? listener->onTouchesMoved
                    : code == TouchPhase::ended ? listener->onTouchesEnded
                                          : listener->onTouchesCancelled;
    // The handler's list lacks the swallowed touches, while event->getTouches() still holds all of
    // them. With three touches and one swallowed, the argument has two and the event three.
    if (handler) handler(unswallowed, event);
    return false;
  });
}

}  // namespace whisk
