/*
 * Drives schedulers by hand with fixed time steps, so expectations are exact lists or counts of
 * calls and no real clock is involved. Call-backs write to locals that the test reads between
 * updates. All but the last test own a private scheduler; where a target is needed, the address of
 * a local int serves, since only its identity matters. The last test goes through Node and
 * Director, and follows a node's timer as the node enters and leaves the stage.
 */
#include "engine/director/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "tests/engine/support/EngineTest.h"

namespace whisk::test {
namespace {

using SchedulerTest = EngineTest;

constexpr float kFrame = 1.0f / 60.0f;

// Ticks a private scheduler and returns the frame numbers (1-based) on which the timer fired.
std::vector<int> firingFrames(float interval, unsigned repeat, float delay, int frames) {
  RefPtr<Scheduler> scheduler(new Scheduler());
  scheduler->release();  // RefPtr holds the only reference
  std::vector<int> fired;
  int frame = 0;
  int target = 0;
  // The call-back holds frame by reference, so it records the value the loop below has reached
  // when the timer fires. Scheduling happens before the first update, which makes 1 the earliest
  // frame that can appear.
  scheduler->schedule([&](float) { fired.push_back(frame); }, &target, interval, repeat, delay, false, "t");
  for (frame = 1; frame <= frames; ++frame) scheduler->update(kFrame);
  return fired;
}

TEST_F(SchedulerTest, TimersFireByIntervalRepeatAndDelay) {
  struct Case {
    const char* what;
    float interval;
    // Calls after the first one: 0 fires once, 2 fires three times.
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> expected;
  };
  // With a delay, the first call comes when the delay is up, with no interval on top: 1 s is frame
  // 60, and 0.1 s later is frame 66. Without one, the first call waits a full interval: 0.25 s is
  // frame 15. Frames must match exactly, so a timer that rounding pushes one tick late fails.
  const Case cases[] = {
      {"every frame", 0, Scheduler::REPEAT_FOREVER, 0, 4, {1, 2, 3, 4}},
      {"once after half a second", 0, 0, 0.5f, 90, {30}},
      {"once, no delay: the next frame", 0, 0, 0, 5, {1}},
      {"a quarter second, three calls", 0.25f, 2, 0, 120, {15, 30, 45}},
      {"delay then interval", 0.1f, 1, 1.0f, 120, {60, 66}},
      {"every second forever", 1.0f, Scheduler::REPEAT_FOREVER, 0, 185, {60, 120, 180}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(firingFrames(c.interval, c.repeat, c.delay, c.frames), c.expected) << c.what;
  }
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenByScheduleOrder) {
  Scheduler scheduler;
  std::vector<std::string> order;
  int a = 0, b = 0, c = 0, d = 0;
  // Scheduled in the order 1, 0, -5, 0, so neither insertion order nor its reverse would give the
  // expected list.
  scheduler.scheduleUpdate(&a, 1, false, [&](float) { order.push_back("late"); });
  scheduler.scheduleUpdate(&b, 0, false, [&](float) { order.push_back("first zero"); });
  scheduler.scheduleUpdate(&c, -5, false, [&](float) { order.push_back("early"); });
  scheduler.scheduleUpdate(&d, 0, false, [&](float) { order.push_back("second zero"); });
  scheduler.update(kFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "first zero", "second zero", "late"}));
  scheduler.unscheduleAll();
}

TEST_F(SchedulerTest, CallbacksMayScheduleAndUnscheduleDuringATick) {
  Scheduler scheduler;
  int self = 0, other = 0, fresh = 0;
  std::vector<std::string> calls;
  scheduler.schedule(
      [&](float) {
        calls.push_back("self");
        // Removes the entry whose call-back is running. The lines below still use its captures, so
        // the call-back has to outlive its entry until it returns.
        scheduler.unschedule("self", &self);
        scheduler.unschedule("other", &other);
        scheduler.schedule([&](float) { calls.push_back("fresh"); }, &fresh, 0, false, "fresh");
      },
      &self, 0, false, "self");
  scheduler.schedule([&](float) { calls.push_back("other"); }, &other, 0, false, "other");

  scheduler.update(kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"self"})) << "removed at once, added ones wait a tick";
  EXPECT_FALSE(scheduler.isScheduled("self", &self));
  EXPECT_TRUE(scheduler.isScheduled("fresh", &fresh));
  scheduler.update(kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "fresh"}));

  // Rescheduling the running key from inside its own call-back replaces it cleanly.
  int again = 0;
  int runs = 0;
  std::function<void(float)> rearm = [&](float) {
    ++runs;
    scheduler.schedule(rearm, &again, 0, 0, 0, false, "again");
  };
  scheduler.schedule(rearm, &again, 0, 0, 0, false, "again");
  scheduler.update(kFrame);
  // Each update must run it once: if an entry added during a tick also ran in that tick, runs
  // would pass 2.
  scheduler.update(kFrame);
  EXPECT_EQ(runs, 2);
  scheduler.unscheduleAll();
  EXPECT_EQ(scheduler.timerCount(), 0u);
}

