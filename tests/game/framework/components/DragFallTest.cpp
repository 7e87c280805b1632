/*
 * Takes a bottle through the whole pour: dragged over a bowl, moved into a named pose of a
 * timeline, then poured at once or, with gravity, after the player tilts or taps it. The attach
 * method builds the bottle, its child pictures, a stopped particle stream and the timeline, and
 * records the start event in `events`. Drags and tilts drive the DragFall component, and frames
 * are run to let its timed moves finish. The frame counts matter, since a pose takes effect over
 * time and the event must not come before it.
 */
#include "game/framework/components/DragFall.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/effects/ParticleSystem.h"
#include "engine/studio/ActionTimeline.h"
#include "game/framework/components/MoveHideShade.h"
#include "game/framework/components/TouchAccleRoteComponent.h"
#include "tests/game/framework/components/ComponentTestSupport.h"

namespace {

using namespace ComponentEvents;
using whisk::Vec2;
using whisk::studio::ActionTimeline;
using whisk::studio::TimelineData;
using whisk::studio::TrackProperty;

// A timeline that names the bottle's poses: "pouring" over the bowl, turned -40 degrees, and optionally
// "pourEnd" a little further on.
std::shared_ptr<const TimelineData> bottlePoses(bool withPourEnd) {
  auto data = std::make_shared<TimelineData>();
  data->duration = 40;
  data->animations = {{"pouring", 10, 20}};
  // Only the name is left out without it. The key at frame 30 stays in the tracks, but no
  // animation starts there, so no "pourEnd" pose can be found.
  if (withPourEnd) data->animations.push_back({"pourEnd", 30, 40});
  whisk::studio::Track position{"bottle", TrackProperty::position, {}};
  whisk::studio::Track rotation{"bottle", TrackProperty::rotation, {}};
  for (auto [frame, xy, degrees] : {std::tuple{0, Vec2(100, 100), 0.0f}, {10, Vec2(450, 300), -40.0f},
                                    {30, Vec2(470, 320), -60.0f}}) {
    whisk::studio::KeyFrame key;
    key.frame = frame;
    key.xy = xy;
    // Pushed before `value` is set, so the position key carries the point alone. The rotation key
    // pushed afterwards has the angle as well: at frame 10, (450, 300) with -40.
    position.frames.push_back(key);
    key.value = degrees;
    rotation.frames.push_back(key);
  }
  data->tracks = {position, rotation};
  return data;
}

class DragFallTest : public ComponentTest {
 protected:
  // The bottle at (100, 100) with its pictures, over a bowl rectangle (400, 200, 200, 200).
  DragFall* attach(bool needGravity, bool withPourEnd = true) {
    bottle = box({100, 100}, nullptr, "bottle");
    pouringPicture = whisk::Node::create();
    // Starts invisible, so that an opacity of 255 later proves the component showed it.
    pouringPicture->setOpacity(0);
    bottle->addChild(pouringPicture, 0, "pouring");
    noshade = whisk::Node::create();
    bottle->addChild(noshade, 0, "noshade");
    inner = whisk::Node::create();
    bottle->addChild(inner, 0, "inner");
    stream = whisk::ParticleSystem::createWithSettings(whisk::ParticleSettings(), nullptr);
    // Stopped at the start for the same reason: an active stream then means that the pour turned
    // it on.
    stream->stopSystem();
    bottle->addChild(stream, 0, "particle");

    timeline = ActionTimeline::create(bottlePoses(withPourEnd));
    scene->runAction(timeline);
    auto* fall = DragFall::create();
    fall->setNeedGravity(needGravity);
    fall->setTargetRect({400, 200, 200, 200});
    bottle->addComponent(fall);
    fall->getFrameStatus()->setSearchAction(timeline);
    record(fall, {FallThingstartFall});
    return fall;
  }
  whisk::Node* bottle = nullptr;
  whisk::Node* pouringPicture = nullptr;
  whisk::Node* noshade = nullptr;
  whisk::Node* inner = nullptr;
  whisk::ParticleSystem* stream = nullptr;
  ActionTimeline* timeline = nullptr;
};

TEST_F(DragFallTest, DraggedOverTheBowlItTakesThePouringPoseAndPours) {
  DragFall* fall = attach(false);
  EXPECT_EQ(fall->getFrameStatus()->getNodeName(), "bottle");
  press({100, 100});
  moveTo({300, 200});
  EXPECT_EQ(noshade->getOpacity(), 255);
  EXPECT_EQ(bottle->getOpacity(), 0) << "the drag shows the object without its shadow";
  moveTo({500, 300});  // over the bowl: the finger lets go of it
  // The bottle was let go at (500, 300), inside the rectangle that spans 400 to 600 by 200 to 400.
  // Further moves of the same finger must leave it there.
  moveTo({600, 600});
  release({600, 600});
  EXPECT_FALSE(fall->getDragComponent()->isEnabled());
  EXPECT_EQ(bottle->getPosition(), Vec2(500, 300));
  // 23 frames are about 0.38 s, just short of the 0.4 s move into the pose; the two frames after
  // that carry it past the end. The event must fall between the two.
  runFrames(23);
  EXPECT_TRUE(events.empty());
  runFrames(2);  // 0.4 s
  EXPECT_EQ(events, (std::vector<std::string>{FallThingstartFall}));
  EXPECT_EQ(bottle->getPosition(), Vec2(450, 300));
  EXPECT_FLOAT_EQ(bottle->getRotation(), -40);
  EXPECT_EQ(pouringPicture->getOpacity(), 255);
  EXPECT_EQ(noshade->getOpacity(), 0);
  EXPECT_TRUE(stream->isActive());
  runFrames(60);
  EXPECT_FLOAT_EQ(inner->getScaleX(), 0.7f);
  EXPECT_FLOAT_EQ(inner->getScaleY(), 0.5f);

  runFrames(300);
  EXPECT_TRUE(stream->isActive()) << "the pour ended by itself";
  fall->dispatcherEvent(FallThingfallEnd);
  EXPECT_FALSE(stream->isActive());
}

TEST_F(DragFallTest, WithoutThePoseItPoursAtOnce) {
  DragFall* fall = attach(false);
  // With no timeline there is no pose to move to, so the pour starts where the drag stopped, with
  // no 0.4 s wait.
  fall->getFrameStatus()->setSearchAction(nullptr);
  drag({100, 100}, {500, 300});  // the third move, to (400, 250), is over the bowl
  runFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{FallThingstartFall}));
  EXPECT_EQ(bottle->getPosition(), Vec2(400, 250));
}

