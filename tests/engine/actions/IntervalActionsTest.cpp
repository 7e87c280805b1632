/*
 * Checks the actions that change a node over time: where they end, how many frames they take and
 * what they do on the way. The table-driven tests give a node awkward starting values, take a
 * snapshot, edit it into the expected result, run the action until the node is idle and compare.
 * The snapshot covers the whole pose, so a landing test also notices a property that the action
 * should have left alone. The other tests stop at chosen frames and compare the node with values
 * worked out by hand, at 60 frames to the second.
 */
#include <functional>
#include <string>

#include "tests/engine/actions/ActionTestSupport.h"

namespace whisk::test {
namespace {

using IntervalActionTest = ActionTest;

// What a node looks like, compared field by field and exactly.
struct Pose {
  Vec2 position;
  Vec2 scale{1, 1};
  Vec2 rotation;  // rotation skew x, y
  Vec2 skew;
  uint8_t opacity = 255;
  Color3B color;
};

Pose poseOf(const Node* node) {
  // The values are matched to the fields of Pose by position, so a change of order there has to be
  // repeated here.
  return {node->getPosition(),
          {node->getScaleX(), node->getScaleY()},
          {node->getRotationSkewX(), node->getRotationSkewY()},
          {node->getSkewX(), node->getSkewY()},
          node->getOpacity(),
          node->getColor()};
}

void expectPose(const Pose& got, const Pose& want, const std::string& what) {
  EXPECT_EQ(got.position, want.position) << what << ": position " << got.position.x << ", " << got.position.y;
  EXPECT_EQ(got.scale, want.scale) << what << ": scale " << got.scale.x << ", " << got.scale.y;
  EXPECT_EQ(got.rotation, want.rotation) << what << ": rotation " << got.rotation.x << ", " << got.rotation.y;
  EXPECT_EQ(got.skew, want.skew) << what << ": skew";
  // Cast to int because a uint8_t would be printed as a character in the failure message.
  EXPECT_EQ(int(got.opacity), int(want.opacity)) << what << ": opacity";
  EXPECT_EQ(got.color, want.color) << what << ": colour";
}

// A node with awkward starting values, so that start + (end − start) would not round back to end.
void prepare(Node* node) {
  node->setPosition(3.3f, 7.1f);
  node->setScale(0.3f, 0.7f);
  node->setRotation(10.1f);
  node->setSkewX(1.1f);
  node->setSkewY(-2.3f);
  node->setOpacity(201);
  node->setColor({13, 77, 250});
}

struct LandingCase {
  const char* name;
  // A factory, not a finished action, so that each action is made just before it runs. One made
  // with the table would have to outlive the frames of the cases before it.
  std::function<FiniteTimeAction*()> make;
  // Changes only the fields that the action is meant to reach; the rest keep their prepared values
  // and are compared as well.
  std::function<void(Pose&)> expect;  // applied to the prepared pose
};

TEST_F(IntervalActionTest, ToActionsLandExactlyOnTheirTargets) {
  const LandingCase cases[] = {
      {"MoveTo", [] { return MoveTo::create(0.33f, {123.4f, -56.7f}); },
       [](Pose& p) { p.position = {123.4f, -56.7f}; }},
      {"ScaleTo uniform", [] { return ScaleTo::create(0.41f, 1.37f); }, [](Pose& p) { p.scale = {1.37f, 1.37f}; }},
      {"ScaleTo x, y", [] { return ScaleTo::create(0.41f, 0.37f, 1.91f); },
       [](Pose& p) { p.scale = {0.37f, 1.91f}; }},
      {"RotateTo the short way round", [] { return RotateTo::create(0.29f, 350.3f); },
       [](Pose& p) { p.rotation = {350.3f, 350.3f}; }},
      {"RotateTo x, y", [] { return RotateTo::create(0.29f, -33.3f, 71.7f); },
       [](Pose& p) { p.rotation = {-33.3f, 71.7f}; }},
      {"SkewTo", [] { return SkewTo::create(0.2f, 12.3f, -4.56f); }, [](Pose& p) { p.skew = {12.3f, -4.56f}; }},
      {"FadeTo", [] { return FadeTo::create(0.37f, 37); }, [](Pose& p) { p.opacity = 37; }},
      {"FadeOut", [] { return FadeOut::create(0.37f); }, [](Pose& p) { p.opacity = 0; }},
      {"TintTo", [] { return TintTo::create(0.37f, 12, 200, 99); }, [](Pose& p) { p.color = {12, 200, 99}; }},
      {"JumpTo", [] { return JumpTo::create(0.53f, {-17.7f, 41.3f}, 50, 3); },
       [](Pose& p) { p.position = {-17.7f, 41.3f}; }},
      {"BezierTo", [] { return BezierTo::create(0.47f, {{10.1f, 90.9f}, {200.2f, -80.8f}, {33.3f, 44.4f}}); },
       [](Pose& p) { p.position = {33.3f, 44.4f}; }},
      {"ScaleTo of zero length (the first squash step)", [] { return ScaleTo::create(0, 1.0f, 1.0f); },
       [](Pose& p) { p.scale = {1, 1}; }},
  };
  for (const LandingCase& c : cases) {
    Node* node = addNode();
    prepare(node);
    // Has to be taken after prepare and before the action runs, since it supplies the expected
    // value of each field that the case leaves untouched.
    Pose want = poseOf(node);
    c.expect(want);
    node->runAction(c.make());
    int frames = runUntilIdle(node);
    expectPose(poseOf(node), want, c.name);
    // Every interval counts from its first frame: duration × 60 frames, rounded up, never one more.
    EXPECT_LE(frames, 33) << c.name;
  }
}

TEST_F(IntervalActionTest, TheFirstFrameMovesAndAZeroLengthActionEndsOnItsFirstStep) {
  Node* node = addNode();
  // Sixty units in sixty frames is one unit a frame, so x = 1 after the first frame shows that no
  // frame is lost on starting up.
  node->runAction(MoveTo::create(1.0f, {60, 0}));
  frame();
  EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4f);

