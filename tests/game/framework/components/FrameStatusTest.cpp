/*
 * Checks how a named pose in a timeline becomes a movement of a node, or is applied to it at once,
 * and how a wrapped move reports its steps. FrameStatus is given a node name and a timeline, and
 * takes the key frames that lie where the named animation starts. The poses function supplies one
 * shared set of tracks for a bowl and a spoon. The last test stands apart and covers
 * PositionChange, which needs no timeline.
 */
#include "game/framework/components/FrameStatus.h"

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "game/framework/components/PositionChange.h"
#include "tests/game/framework/components/ComponentTestSupport.h"

namespace {

using whisk::Vec2;
using whisk::studio::ActionTimeline;
using whisk::studio::KeyFrame;
using whisk::studio::TimelineData;
using whisk::studio::Track;
using whisk::studio::TrackProperty;

using FrameStatusTest = ComponentTest;

KeyFrame at(int frame, Vec2 xy, float value = 0) {
  KeyFrame key;
  key.frame = frame;
  key.xy = xy;
  key.value = value;
  return key;
}

// The bowl's "mixPos" pose at frame 5: moved, scaled, and skewed (a near-equal skew is a rotation);
// the spoon's at frame 5 has a true skew.
ActionTimeline* poses() {
  auto data = std::make_shared<TimelineData>();
  data->duration = 10;
  data->animations = {{"mixPos", 5, 10}};
  data->tracks = {
      Track{"bowl", TrackProperty::position, {at(0, {0, 0}), at(5, {200, 300})}},
      Track{"bowl", TrackProperty::scale, {at(5, {1.5f, 0.5f})}},
      Track{"bowl", TrackProperty::skew, {at(5, {20, 20.5f})}},
      Track{"bowl", TrackProperty::opacity, {at(5, {}, 10)}},
      Track{"spoon", TrackProperty::skew, {at(5, {10, 30})}},
  };
  return ActionTimeline::create(data);
}

TEST_F(FrameStatusTest, APoseBecomesToActionsRunTogether) {
  whisk::Node* bowl = box({0, 0}, nullptr, "bowl");
  whisk::Node* spoon = box({0, 0}, nullptr, "spoon");
  ActionTimeline* timeline = poses();
  for (const char* name : {"bowl", "spoon"}) {
    FrameStatus* status = FrameStatus::create(name);
    status->setSearchAction(timeline);
    // An unknown pose gives null and not an empty action, so a caller has to check before running
    // it.
    EXPECT_EQ(status->createAction(0.5f, "noSuchPose"), nullptr);
    whisk::ActionInterval* move = status->createAction(0.5f, "mixPos");
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->getDuration(), 0.5f);
    scene->getChildByName(name)->runAction(move);
  }
  // The action lasts 0.5 s, which is 30 frames; one more makes sure it has ended.
  runFrames(31);
  EXPECT_EQ(bowl->getPosition(), Vec2(200, 300));
  EXPECT_FLOAT_EQ(bowl->getScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(bowl->getScaleY(), 0.5f);
  // The skews 20 and 20.5 are close enough to count as a rotation, and the first is used. The
  // spoon's 10 and 30 are too far apart and stay a skew.
  EXPECT_FLOAT_EQ(bowl->getRotation(), 20);
  EXPECT_EQ(bowl->getOpacity(), 255) << "opacity is not part of a pose";
  EXPECT_FLOAT_EQ(spoon->getSkewX(), 10);
  EXPECT_FLOAT_EQ(spoon->getSkewY(), 30);
}

TEST_F(FrameStatusTest, ApplyingPutsTheNodeInThePoseAtOnceAndRemoveDetachesIt) {
  whisk::Node* bowl = box({0, 0}, nullptr, "bowl");
  ActionTimeline* timeline = poses();
  // The status is given a name and a timeline but no node, so the timeline is run on the scene
  // that holds the bowl.
  scene->runAction(timeline);
  FrameStatus* status = FrameStatus::create("bowl");
  status->setSearchAction(timeline);
  EXPECT_TRUE(status->applayAnimation("mixPos"));
  EXPECT_EQ(bowl->getPosition(), Vec2(200, 300));
  // One frame from each of the bowl's four tracks at frame 5: position, scale, skew and opacity.
  // The position key at frame 0 is left out, and opacity is listed although a pose does not apply
  // it.
  EXPECT_EQ(status->searchFrame("mixPos").size(), 4u);
  status->remove();
  EXPECT_TRUE(timeline->getKeyFramesAtAnimationStart("bowl", "mixPos").empty());
  EXPECT_EQ(status->searchFrame("mixPos").size(), 4u) << "a pose read before stays readable";
  FrameStatus* lost = FrameStatus::create("nobody");
  lost->setSearchAction(timeline);
  EXPECT_FALSE(lost->applayAnimation("mixPos"));
}

TEST_F(FrameStatusTest, PositionChangeReportsEveryStepOfTheMove) {
  whisk::Node* walker = box({100, 100});
  PositionChange* walk = PositionChange::create(whisk::MoveTo::create(0.5f, {0, 100}));
  std::vector<float> steps;
  walk->setCallBack([&](whisk::Node* node, const Vec2& before, const Vec2& after) {
    EXPECT_EQ(node, walker);
    steps.push_back(after.x - before.x);
  });
  walker->runAction(walk);
  runFrames(40);
  EXPECT_EQ(walker->getPosition(), Vec2(0, 100));
  // A move of 0.5 s takes about 30 frames, and each must be reported, not just the end points.
  ASSERT_GE(steps.size(), 30u);
  float travelled = 0;
  for (float step : steps) {
    // The walk goes left from x = 100 to 0, so no step may be positive. The steps must add up to
    // -100, which shows that none is lost or reported twice.
    EXPECT_LE(step, 0);
    travelled += step;
  }
  EXPECT_NEAR(travelled, -100, 1e-3);
  EXPECT_EQ(PositionChange::create(nullptr), nullptr);
}

}  // namespace
