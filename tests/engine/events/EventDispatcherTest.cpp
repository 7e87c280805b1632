/*
 * Tests who hears an input event, in what order, and who is left out. Nodes are placed in a
 * running scene, listeners are attached to them or given a fixed priority, and touches are fed in
 * through the director's touch input. The listeners append to one shared list of strings, so
 * comparing that list checks both delivery and order. Touches and other events are delivered
 * during the call that sends them, so the results can be read at once, without running frames.
 */
#include "engine/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/InputLock.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Scene.h"
#include "tests/engine/support/EngineTest.h"

namespace whisk::test {
namespace {

// A running scene with named nodes, and one-by-one listeners that record what they receive.
class EventDispatcherTest : public EngineTest {
 protected:
  // The scene has to be running before nodes are added, because listeners tied to nodes off stage
  // are paused; one frame is run to get it there.
  void SetUp() override {
    EngineTest::SetUp();
    scene = Scene::create();
    director->runWithScene(scene);
    runFrames(1);
  }

  Node* addNode(Node* parent, const std::string& name, int z = 0) {
    Node* node = Node::create();
    node->setName(name);
    parent->addChild(node, z);
    return node;
  }

  // claim is the answer to the began event and swallow the listener's setting; the dispatcher
  // combines the two. Each phase is recorded as the node's name and the phase.
  EventListenerTouchOneByOne* listen(Node* node, bool claim, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The name is copied into the callbacks, so they do not need the node itself when they run.
    std::string name = node->getName();
    listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
      calls.push_back(name + " began");
      return claim;
    };
    listener->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back(name + " moved"); };
    listener->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + " ended"); };
    listener->onTouchCancelled = [this, name](Touch*, Event*) { calls.push_back(name + " cancelled"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }

  // Sends one complete touch under one id. A claiming listener records three entries for it:
  // began, moved and ended.
  void tap(int id = 1) {
    touches().began(id, {10, 10});
    touches().moved(id, {12, 10});
    touches().ended(id, {12, 10});
  }

  EventDispatcher* dispatcher() { return director->getEventDispatcher(); }
  TouchInput& touches() { return director->getTouchInput(); }

  Director* director = Director::getInstance();
  Scene* scene = nullptr;
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// Both nodes have the same z, so the one added later is on top and is asked first. Having claimed
// and swallowed the touch, it keeps it from bottom, which does not even hear the began event.
TEST_F(EventDispatcherTest, ASwallowingClaimerGetsTheWholeTouchAlone) {
  Node* bottom = addNode(scene, "bottom");
  Node* top = addNode(scene, "top");
  listen(bottom, true, true);
  listen(top, true, true);
  tap();
  EXPECT_EQ(calls, (Calls{"top began", "top moved", "top ended"}));
}

// Claiming without swallowing lets the touch go on to the next listener. Both then follow it, and
// every phase is delivered to top before bottom.
TEST_F(EventDispatcherTest, ANonSwallowingClaimerSharesTheTouch) {
  Node* bottom = addNode(scene, "bottom");
  Node* top = addNode(scene, "top");
  listen(bottom, true, true);
  listen(top, true, false);
  tap();
  EXPECT_EQ(calls, (Calls{"top began", "bottom began", "top moved", "bottom moved", "top ended", "bottom ended"}));
}

// top is set to swallow but does not claim. Swallowing takes effect only together with a claim, so
// the touch goes on to bottom, and top hears nothing after the began event.
TEST_F(EventDispatcherTest, OnlyClaimersHearMovesAndEnds) {
  Node* bottom = addNode(scene, "bottom");
  Node* top = addNode(scene, "top");
  listen(bottom, true, true);
  listen(top, false, true);
  tap();
  EXPECT_EQ(calls, (Calls{"top began", "bottom began", "bottom moved", "bottom ended"}));
}

TEST_F(EventDispatcherTest, TheNodeDrawnOnTopIsAskedFirst) {
  Node* back = addNode(scene, "back", -1);
  Node* front = addNode(scene, "front", 2);
  Node* frontChild = addNode(front, "frontChild");
  Node* middle = addNode(scene, "middle", 1);
  // The listeners claim nothing, so a single touch passes through all of them and records the full
  // order. They are registered in an order that differs from the expected one, which rules out
  // plain registration order.
  for (Node* n : {back, front, frontChild, middle}) listen(n, false, false);
  touches().began(1, {0, 0});
  EXPECT_EQ(calls, (Calls{"frontChild began", "front began", "middle began", "back began"}));

  // Raising a node reorders its listeners on the next touch.
  calls.clear();
  back->setLocalZOrder(10);
  // Uses a new id because touch 1 is still down.
  touches().began(2, {0, 0});
  EXPECT_EQ(calls, (Calls{"back began", "frontChild began", "front began", "middle began"}));
}

// Negative priorities run before the scene graph listeners and positive ones after them, in
// ascending order. Equal priorities keep their registration order, as "after" and "after too"
// show.
TEST_F(EventDispatcherTest, FixedPrioritiesComeBeforeAndAfterTheSceneGraph) {
  Node* node = addNode(scene, "graph");
  listen(node, false, false);
  auto fixed = [&](const std::string& name, int priority) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this, name](Touch*, Event*) {
      calls.push_back(name);
      return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(l, priority);
  };
  fixed("after", 1);
  fixed("before -1", -1);
  fixed("before -5", -5);
  fixed("after too", 1);
  touches().began(1, {0, 0});
  EXPECT_EQ(calls, (Calls{"before -5", "before -1", "graph began", "after", "after too"}));
}

