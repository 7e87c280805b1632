/*
 * Checks that a held InputLock keeps touches from the scene's listeners while the back key still
 * arrives, and that a lock gives its share back once, whether by release, destruction or
 * assignment. The fixture's listeners append names to one calls vector; tapAndBack empties it,
 * sends a tap and a key, and returns what was recorded. The tests compare that with two expected
 * sequences, and read the dispatcher's lock count and reasons to see who still holds input.
 */
#include "engine/events/InputLock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Scene.h"
#include "tests/engine/support/EngineTest.h"

namespace whisk::test {
namespace {

// A running scene whose one node claims every touch and hears the back key.
class InputLockTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Scene* scene = Scene::create();
    Node* pad = Node::create();
    scene->addChild(pad);
    auto* touches = EventListenerTouchOneByOne::create();
    // The comma operator records the call and then yields true, which is what claims the touch.
    touches->onTouchBegan = [this](Touch*, Event*) { return calls.push_back("began"), true; };
    touches->onTouchMoved = [this](Touch*, Event*) { calls.push_back("moved"); };
    touches->onTouchEnded = [this](Touch*, Event*) { calls.push_back("ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(touches, pad);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode, Event*) { calls.push_back("key"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, pad);
    Director::getInstance()->runWithScene(scene);
    runFrames(1);
  }

  // A tap and a back key; returns what reached the scene.
  std::vector<std::string> tapAndBack() {
    // Starting empty limits the result to this one tap, so a test can call it both during and
    // after a lock.
    calls.clear();
    input().began(1, {10, 10});
    input().ended(1, {10, 10});
    EventKeyboard back(EventKeyboard::KeyCode::back, false);
    dispatcher()->dispatchEvent(&back);
    return calls;
  }

  EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
  TouchInput& input() { return Director::getInstance()->getTouchInput(); }
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;
// There is no "moved" here because tapAndBack sends no move between the two touch calls.
const Calls kEverything{"began", "ended", "key"};
const Calls kKeyOnly{"key"};

TEST_F(InputLockTest, ALockTurnsTouchesAwayUntilItIsDestroyed) {
  {
    InputLock lock = InputLock::take("pour");
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(tapAndBack(), kKeyOnly) << "touches are off, the back key still works";
    EXPECT_TRUE(loggedContaining("input locked (pour)"));
  }
  EXPECT_FALSE(dispatcher()->isTouchLocked());
  EXPECT_EQ(tapAndBack(), kEverything);
}

TEST_F(InputLockTest, TouchesStayOffUntilEveryOwnerHasGivenItsShareBack) {
  InputLock pour = InputLock::take("pour");
  // The optional lets reset() destroy this lock in mid-test, so its share goes back through the
  // destructor instead of release().
  std::optional<InputLock> hat(InputLock::take("hat"));
  EXPECT_EQ(dispatcher()->getInputLockCount(), 2u);
  EXPECT_EQ(dispatcher()->getInputLockReasons(), "pour, hat");

  pour.release();
  pour.release();  // a second release gives back nothing more
  EXPECT_FALSE(pour.held());
  // Two shares less one leave one; had the second release counted as well, none would remain and
  // the tap would get through.
  EXPECT_EQ(tapAndBack(), kKeyOnly) << "the hat's lock still holds";
  hat.reset();
  EXPECT_EQ(tapAndBack(), kEverything);
}

TEST_F(InputLockTest, AMovedLockIsHeldOnceAndAnAssignedOneGivesUpItsOld) {
  InputLock first = InputLock::take("first");
  InputLock moved = std::move(first);
  EXPECT_FALSE(first.held());  // NOLINT(bugprone-use-after-move): a moved-from lock holds nothing
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(moved.reason(), "first");
  EXPECT_EQ(dispatcher()->getInputLockCount(), 1u);

  // The right side is evaluated first, so "second" is taken before the assignment gives "first"
  // back.
  moved = InputLock::take("second");
  EXPECT_EQ(dispatcher()->getInputLockReasons(), "second") << "the first lock was given back";
  moved = InputLock();
  EXPECT_FALSE(dispatcher()->isTouchLocked());
}

TEST_F(InputLockTest, ATouchThatEndsDuringALockIsForgottenByItsClaimer) {
  input().began(1, {10, 10});
  EXPECT_EQ(calls, Calls{"began"});
  InputLock lock = InputLock::take("pour");
  input().moved(1, {20, 10});
  input().ended(1, {20, 10});
  EXPECT_EQ(calls, Calls{"began"}) << "the claimer hears nothing while input is locked";
  lock.release();
  // The cast is unchecked and relies on entry 0 being the touch listener, which SetUp adds to the
  // pad before the keyboard one.
  const auto* listener =
      static_cast<EventListenerTouchOneByOne*>(dispatcher()->getListenersForTarget(
          Director::getInstance()->getRunningScene()->getChildren().front())[0]);
  EXPECT_TRUE(listener->getClaimedTouches().empty()) << "no stale claim is left to catch the next touch";
  EXPECT_EQ(tapAndBack(), kEverything);
}

TEST_F(InputLockTest, ATransitionHoldsItsOwnLockAndGivesItBackWhenCutShort) {
  InputLock screen = InputLock::take("screen");
  Director::getInstance()->replaceScene(TransitionFade::create(1.0f, Scene::create()));
  runFrames(2);
  // The one-second fade is still running after two frames, so its lock is listed behind the
  // screen's.
  EXPECT_EQ(dispatcher()->getInputLockReasons(), "screen, transition");
  Director::getInstance()->replaceScene(Scene::create());  // cuts the fade short
  runFrames(1);
  EXPECT_EQ(dispatcher()->getInputLockReasons(), "screen") << "the screen's lock is not the transition's to give back";
  screen.release();
  EXPECT_FALSE(dispatcher()->isTouchLocked());
}

}  // namespace
}  // namespace whisk::test
