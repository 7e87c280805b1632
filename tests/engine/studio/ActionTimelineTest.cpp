// Timelines: poses at given times on the virtual clock, looping, the one-shot last-frame call-back,
// the key frames of one node at an animation's start, and detaching a node.
#include <gtest/gtest.h>

#include "engine/scene2d/Sprite.h"
#include "engine/studio/ActionTimeline.h"
#include "tests/engine/studio/StudioTest.h"

namespace whisk::test {
namespace {

using studio::ActionTimeline;
using studio::SceneReader;
using studio::TrackProperty;

// Builds the node tree and its timeline from the same scene file. The search path and pictures
// come first, because creating the nodes needs them, and runAction ties the timeline to the tree
// whose nodes it moves.
class ActionTimelineTest : public StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    FileUtils::getInstance().addSearchPath(WHISK_TEST_DATA_DIR "/studio/");
    for (const char* name : {"pics/bg.png", "pics/btn.png", "pics/btn_p.png", "pics/box.png", "pics/tick.png"}) {
      putPicture(name);
    }
    // The size is given here because a later test recognises this picture by its 20 × 10.
    putPicture("pics/logo.png", 20, 10);
    root = SceneReader::getInstance().createNode("fixture.csb");
    ASSERT_TRUE(root);
    scene->addChild(root);
    timeline = SceneReader::getInstance().createTimeline("fixture.csb");
    ASSERT_TRUE(timeline);
    root->runAction(timeline);
  }

  Node* node(const char* name) { return root->seekByName(name); }

  // Plain pointers that the fixture never deletes: root is handed to the scene and the timeline to
  // root.
  Node* root = nullptr;
  ActionTimeline* timeline = nullptr;
};

TEST_F(ActionTimelineTest, PosesFollowTheKeyFramesAndTheirEasing) {
  ASSERT_TRUE(timeline->play("bounce", false));
  runFrames(30);  // half a second at 60 frames per second: frame 30 of 0..60
  // The key frames go from y 300 at frame 0 to 420 at frame 60, so halfway is 300 + 0.5 * 120 =
  // 360.
  EXPECT_NEAR(node("btn_play")->getPositionY(), 360, 0.01f);  // linear
  // The scale runs from 1.5 down to 1. Squaring t gives 0.25, so 1.5 - 0.125 = 1.375, where linear
  // easing would give 1.25.
  EXPECT_NEAR(node("btn_play")->getScaleX(), 1.5f - 0.5f * 0.25f, 0.001f);  // quadIn at t = 0.5
  EXPECT_TRUE(node("logo")->isVisible());  // switched on at frame 30
  // 70 frames have now run, ten more than the animation has; the pose must hold at frame 60 and
  // not run on into "pulse".
  runFrames(40);
  EXPECT_NEAR(node("btn_play")->getPositionY(), 420, 0.01f);  // stopped on the last frame
  EXPECT_FALSE(timeline->isPlaying());
  EXPECT_EQ(timeline->getCurrentFrame(), 60);
}

TEST_F(ActionTimelineTest, ScaleColourRotationAndPictureInTheSecondAnimation) {
  // No frames are run after this call, so the pose has to be applied at once. Frame 75 is the
  // middle of "pulse", which covers 60..90.
  timeline->gotoFrameAndPause(75);
  Node* button = node("btn_play");
  EXPECT_NEAR(button->getScaleX(), 1.5f, 0.001f);
  EXPECT_NEAR(button->getScaleY(), 2.0f, 0.001f);
  EXPECT_EQ(node("logo")->getColor(), (Color3B{100, 50, 25}));
  EXPECT_NEAR(node("title")->getRotation(), 45, 0.01f);
  EXPECT_EQ(static_cast<Sprite*>(node("bg"))->getContentSize(), Size(20, 10));  // the logo picture now
}

TEST_F(ActionTimelineTest, LoopingCallsTheLastFrameCallbackEachRound) {
  int calls = 0;
  timeline->setLastFrameCallFunc([&] { ++calls; });
  timeline->play("pulse", true);
  // Three rounds of 30 frames, with 5 to spare so that the count does not hang on the exact frame
  // where a round ends.
  runFrames(30 * 3 + 5);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(timeline->isPlaying());
  EXPECT_GE(timeline->getCurrentFrame(), 60);
  EXPECT_LT(timeline->getCurrentFrame(), 90);
}

TEST_F(ActionTimelineTest, AOneShotCallbackMayClearItselfAndStartAnother) {
  int calls = 0;
  timeline->setLastFrameCallFunc([&] {
    ++calls;
    // Runs while the callback itself is executing, so the timeline must cope with its stored
    // function being cleared mid-call. Without the clearing, the end of "pulse" would call it
    // again and restart "pulse".
    timeline->clearLastFrameCallFunc();
    timeline->play("pulse", false);
  });
  timeline->play("bounce", false);
  // Long enough for both animations, 60 + 30 frames, so a second call would have been counted.
  runFrames(200);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(timeline->getCurrentFrame(), 90);
}

TEST_F(ActionTimelineTest, TheCallbackMayRemoveTheTree) {
  // Detaching root can free the tree and the timeline from within the timeline's own step. Neither
  // pointer may be used after this.
  timeline->setLastFrameCallFunc([&] { root->removeFromParent(); });
  timeline->play("pulse", false);
  runFrames(40);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTimelineTest, KeyFramesOfOneNodeAtAnAnimationsStart) {
  auto frames = timeline->getKeyFramesAtAnimationStart("btn_play", "bounce");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].property, TrackProperty::position);
  EXPECT_EQ(frames[0].frame.xy, Vec2(320, 300));
  EXPECT_EQ(frames[1].property, TrackProperty::scale);
  auto pulse = timeline->getKeyFramesAtAnimationStart("btn_play", "pulse");
  ASSERT_EQ(pulse.size(), 2u);  // the end of "bounce" is the start of "pulse"
  EXPECT_EQ(pulse[0].frame.xy, Vec2(320, 420));
  EXPECT_EQ(pulse[1].property, TrackProperty::scale);
  EXPECT_FLOAT_EQ(pulse[1].frame.xy.x, 1);
  EXPECT_TRUE(timeline->getKeyFramesAtAnimationStart("btn_play", "nope").empty());
  EXPECT_TRUE(timeline->getKeyFramesAtAnimationStart("nobody", "bounce").empty());
}

TEST_F(ActionTimelineTest, ADetachedNodeIsNoLongerMoved) {
  timeline->removeNodeTimelines("btn_play");
  // Away from the file's (320, 300), so any track still acting on the button would show: frame 30
  // of "bounce" would put y at 360.
  node("btn_play")->setPosition(1, 2);
  timeline->play("bounce", false);
  runFrames(30);
  EXPECT_EQ(node("btn_play")->getPosition(), Vec2(1, 2));
  EXPECT_TRUE(node("logo")->isVisible());  // the other nodes still move
  EXPECT_TRUE(timeline->getKeyFramesAtAnimationStart("btn_play", "bounce").empty());
}

TEST_F(ActionTimelineTest, AnUnknownAnimationIsRefusedWithOneLine) {
  EXPECT_FALSE(timeline->play("dance", true));
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("dance"), std::string::npos);
}

}  // namespace
}  // namespace whisk::test