// One callback removes a listener that is still to come, adds a new one and removes itself. The
// removals count at once, even within the running dispatch, while the addition waits for the next
// touch.
TEST_F(EventDispatcherTest, ListenersChangedDuringADispatchTakeEffectSafely) {
  Node* a = addNode(scene, "a");
  Node* b = addNode(scene, "b");
  EventListenerTouchOneByOne* lower = listen(a, false, false);
  auto* upper = EventListenerTouchOneByOne::create();
  EventListenerTouchOneByOne* added = nullptr;
  upper->onTouchBegan = [&](Touch*, Event*) {
    calls.push_back("upper began");
    dispatcher()->removeEventListener(lower);  // below, not yet called: never called now
    // The new node has z 5 and so stands above upper. It still must not be called for the touch
    // being delivered.
    added = listen(addNode(scene, "added", 5), false, false);
    // The callback is still executing at this point, so the dispatcher has to keep the listener,
    // and with it this function and its captures, alive until the callback returns.
    dispatcher()->removeEventListener(upper);  // itself, while it runs
    return false;
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(upper, b);
  touches().began(1, {0, 0});
  EXPECT_EQ(calls, (Calls{"upper began"})) << "a listener added during a dispatch waits for the next";
  calls.clear();
  touches().began(2, {0, 0});
  EXPECT_EQ(calls, (Calls{"added began"}));
  ASSERT_NE(added, nullptr);

  // Removing a listener twice is a logged mistake, not a crash.
  dispatcher()->removeEventListener(added);
  dispatcher()->removeEventListener(added);
  EXPECT_TRUE(loggedContaining("not registered"));
}

TEST_F(EventDispatcherTest, ListenersPauseWithTheirNodeAndDieWithIt) {
  Node* node = addNode(scene, "node");
  listen(node, true, true);
  // Keeps the node alive while it has no parent. Removing it without cleanup must pause its
  // listeners but leave them registered, so that adding it back is enough to hear touches again.
  RefPtr<Node> hold(node);
  node->removeFromParentAndCleanup(false);
  tap();
  EXPECT_TRUE(calls.empty()) << "paused while off stage";
  scene->addChild(node);
  tap();
  EXPECT_EQ(calls.size(), 3u);

  node->removeFromParent();
  hold = nullptr;
  // A reference still waiting in the autorelease pool would keep the node alive and its listeners
  // with it, so the pool is emptied before they are counted.
  AutoreleasePool::current().drain();
  EXPECT_EQ(dispatcher()->getListenerCount(), 0u) << "a destroyed node takes its listeners";
}

TEST_F(EventDispatcherTest, ADisabledListenerOrDispatcherHearsNothing) {
  Node* node = addNode(scene, "node");
  EventListenerTouchOneByOne* listener = listen(node, true, true);
  listener->setEnabled(false);
  tap();
  EXPECT_TRUE(calls.empty());

  listener->setEnabled(true);
  {
    // The lock holds for this block only. Touches sent after the closing brace are heard again.
    InputLock lock = InputLock::take("test");
    tap();
    EXPECT_TRUE(calls.empty()) << "touch input off";
  }

  // A claimer switched off mid-touch is not told of the end and keeps no stale claim.
  touches().began(1, {0, 0});
  // The listener is disabled between the start and the end of a touch it has claimed. The end is
  // not reported to it, yet its claim must be dropped, or enabling it again would leave it holding
  // a finished touch.
  listener->setEnabled(false);
  touches().ended(1, {0, 0});
  listener->setEnabled(true);
  EXPECT_TRUE(listener->getClaimedTouches().empty());
  EXPECT_EQ(calls, (Calls{"node began"}));
}

// The one-by-one listener claims and swallows touch 7 before the listener for whole lists gets its
// turn, so nothing is left to hand on.
TEST_F(EventDispatcherTest, AllAtOnceListenersGetOnlyUnswallowedTouches) {
  Node* node = addNode(scene, "node");
  listen(node, true, true);
  std::vector<int> heard;
  auto* many = EventListenerTouchAllAtOnce::create();
  many->onTouchesBegan = [&](const std::vector<Touch*>& list, Event*) {
    for (Touch* t : list) heard.push_back(t->getId());
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(many, addNode(scene, "many", -1));
  touches().began(7, {0, 0});
  EXPECT_TRUE(heard.empty()) << "swallowed by the one-by-one claimer";
  dispatcher()->removeEventListenersForTarget(node);
  // Touch 7 is still down, but the began list must hold only the touch that has just started,
  // hence {8} and not {7, 8}.
  touches().began(8, {0, 0});
  EXPECT_EQ(heard, (std::vector<int>{8}));
}

TEST_F(EventDispatcherTest, TouchesRememberWhereTheyStartedAndMoved) {
  Node* node = addNode(scene, "node");
  auto* listener = EventListenerTouchOneByOne::create();
  Vec2 delta, start;
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchMoved = [&](Touch* t, Event*) {
    delta = t->getDelta();
    start = t->getStartLocation();
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  touches().began(1, {10, 20});
  touches().moved(1, {15, 25});
  touches().moved(1, {18, 21});
  // The delta is measured from the previous position, not from the start: (18, 21) minus (15, 25)
  // is (3, -4). The start stays (10, 20) through both moves.
  EXPECT_EQ(delta, (Vec2{3, -4}));
  EXPECT_EQ(start, (Vec2{10, 20}));
  // The touch was never ended, so it still counts as active until everything is cancelled.
  touches().cancelAll();
  EXPECT_EQ(touches().activeTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, KeysReadingsAndCustomEventsReachTheirListeners) {
  Node* node = addNode(scene, "node");
  std::vector<std::string> heard;
  auto* keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [&](EventKeyboard::KeyCode key, Event*) {
    heard.push_back(key == EventKeyboard::KeyCode::back ? "back" : "other");
  };
  dispatcher()->addEventListenerWithFixedPriority(keys, 1);
  auto* tilt = EventListenerAcceleration::create([&](Acceleration* a, Event*) {
    // Scales and cuts the reading to a whole number so that it can be compared as text: 0.5
    // becomes "tilt 5".
    heard.push_back("tilt " + std::to_string(static_cast<int>(a->x * 10)));
  });
  dispatcher()->addEventListenerWithSceneGraphPriority(tilt, node);

  // Custom listeners at scene-graph priority: the one on top may stop the rest.
  Node* top = addNode(scene, "top", 3);
  auto* topBack = EventListenerCustom::create("onBack", [&](EventCustom* e) {
    heard.push_back("top onBack");
    e->stopPropagation();
  });
  auto* lowBack = EventListenerCustom::create("onBack", [&](EventCustom*) { heard.push_back("low onBack"); });
  // The lower listener is registered first, so only the z order of the nodes can put "top onBack"
  // ahead of it.
  dispatcher()->addEventListenerWithSceneGraphPriority(lowBack, node);
  dispatcher()->addEventListenerWithSceneGraphPriority(topBack, top);

  // The second argument is false for a released key, which is why onKeyReleased hears this event.
  EventKeyboard back(EventKeyboard::KeyCode::back, false);
  dispatcher()->dispatchEvent(&back);
  EventAcceleration reading({0.5, -0.2, -0.8, 0});
  dispatcher()->dispatchEvent(&reading);
  dispatcher()->dispatchCustomEvent("onBack");
  // With top gone, nothing stops the next onBack event and it reaches the lower listener. An event
  // name without listeners adds nothing and does no harm.
  top->removeFromParent();
  dispatcher()->dispatchCustomEvent("onBack");
  dispatcher()->dispatchCustomEvent("nobody listens");
  EXPECT_EQ(heard, (std::vector<std::string>{"back", "tilt 5", "top onBack", "low onBack"}));

  EXPECT_EQ(EventListenerCustom::create("", [](EventCustom*) {}), nullptr) << "a custom listener needs a name";
}

}  // namespace
}  // namespace whisk::test