TEST_F(DragFallTest, WithGravityTheTiltFinishesThePourThroughThePourEndPose) {
  DragFall* fall = attach(true);
  drag({100, 100}, {500, 300});
  TouchAccleRoteComponent* tilt = fall->getTiltComponent();
  ASSERT_NE(tilt, nullptr);
  // The end angle comes from the "pouring" pose, not from a setting of the test. Tilting stays off
  // until the bottle has reached the pose.
  EXPECT_FLOAT_EQ(tilt->getEndRote(), -40);
  EXPECT_FALSE(tilt->isEnabled());
  runFrames(25);
  EXPECT_EQ(bottle->getPosition(), Vec2(450, 300));
  EXPECT_FLOAT_EQ(bottle->getRotation(), 0) << "the pour angle is the player's to tilt";
  EXPECT_TRUE(tilt->isEnabled());
  EXPECT_TRUE(events.empty());

  tiltDevice(-0.3);  // -27
  EXPECT_TRUE(events.empty());
  // At the same rate as the reading before, 90 degrees for 1.0, this is -54, beyond the end angle
  // of -40, so the pour begins and tilting is switched off.
  tiltDevice(-0.6);  // past -40
  runFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{FallThingstartFall}));
  EXPECT_FALSE(tilt->isEnabled());
  runFrames(37);  // 0.6 s pourEnd pose, then the wobble
  EXPECT_NEAR(bottle->getRotation(), -60, 0.5f);
  // The wobble settles 10 further on than the "pourEnd" pose: x from 470 to 480, the angle from
  // -60 to -70.
  runFrames(80);
  EXPECT_NEAR(bottle->getPosition().x, 480, 1e-3);
  EXPECT_NEAR(bottle->getRotation(), -70, 1e-3);
  // Tilting back and over again must not start a second pour, hence still one event.
  tiltDevice(0.2);
  tiltDevice(-0.6);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(DragFallTest, WithGravityAndNoPourEndATapTurnsItToTheAngle) {
  attach(true, false);
  drag({100, 100}, {500, 300});
  runFrames(25);
  // The tap has to land where the pose has moved the bottle, not where the drag left it. It turns
  // the bottle to -40 without a frame being run.
  press({450, 300});
  release({450, 300});
  EXPECT_FLOAT_EQ(bottle->getRotation(), -40);
  runFrames(20);
  EXPECT_EQ(events, (std::vector<std::string>{FallThingstartFall}));
}

TEST_F(DragFallTest, LeavingTheSceneDetachesTheBottleFromTheTimelineUnlessAskedNotTo) {
  for (bool autoRemove : {true, false}) {
    DragFall* fall = attach(false);
    fall->setAutoRemoveFrameStatus(autoRemove);
    // Keeps the timeline alive past the bottle's removal, so that its tracks can still be asked
    // about.
    whisk::RefPtr<ActionTimeline> kept(timeline);
    bottle->removeFromParent();
    // With automatic removal the timeline no longer has frames for the bottle; without it they
    // stay. The frame status itself must still give the pouring frames either way.
    EXPECT_EQ(kept->getKeyFramesAtAnimationStart("bottle", "pouring").empty(), autoRemove) << autoRemove;
    EXPECT_FALSE(fall->getFrameStatus()->searchFrame(DragFall::fallingAnimation).empty()) << autoRemove;
  }
  // The leak check of the fixture proves that the kept timeline and the bottle freed each other.
}

}  // namespace