// A target whose only entry is replaced between ticks (a screen asking for the same timer again from a
// tap): its state must survive the moment it is empty. It once was erased under the new entry (a
// use-after-free the sanitizer build reports, heap corruption in a plain build).
TEST_F(SchedulerTest, ReplacingATargetsOnlyEntryBetweenTicksKeepsItsState) {
  struct Case {
    const char* what;
    bool update;
  };
  for (const Case c : {Case{"a timer", false}, Case{"an update", true}}) {
    Scheduler scheduler;
    int target = 0;
    std::vector<std::string> calls;
    // The target and key are the same on each call, so each add replaces the entry before it and
    // only "third" is left to run.
    auto add = [&](const char* name) {
      auto call = [&calls, name](float) { calls.push_back(name); };
      if (c.update) {
        scheduler.scheduleUpdate(&target, 0, false, call);
      } else {
        scheduler.schedule(call, &target, 0, 0, 0, false, "only");
      }
    };
    add("first");
    add("second");
    add("third");
    EXPECT_EQ(scheduler.timerCount(), 1u) << c.what;
    scheduler.update(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"third"})) << c.what;
    scheduler.pauseTarget(&target);
    scheduler.update(kFrame);
    EXPECT_EQ(calls.size(), 1u) << c.what << ": the target's state (its pause) is the one the entry reads";
    scheduler.unscheduleAll();
  }
}

TEST_F(SchedulerTest, PausedTargetsWaitAndTimeScaleStretchesTime) {
  Scheduler scheduler;
  int target = 0;
  float total = 0;
  scheduler.schedule([&](float dt) { total += dt; }, &target, 0, false, "sum");
  scheduler.pauseTarget(&target);
  scheduler.update(kFrame);
  EXPECT_EQ(total, 0.0f);
  EXPECT_TRUE(scheduler.isTargetPaused(&target));

  // A paused target that schedules again stays paused.
  scheduler.schedule([&](float /*dt*/) { total += 100; }, &target, 0, false, "more");
  scheduler.update(kFrame);
  EXPECT_EQ(total, 0.0f);

  scheduler.resumeTarget(&target);
  scheduler.setTimeScale(2.0f);
  // 0.5 s at scale 2 passes 1.0 to the first timer and the second adds 100, hence 101. Time spent
  // paused is not made up.
  scheduler.update(0.5f);
  EXPECT_FLOAT_EQ(total, 101.0f);
  scheduler.unscheduleAll();
}

TEST_F(SchedulerTest, OtherThreadsHandWorkToTheNextTick) {
  Scheduler scheduler;
  std::vector<int> seen;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) scheduler.performFunctionInMainThread([&seen, i] { seen.push_back(i); });
  });
  // Joined before the update, so all three functions are queued by then and no other thread is
  // left running.
  worker.join();
  EXPECT_TRUE(seen.empty());
  scheduler.update(kFrame);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST_F(SchedulerTest, NodeTimersFollowTheNodeOnAndOffStage) {
  auto* director = Director::getInstance();
  Scene* scene = Scene::create();
  Node* node = Node::create();
  // Keeps the node alive while it has no parent: before the first addChild and between its removal
  // and return.
  RefPtr<Node> hold(node);
  // Static, so the call-back needs no capture; the reset covers the test running again in one
  // process.
  static int calls;
  calls = 0;
  node->schedule([](float) { ++calls; }, "tick");
  director->runWithScene(scene);
  runFrames(2);
  EXPECT_EQ(calls, 0) << "a node off stage waits";

  scene->addChild(node);
  runFrames(2);
  EXPECT_EQ(calls, 2);
  // False keeps the timer, which only pauses; the removeFromParent at the end drops it.
  node->removeFromParentAndCleanup(false);
  runFrames(2);
  EXPECT_EQ(calls, 2) << "paused when it leaves";
  scene->addChild(node);
  runFrames(1);
  EXPECT_EQ(calls, 3) << "resumed when it comes back";
  node->removeFromParent();
  EXPECT_FALSE(node->isScheduled("tick")) << "cleanup drops the timers";
}

}  // namespace
}  // namespace whisk::test
