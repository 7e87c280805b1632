/*
 * Checks the easing curves twice: as plain functions of time, and through the actions that apply
 * them to a node. The function tests compare each curve in a table with hand-worked values at 0,
 * 1/2 and 1, then sample selected curves finely to see how far they leave the range 0 to 1. The
 * action tests step a node frame by frame and use the same functions to work out where it should
 * be, so they rely on the curves that the first half has checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/actions/Easing.h"
#include "tests/engine/actions/ActionTestSupport.h"

namespace whisk::test {
namespace {

struct CurveCase {
  const char* name;
  // A std::function, so that the table can mix plain functions with lambdas that fix a rate or
  // period.
  std::function<float(float)> curve;
  float atHalf;  // from the curve's definition, worked out by hand
};

// An in curve and its out curve are mirror images, so their midpoints add up to 1, as in 0.25 +
// 0.75 or -0.0876975 + 1.0876975. The same symmetry puts the in-out curves at 0.5.
const CurveCase kCurves[] = {
    {"linear", easing::linear, 0.5f},
    {"power in, rate 2", [](float t) { return easing::powerIn(t, 2); }, 0.25f},
    {"power out, rate 2", [](float t) { return easing::powerOut(t, 2); }, 0.75f},
    {"power in-out, rate 3", [](float t) { return easing::powerInOut(t, 3); }, 0.5f},
    {"power in, rate 1.2", [](float t) { return easing::powerIn(t, 1.2f); }, 0.43527528f},
    {"quadratic in", easing::quadraticIn, 0.25f},
    {"quadratic out", easing::quadraticOut, 0.75f},
    {"quadratic in-out", easing::quadraticInOut, 0.5f},
    {"cubic in", easing::cubicIn, 0.125f},
    {"cubic out", easing::cubicOut, 0.875f},
    {"cubic in-out", easing::cubicInOut, 0.5f},
    {"sine in", easing::sineIn, 0.29289322f},
    {"sine out", easing::sineOut, 0.70710678f},
    {"sine in-out", easing::sineInOut, 0.5f},
    {"exponential in", easing::exponentialIn, 0.03125f},
    {"exponential out", easing::exponentialOut, 0.96875f},
    {"exponential in-out", easing::exponentialInOut, 0.5f},
    {"back in", easing::backIn, -0.0876975f},
    {"back out", easing::backOut, 1.0876975f},
    {"back in-out", easing::backInOut, 0.5f},
    {"bounce in", easing::bounceIn, 0.234375f},
    {"bounce out", easing::bounceOut, 0.765625f},
    {"bounce in-out", easing::bounceInOut, 0.5f},
    {"elastic in", [](float t) { return easing::elasticIn(t, 0.3f); }, -0.015625f},
    {"elastic out", [](float t) { return easing::elasticOut(t, 0.3f); }, 1.015625f},
    {"elastic in-out", [](float t) { return easing::elasticInOut(t, 0.3f); }, 0.5f},
};

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
  for (const CurveCase& c : kCurves) {
    // The ends are compared exactly, without a tolerance, because an eased action can land on its
    // target only if its curve returns exactly 1 at the end.
    EXPECT_EQ(c.curve(0.0f), 0.0f) << c.name;
    EXPECT_EQ(c.curve(1.0f), 1.0f) << c.name;
    EXPECT_NEAR(c.curve(0.5f), c.atHalf, 1e-5f) << c.name;
  }
}

struct Extremes {
  // The limits start swapped so that the first samples replace them. A curve that stays in range
  // ends with lowest 0 and highest 1.
  float lowest = 1, highest = 0;
};

Extremes sample(const std::function<float(float)>& curve) {
  Extremes e;
  // The bound is inclusive: 1001 samples, with both ends among them.
  for (int i = 0; i <= 1000; ++i) {
    float v = curve(i / 1000.0f);
    e.lowest = std::min(e.lowest, v);
    e.highest = std::max(e.highest, v);
  }
  return e;
}

TEST(EasingTest, BackAndElasticOvershootTheOthersStayInRange) {
  // Back dips by the classic 10% of its overshoot constant; elastic swings past both ends.
  EXPECT_NEAR(sample(easing::backIn).lowest, -0.1f, 1e-3f);
  EXPECT_NEAR(sample(easing::backOut).highest, 1.1f, 1e-3f);
  // An in-out curve overshoots on both sides, below 0 in its first half and above 1 in its second,
  // so both limits are checked.
  Extremes backInOut = sample(easing::backInOut);
  EXPECT_LT(backInOut.lowest, -0.05f);
  EXPECT_GT(backInOut.highest, 1.05f);
  EXPECT_LT(sample([](float t) { return easing::elasticIn(t, 0.3f); }).lowest, -0.05f);
  EXPECT_GT(sample([](float t) { return easing::elasticOut(t, 0.3f); }).highest, 1.2f);
  Extremes elasticInOut = sample([](float t) { return easing::elasticInOut(t, 0.3f); });
  EXPECT_LT(elasticInOut.lowest, -0.05f);
  EXPECT_GT(elasticInOut.highest, 1.05f);
  for (auto curve : {easing::bounceIn, easing::bounceOut, easing::bounceInOut, easing::sineInOut,
                     easing::exponentialInOut, easing::cubicInOut}) {
    Extremes e = sample(curve);
    EXPECT_GE(e.lowest, 0.0f);
    EXPECT_LE(e.highest, 1.0f);
  }
}

TEST(EasingTest, BounceTouchesTheGroundAtEachBounce) {
  // These are the moments where one arc of the bounce gives way to the next, about 0.364, 0.727
  // and 0.909. The value has to be back at 1 there, or the motion would jump between arcs.
  for (float t : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) EXPECT_NEAR(easing::bounceOut(t), 1.0f, 1e-5f) << t;
}

using EaseActionTest = ActionTest;

TEST_F(EaseActionTest, AnEasedMoveFollowsItsCurveOvershootsAndLandsExactly) {
  Node* node = addNode();
  node->runAction(EaseBackOut::create(MoveTo::create(0.5f, {100, 0})));
  float highest = 0;
  for (int i = 0; i < 15; ++i) frame();
  // Fifteen of thirty frames is t = 1/2, where the curve gives 1.0877: the node is already at
  // about 108.77, beyond its target of 100, and has yet to come back.
  EXPECT_NEAR(node->getPositionX(), 100 * easing::backOut(0.5f), 1e-3f);
  while (node->getNumberOfRunningActions() > 0) {
    frame();
    highest = std::max(highest, node->getPositionX());
  }
  EXPECT_GT(highest, 105.0f);
  EXPECT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(EaseActionTest, EasingsWithAParameterCheckItAndElasticHasADefaultPeriod) {
  // A zero rate, a negative period and a missing inner action each make create return null instead
  // of an action.
  EXPECT_EQ(EaseIn::create(MoveBy::create(1, {1, 0}), 0.0f), nullptr);
  EXPECT_EQ(EaseElasticOut::create(MoveBy::create(1, {1, 0}), -1.0f), nullptr);
  EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
  EXPECT_FLOAT_EQ(EaseElasticInOut::create(MoveBy::create(1, {1, 0}))->getParameter(), 0.3f);
  EXPECT_FLOAT_EQ(EaseIn::create(MoveBy::create(1, {1, 0}), 1.2f)->getParameter(), 1.2f);
}

TEST_F(EaseActionTest, TheReverseOfAnEaseInIsAnEaseOutOfTheReversedAction) {
  Node* node = addNode();
  RefPtr<ActionInterval> ease = EaseExponentialIn::create(MoveBy::create(0.5f, {100, 0}));
  RefPtr<ActionInterval> reversed = ease->reverse();
  ASSERT_TRUE(reversed);
  auto* out = dynamic_cast<EaseExponentialOut*>(reversed.get());
  ASSERT_NE(out, nullptr);
  node->runAction(reversed);
  for (int i = 0; i < 15; ++i) frame();
  // The out curve gives 0.96875 at half time, so x is -96.875. Had the reverse kept the in curve,
  // x would be only -3.125.
  EXPECT_NEAR(node->getPositionX(), -100 * easing::exponentialOut(0.5f), 1e-3f);
  runUntilIdle(node);
  EXPECT_FLOAT_EQ(node->getPositionX(), -100.0f);
}

}  // namespace
}  // namespace whisk::test
