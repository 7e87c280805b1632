/*
 * Feeds x tilt readings to a component that turns its owner, and checks both the rotation left
 * behind and the events raised. The rotation is the owner's starting angle plus x times 90, held
 * between that start and the end angle. Results depend on earlier readings, so the order of the
 * tiltDevice calls matters. The touch variant can also finish the tilt with a tap, after which it
 * stops answering.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "game/framework/components/AccleRoteComponent.h"
#include "game/framework/components/TouchAccleRoteComponent.h"
#include "game/framework/components/TouchNodeComponent.h"
#include "tests/game/framework/components/ComponentTestSupport.h"

namespace {

using namespace ComponentEvents;

const std::vector<std::string> kTiltEvents = {ACCLE_ROTE_END, ACCLE_ROTE_BACK, ACCLE_ROTE_NULL};

using TiltComponentsTest = ComponentTest;

// Readings of x tilt (magnification 90, original 0, end -55) and what each should raise and leave.
TEST_F(TiltComponentsTest, TheTiltReachesTheEndOnceAndComesBackByTheThreshold) {
  struct Step {
    double x;
    const char* event;  // "" for none
    float rotation;
  };
  // The rows run in order on one component, and each starts from the state the row before left.
  // For example -0.7 × 90 = -63 is held at -55; -0.58 gives -52.2, too small a return to leave the
  // end; -0.5 gives -45 and does leave it.
  const Step steps[] = {
      {-0.3, "ACCLE_ROTE_NULL", -27},   // on the way
      {-0.7, "ACCLE_ROTE_END", -55},    // past the end: held at the end
      {-0.65, "ACCLE_ROTE_NULL", -55},  // still at the end
      {-0.58, "", -55},                 // back by 2.8 degrees: not enough, stays at the end
      {-0.5, "ACCLE_ROTE_BACK", -45},   // back by 10
      {-0.4, "ACCLE_ROTE_NULL", -36},
      {0.3, "", 0},                     // beyond the start: held at the start
      {-0.7, "ACCLE_ROTE_END", -55},    // a second pour
  };
  whisk::Node* bottle = box({300, 300});
  auto* rote = AccleRoteComponent::create();
  bottle->addComponent(rote);
  record(rote, kTiltEvents);
  for (const Step& step : steps) {
    // Cleared per step, so an event raised twice or too late shows up in the wrong row.
    events.clear();
    tiltDevice(step.x);
    std::vector<std::string> expected;
    if (*step.event) expected.push_back(step.event);
    EXPECT_EQ(events, expected) << "x " << step.x;
    EXPECT_NEAR(bottle->getRotation(), step.rotation, 1e-3) << "x " << step.x;
  }
  EXPECT_EQ(rote->getOriginalRote(), 0);
}

TEST_F(TiltComponentsTest, APositiveEndTurnsTheOtherWayFromTheOwnersOwnRotation) {
  whisk::Node* bottle = box({300, 300});
  // Set before the component is attached, because the rotation the owner has then becomes the
  // start: 10 - 18 = -8 is held at 10, and 10 + 45 = 55 is held at 40.
  bottle->setRotation(10);
  auto* rote = AccleRoteComponent::create();
  rote->setEndRote(40);
  bottle->addComponent(rote);
  record(rote, kTiltEvents);
  tiltDevice(-0.2);  // would be -8: beyond the start
  EXPECT_FLOAT_EQ(bottle->getRotation(), 10);
  tiltDevice(0.5);  // 55: past 40
  EXPECT_FLOAT_EQ(bottle->getRotation(), 40);
  EXPECT_EQ(events, (std::vector<std::string>{ACCLE_ROTE_END}));
}

TEST_F(TiltComponentsTest, SmallChangesAreFilteredAndADisabledTiltIgnoresReadings) {
  whisk::Node* bottle = box({300, 300});
  auto* rote = AccleRoteComponent::create();
  bottle->addComponent(rote);
  record(rote, kTiltEvents);
  tiltDevice(-0.3);
  // A change of 0.01 is dropped entirely; if it were applied, the rotation would be -27.9.
  tiltDevice(-0.31);  // under the 0.025 interval
  EXPECT_NEAR(bottle->getRotation(), -27, 1e-3);
  EXPECT_EQ(events.size(), 1u);
  rote->setEnabled(false);
  tiltDevice(-0.7);
  EXPECT_NEAR(bottle->getRotation(), -27, 1e-3);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(TiltComponentsTest, ATapFinishesTheTiltWithoutSwallowingTheTouch) {
  whisk::Node* below = box({300, 300}, nullptr, "below");
  auto* under = TouchNodeComponent::create();
  below->addComponent(under);
  record(under, {ComponentTouchEnd});
  whisk::Node* bottle = box({300, 300});
  auto* rote = TouchAccleRoteComponent::create();
  bottle->addComponent(rote);
  record(rote, kTiltEvents);
  press({300, 300});
  release({300, 300});
  // Both components record into the same list, so this also fixes the order: the tilt ends first,
  // then the node below gets the same touch.
  EXPECT_EQ(events, (std::vector<std::string>{ACCLE_ROTE_END, ComponentTouchEnd}));
  EXPECT_FLOAT_EQ(bottle->getRotation(), -55);
  EXPECT_FALSE(rote->isEnabled());
  EXPECT_FALSE(rote->getTapComponent()->isEnabled());
  events.clear();
  // Would turn an active tilt to -27 and raise ACCLE_ROTE_NULL.
  tiltDevice(-0.3);
  press({300, 300});
  release({300, 300});
  EXPECT_EQ(events, (std::vector<std::string>{ComponentTouchEnd})) << "a finished tilt still answered";
}

}  // namespace
