/*
 * Steps a sprite through a series of frames on a timer of one second per frame, and checks when
 * each event comes, what is hidden meanwhile and what is left at the end. Except for the
 * missing-picture check, each test builds a sprite with one other child and blank frames, then
 * lets simulated frames pass, 60 to a second. Events gather in one shared list, which is cleared
 * where a test begins a new stage.
 */
#include "game/framework/components/TimerChangeComponent.h"

#include <gtest/gtest.h>

#include "engine/scene2d/Sprite.h"
#include "tests/game/framework/components/ComponentTestSupport.h"

namespace {

using namespace ComponentEvents;

class TimerChangeComponentTest : public ComponentTest {
 protected:
  // Frames of 1 s each on a sprite holding one other child; `count` blank frames.
  TimerChangeComponent* attach(int count) {
    owner = whisk::Sprite::create();
    owner->setContentSize({100, 100});
    other = whisk::Node::create();
    owner->addChild(other, 0, "bowl2_2");
    scene->addChild(owner);
    auto* change = TimerChangeComponent::create();
    change->setDelayPerUnit(1.0f);
    std::vector<whisk::Sprite*> frames;
    for (int i = 0; i < count; ++i) frames.push_back(whisk::Sprite::create());
    change->setFrames(frames);
    owner->addComponent(change);
    change->addListners(FrameChange, [this](LQComponent*, OperateListner* self) {
      events.push_back("FrameChange " + std::to_string(self->getData().value<int>(-1)));
    });
    record(change, {FrameChangeeEnd});
    return change;
  }
  // The name "changing" marks the component's frames, so the other child is not counted.
  int framesOnOwner() const {
    int count = 0;
    for (whisk::Node* child : owner->getChildren()) count += child->getName() == "changing";
    return count;
  }
  whisk::Sprite* owner = nullptr;
  whisk::Node* other = nullptr;
};

TEST_F(TimerChangeComponentTest, FramesFadeInOneByOneAndTheLastEndsIt) {
  auto* change = attach(3);
  EXPECT_EQ(framesOnOwner(), 3);
  change->start();
  runFrames(59);
  EXPECT_TRUE(events.empty());
  runFrames(1);  // 1 s
  EXPECT_EQ(events, (std::vector<std::string>{"FrameChange 0"}));
  // Twelve frames are 0.2 s, the length of the fade, after which the owner and its other child are
  // fully transparent.
  runFrames(12);
  EXPECT_EQ(owner->getOpacity(), 0);
  EXPECT_EQ(other->getOpacity(), 0);
  runFrames(108);  // 3 s
  EXPECT_EQ(events, (std::vector<std::string>{"FrameChange 0", "FrameChange 1", "FrameChange 2"}));
  runFrames(12);  // the last frame's 0.2 s fade
  EXPECT_EQ(events.back(), FrameChangeeEnd);
  EXPECT_EQ(framesOnOwner(), 0);
  EXPECT_EQ(owner->getOpacity(), 255);
  events.clear();
  change->start();  // after the last frame: nothing
  runFrames(120);
  EXPECT_TRUE(events.empty());
}

TEST_F(TimerChangeComponentTest, StopThenStartResumesAtTheSameFrameAndTimer) {
  auto* change = attach(3);
  change->start();
  runFrames(90);  // frame 0 at 1 s; half-way to frame 1
  change->stop();
  runFrames(300);
  EXPECT_EQ(events, (std::vector<std::string>{"FrameChange 0"}));
  EXPECT_EQ(change->getCurrentIndex(), 0);
  change->start();
  // 1.5 s had run before the stop, so 0.5 s or 30 frames remain, and 29 must not be enough. A
  // timer that started over would need 60.
  runFrames(29);
  EXPECT_EQ(events.size(), 1u);
  runFrames(1);  // the remaining 0.5 s
  EXPECT_EQ(events, (std::vector<std::string>{"FrameChange 0", "FrameChange 1"}));
}

// A screen may hold the frames before the player first stirs (the rainbow bowl waits for the spoon).
TEST_F(TimerChangeComponentTest, AStopBeforeTheFirstStartDoesNotKeepTheTimerPaused) {
  auto* change = attach(2);
  change->stop();
  runFrames(120);
  EXPECT_TRUE(events.empty());
  change->start();
  runFrames(60);
  EXPECT_EQ(events, (std::vector<std::string>{"FrameChange 0"}));
}

TEST_F(TimerChangeComponentTest, TooFewFramesNeverFinishAndADisabledOneDoesNotStart) {
  struct Case {
    int frames;
    bool enabled;
    std::vector<std::string> expected;
  };
  // A single frame still reports itself, but FrameChangeeEnd never follows. The 300 frames run
  // below are 5 s, more than three units of 1 s would need.
  const Case cases[] = {
      {0, true, {}},
      {1, true, {"FrameChange 0"}},
      {3, false, {}},
  };
  for (const Case& c : cases) {
    events.clear();
    auto* change = attach(c.frames);
    change->setEnabled(c.enabled);
    change->start();
    runFrames(300);
    EXPECT_EQ(events, c.expected) << c.frames << " frames";
    // Takes this round's sprite out of the scene, so its component cannot add events to the next
    // case's list.
    owner->removeFromParent();
  }
}

TEST_F(TimerChangeComponentTest, MissingPictureFilesMakeNoFrames) {
  auto* change = TimerChangeComponent::create();
  change->setFrameFile({"no/such/a.png", "no/such/b.png"});
  EXPECT_EQ(change->getFrameCount(), 0u);
}

TEST_F(TimerChangeComponentTest, RemovingTheComponentTakesItsFramesAndTimerAway) {
  auto* change = attach(3);
  change->start();
  // 70 frames are 1 s and ten frames more, so the removal comes inside the 0.2 s fade, with frame
  // 1 still due.
  runFrames(70);
  owner->removeComponent(change);
  EXPECT_EQ(framesOnOwner(), 0);
  runFrames(300);
  EXPECT_EQ(events, (std::vector<std::string>{"FrameChange 0"}));
}

}  // namespace