  Node* other = addNode();
  other->runAction(FadeTo::create(0, 10));
  EXPECT_EQ(other->getOpacity(), 255);  // nothing happens before the first step
  frame();
  EXPECT_EQ(other->getOpacity(), 10);
  EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActionTest, RotateToTakesTheShorterWayRound) {
  Node* node = addNode();
  node->setRotation(10);
  node->runAction(RotateTo::create(0.5f, 350));
  for (int i = 0; i < 15; ++i) frame();
  // Half-way from 10° to 350° the short way is 0° (360°), not 180°.
  EXPECT_NEAR(std::remainder(node->getRotation(), 360.0f), 0.0f, 1e-3f);
  runUntilIdle(node);
  // The turn passes through 0° towards -10°, which looks the same as 350°. The exact comparison
  // requires the angle that was asked for, not its equivalent.
  EXPECT_EQ(node->getRotation(), 350.0f);
}

struct RepeatCase {
  const char* name;
  std::function<FiniteTimeAction*()> make;
  // Holds the result of three rounds. Most cases add three times the step, but ScaleBy multiplies:
  // 0.3 × 2 × 2 × 2 = 2.4 and 0.7 × 0.5 × 0.5 × 0.5 = 0.0875. TintBy stays within a byte, with 250
  // + 3 = 253 as its highest channel.
  std::function<void(Pose&)> expect;
};

TEST_F(IntervalActionTest, ByActionsInsideRepeatAccumulateThreeTimes) {
  const RepeatCase cases[] = {
      {"MoveBy", [] { return MoveBy::create(0.25f, {10, -4}); },
       [](Pose& p) { p.position = {3.3f + 30, 7.1f - 12}; }},
      {"JumpBy", [] { return JumpBy::create(0.25f, {7, 0}, 20, 2); },
       [](Pose& p) { p.position = {3.3f + 21, 7.1f}; }},
      {"BezierBy", [] { return BezierBy::create(0.25f, {{0, 50}, {10, 50}, {10, 0}}); },
       [](Pose& p) { p.position = {3.3f + 30, 7.1f}; }},
      {"ScaleBy", [] { return ScaleBy::create(0.25f, 2.0f, 0.5f); }, [](Pose& p) { p.scale = {2.4f, 0.0875f}; }},
      {"RotateBy", [] { return RotateBy::create(0.25f, 40); }, [](Pose& p) { p.rotation = {130.1f, 130.1f}; }},
      {"SkewBy", [] { return SkewBy::create(0.25f, 5, -3); }, [](Pose& p) { p.skew = {16.1f, -11.3f}; }},
      {"TintBy", [] { return TintBy::create(0.25f, 20, -10, 1); }, [](Pose& p) { p.color = {73, 47, 253}; }},
  };
  for (const RepeatCase& c : cases) {
    Node* node = addNode();
    prepare(node);
    Pose want = poseOf(node);
    c.expect(want);
    node->runAction(Repeat::create(c.make(), 3));
    int frames = runUntilIdle(node);
    Pose got = poseOf(node);
    // Each round of 0.25 s is exactly 15 frames, so three take 45; a frame lost at a restart would
    // show here.
    EXPECT_EQ(frames, 45) << c.name;
    // Repeated float additions round, so these comparisons allow a small error, unlike the exact
    // landings of the To actions. Colours are whole numbers and have to match exactly.
    EXPECT_TRUE(got.position.fuzzyEquals(want.position, 1e-4f)) << c.name;
    EXPECT_TRUE(got.scale.fuzzyEquals(want.scale, 1e-5f)) << c.name;
    EXPECT_TRUE(got.rotation.fuzzyEquals(want.rotation, 1e-4f)) << c.name;
    EXPECT_TRUE(got.skew.fuzzyEquals(want.skew, 1e-4f)) << c.name;
    EXPECT_EQ(got.color, want.color) << c.name;
  }
}

TEST_F(IntervalActionTest, MoveByAddsUpWithOtherMoversOfTheSameNode) {
  Node* node = addNode({100, 100});
  node->runAction(MoveBy::create(0.5f, {60, 0}));
  node->runAction(MoveBy::create(0.25f, {0, 30}));
  for (int i = 0; i < 10; ++i) frame();
  // After ten frames the node is at {120, 120}, and the drag takes it to {-380, 120}. The
  // remaining 40 and 10 units are added from there, giving {-340, 130}. A move that wrote start
  // plus progress would wipe out the drag.
  node->setPosition(node->getPosition() + Vec2(-500, 0));  // a drag in the middle of the move
  runUntilIdle(node);
  EXPECT_TRUE(node->getPosition().fuzzyEquals({100 + 60 - 500, 130}, 1e-3f))
      << node->getPositionX() << ", " << node->getPositionY();
}

TEST_F(IntervalActionTest, JumpsRiseToTheirHeightAndBezierFollowsItsControlPoints) {
  Node* jumper = addNode();
  jumper->runAction(JumpBy::create(0.5f, {0, 0}, 40, 2));
  for (int i = 0; i < 8; ++i) frame();  // a quarter of the way: the top of the first hop
  // Eight frames are 8/15 of the first hop, just past its top: 40 × 4 × 0.533 × 0.467 is about
  // 39.8, hence the tolerance of half a unit.
  EXPECT_NEAR(jumper->getPositionY(), 40 * 4 * 0.5f * 0.5f, 0.5f);
  for (int i = 0; i < 7; ++i) frame();  // half-way: landed between the hops
  EXPECT_NEAR(jumper->getPositionY(), 0, 1e-3f);

  Node* arc = addNode();
  // The points are relative to the start, so p0 is {0, 0}. Half-way, x = (3 × 100 + 100) / 8 = 50
  // and y = (3 × 80 + 3 × 80) / 8 = 60.
  arc->runAction(BezierBy::create(0.5f, {{0, 80}, {100, 80}, {100, 0}}));
  for (int i = 0; i < 15; ++i) frame();
  // At t = 1/2 the cubic is (p0 + 3 p1 + 3 p2 + p3) / 8.
  EXPECT_TRUE(arc->getPosition().fuzzyEquals({50, 60}, 1e-2f)) << arc->getPositionX() << ", " << arc->getPositionY();
}

TEST_F(IntervalActionTest, ActionFloatHandsOverEveryValueAndEndsOnTo) {
  Node* node = addNode();
  std::vector<float> values;
  node->runAction(ActionFloat::create(0.1f, 2.0f, 8.7f, [&](float v) { values.push_back(v); }));
  runUntilIdle(node);
  // A tenth of a second is six frames with one value each. The start value 2.0 is not handed over:
  // the first value is already a sixth of the way along.
  ASSERT_EQ(values.size(), 6u);
  EXPECT_NEAR(values[0], 2.0f + 6.7f / 6, 1e-4f);
  EXPECT_EQ(values.back(), 8.7f);
  EXPECT_EQ(ActionFloat::create(1, 0, 1, nullptr), nullptr);
}

TEST_F(IntervalActionTest, FadesClampAnOvershootInsteadOfWrappingAround) {
  Node* node = addNode();
  node->setOpacity(250);
  // The curve peaks at about 1.1, so the fade asks for up to 250 + 5 × 1.1 = 255.5, more than a
  // uint8_t can hold.
  node->runAction(EaseBackOut::create(FadeIn::create(0.5f)));
  int lowest = 255;
  while (node->getNumberOfRunningActions() > 0) {
    frame();
    // Tracked in each frame because the final value alone would not reveal a brief drop on the
    // way.
    lowest = std::min(lowest, int(node->getOpacity()));
  }
  EXPECT_GE(lowest, 250);  // had the overshoot past 255 wrapped, the opacity would have dropped near 0
  EXPECT_EQ(node->getOpacity(), 255);
}

}  // namespace
}  // namespace whisk::test
