/*
 * Plays the ingredient screen with simulated drags, taps and tilts, and checks how containers
 * arrive in batches, how they pour, when touch is off and how the game moves on to mixing. A test
 * enters with a cupcake type, waits for the first batch and then pours containers by name.
 * startPour carries one to its target and tips it, pour also waits for the screen's pour count and
 * for touch to return, and pourAll adds the time later batches need to fly in. The order matters,
 * because a container can be poured only once its batch is on the table.
 */
#include <gtest/gtest.h>

#include "engine/events/EventDispatcher.h"
#include "engine/scene2d/Sprite.h"
#include "game/app/FoodData.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/DragFall.h"
#include "game/screens/AddIngredients.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/EatLayer.h"
#include "game/screens/particleLayer.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

// The real screen on the real scene file and pictures, played with fingers and tilts.
class AddIngredientsTest : public HomeFlowTest {
 protected:
  // Puts back the two values that enter() changes, since they are static and would carry over into
  // the next test.
  void TearDown() override {
    FoodData::setCakeType(CUPCAKE_NORMAL);
    FoodData::setFlavor("Chocolate");
    HomeFlowTest::TearDown();
  }

  // Enters the screen for that cupcake and waits until the first batch has landed.
  AddIngredients* enter(CupCakeType type, const std::string& flavour = "Chocolate") {
    FoodData::setCakeType(type);
    FoodData::setFlavor(flavour);
    SceneFlow::runFirst("AddIngredients");
    // One frame is enough to make the screen current. Waiting for the containers is left to
    // waitForFirstBatch, so that the entrance test can watch them come in.
    runFrames(1);
    AddIngredients* layer = screen<AddIngredients>();
    EXPECT_NE(layer, nullptr);
    return layer;
  }
  // Four containers leave one interval apart, so the last starts three intervals after the first:
  // 0.45 s at 0.15 s each. The remaining 0.7 s covers its flight.
  void waitForFirstBatch() { runSeconds(AddIngredients::kFirstBatchDelay + 3 * AddIngredients::kFlyInterval + 0.7f); }

  static Vec2 centre(Node* node) {
    Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }
  // A finger presses the node, moves in steps a frame apart to the point and lets go there.
  void dragTo(Node* node, Vec2 to) {
    auto& touches = Director::getInstance()->getTouchInput();
    // The start point is taken once, before the press, so the path stays straight although the
    // node itself moves with the finger.
    Vec2 from = centre(node);
    touches.began(1, from);
    runFrames(1);
    for (int i = 1; i <= 8; ++i) {
      touches.moved(1, from + (to - from) * (i / 8.0f));
      runFrames(1);
    }
    touches.ended(1, to);
    runFrames(1);
  }
  // Sends one accelerometer reading, leaning to the left by about 45 degrees with a total near 1
  // g, then runs a frame so that the screen can act on it.
  void tiltLeft() {
    Acceleration reading;
    reading.x = -0.7;
    reading.z = -0.7;
    EventAcceleration tilt(reading);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&tilt);
    runFrames(1);
  }
  bool touchOn() const { return !Director::getInstance()->getEventDispatcher()->isTouchLocked(); }
  // rfind with position 0 looks only at the start of the name, so "egg0" and "egg1" match without
  // searching further along.
  bool isTapPour(const std::string& name) const { return name == "butter" || name.rfind("egg", 0) == 0; }

  // Brings the container to the bowl and pours it as a player does: a tilt, or a tap for the butter
  // and the eggs. Returns once the pour has started (tilts) or the tap has been given.
  void startPour(AddIngredients* layer, const std::string& name) {
    Node* container = layer->node(name);
    // ASSERT leaves only this helper, not the test. When it fails, pour goes on to wait in vain
    // and then reports the container's name itself.
    ASSERT_NE(container, nullptr) << name;
    // The eggs have a target spot of their own; the other containers share the one named "limit".
    Node* target = layer->node(name.rfind("egg", 0) == 0 ? "egglimit" : "limit");
    dragTo(container, centre(target));
    // Gives the released container time to settle at the bowl before it is tapped or tilted.
    runSeconds(0.5f);
    if (isTapPour(name)) {
      tap(container);
    } else {
      tiltLeft();
    }
  }
  // Pours it and waits until touch is back and the next container may come.
  void pour(AddIngredients* layer, const std::string& name) {
    // Read before the pour starts, so the wait below looks for a rise of one whatever was poured
    // earlier.
    const int before = layer->getPourCount();
    startPour(layer, name);
    // Polls frame by frame because pours differ in length, and gives up after 300 frames, about 5
    // s, so that a pour that never ends fails and does not hang.
    for (int frame = 0; frame < 300 && layer->getPourCount() == before; ++frame) runFrames(1);
    ASSERT_EQ(layer->getPourCount(), before + 1) << name << " did not pour";
    runSeconds(AddIngredients::kWaterTouchBackDelay + 0.05f);
  }
  void pourAll(AddIngredients* layer, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      pour(layer, name);
      // A new batch flies in after the fourth and the eighth pour.
      if (layer->getPourCount() == 4 || layer->getPourCount() == 8) runSeconds(1.0f);
    }
  }
  static size_t celebrations(AddIngredients* layer) {
    size_t count = 0;
    // The comparison yields true or false, which adds 1 or 0 to the count.
    for (Node* child : layer->getChildren()) count += dynamic_cast<particleLayer*>(child) != nullptr;
    return count;
  }
  // Gives an empty string for a null node, a node that is no sprite or a sprite without a texture,
  // so a failed lookup shows as a mismatch and not as a crash.
  static std::string picture(Node* node) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->path() : "";
  }

  // Listed in an order that can be poured: the first four arrive together and the other four
  // follow after the fourth pour. The flavour bottle is left out because only the normal cupcake
  // uses it.
  const std::vector<std::string> kBothCupcakes{"sugar", "butter", "flour", "raising",
                                               "vanilla", "water", "egg0", "egg1"};
};

// --- whole runs ------------------------------------------------------------------------------------

struct RunCase {
  CupCakeType type;
  int pours;
};

class WholeRunTest : public AddIngredientsTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(WholeRunTest, EveryContainerPoursOnceAndTheGameSlidesToTheMixingScreen) {
  // Set to false first, so that finding it true after entering proves the screen itself changed
  // it.
  EatLayer::isFirstEat = false;
  AddIngredients* layer = enter(GetParam().type, "Strawberry");
  EXPECT_TRUE(EatLayer::isFirstEat) << "a new cupcake eats with its first bite again";
  waitForFirstBatch();
  pourAll(layer, kBothCupcakes);
  if (GetParam().type == CUPCAKE_NORMAL) {
    Node* bottle = layer->node("flavor");
    ASSERT_NE(bottle, nullptr);
    EXPECT_TRUE(bottle->isVisible());
    // Strawberry is not the fixture's usual flavour, so these pictures can only match if the
    // chosen flavour was followed.
    EXPECT_NE(picture(bottle).find("PNG/2/strawberry_shadow.png"), std::string::npos) << picture(bottle);
    EXPECT_NE(picture(layer->node("flavorInbowl")).find("PNG/2/bowl_strawberry.png"), std::string::npos);
    pour(layer, "flavor");
  } else {
    EXPECT_FALSE(layer->node("flavor")->isVisible()) << "the rainbow cupcake has no flavour bottle";
  }
  EXPECT_EQ(layer->getPourCount(), GetParam().pours);
  EXPECT_EQ(layer->getContainerCount(), GetParam().pours);
  for (const std::string& name : kBothCupcakes) {
    EXPECT_EQ(layer->node(name), nullptr) << name << " has left the table";
    Node* inBowl = layer->node(name + "Inbowl");
    ASSERT_NE(inBowl, nullptr);
    EXPECT_TRUE(inBowl->isVisible()) << name;
    EXPECT_EQ(inBowl->getOpacity(), 255) << name;
  }
  EXPECT_TRUE(layer->isFinished());
  EXPECT_EQ(celebrations(layer), 1u);
  EXPECT_EQ(SceneFlow::currentScreen(), "AddIngredients");
  runSeconds(AddIngredients::kNextScreenDelay);
  EXPECT_EQ(SceneFlow::currentScreen(), "MixLayer");
  runSeconds(SceneFlow::kSlideSeconds + 0.1f);
  EXPECT_TRUE(touchOn()) << "the mixing screen is not left deaf";
}

INSTANTIATE_TEST_SUITE_P(BothCupcakes, WholeRunTest,
                         ::testing::Values(RunCase{CUPCAKE_NORMAL, 9}, RunCase{CUPCAKE_RAINBOW, 8}),
                         [](const auto& testCase) { return testCase.param.type == CUPCAKE_NORMAL ? "Normal" : "Rainbow"; });

// --- the entrance ----------------------------------------------------------------------------------

TEST_F(AddIngredientsTest, TheBowlAndTheFirstBatchComeInWithTheVoiceAndTheFingerShowsTheWay) {
  AddIngredients* layer = enter(CUPCAKE_NORMAL);
  for (const char* name : {"bowl", "bowlUp", "sugar", "butter", "flour", "raising", "vanilla", "egg1", "flavor"}) {
    EXPECT_FALSE(layer->node(name)->isVisible()) << name;
  }
  EXPECT_EQ(layer->node("bowl")->getLocalZOrder(), 1);
  EXPECT_NE(layer->getChildByName("moreGames"), nullptr);
  EXPECT_EQ(music.back(), AddIngredients::kMusic);
  ASSERT_NE(layer->getCustomers(), nullptr);
  EXPECT_EQ(layer->getCustomers()->getParent(), layer->node("OpotionLayer"));

  // The small surplus carries through the next waits: after the following one the clock stands
  // 0.05 s past the first batch's start, when the first container has set off but the fourth has
  // not.
  runSeconds(AddIngredients::kBowlDelay + 0.05f);
  EXPECT_TRUE(layer->node("bowl")->isVisible());
  EXPECT_FALSE(layer->node("sugar")->isVisible());
  runSeconds(AddIngredients::kFirstBatchDelay - AddIngredients::kBowlDelay);
  EXPECT_EQ(played(AddIngredients::kVoice), 1u);
  EXPECT_TRUE(layer->node("sugar")->isVisible());
  EXPECT_FALSE(layer->node("raising")->isVisible()) << "each waits 0.15 s more than the one before";
  // Three more intervals bring the clock just past the fourth container's start, so all four have
  // been heard but the last is still in the air.
  runSeconds(3 * AddIngredients::kFlyInterval);
  EXPECT_TRUE(layer->node("raising")->isVisible());
  EXPECT_EQ(played(AddIngredients::kFlySound), 4u);
  EXPECT_EQ(layer->node("raising")->getLocalZOrder(), AddIngredients::kContainerZOrder);
  EXPECT_FALSE(layer->getFinger()->isVisible()) << "the finger waits for the last of the batch";
  runSeconds(AddIngredients::kFlySeconds);
  EXPECT_TRUE(layer->getFinger()->isVisible());
  EXPECT_TRUE(layer->node("down")->isVisible());
  EXPECT_FALSE(layer->node("vanilla")->isVisible()) << "the second batch waits for the fourth pour";

  pour(layer, "sugar");
  EXPECT_FALSE(layer->getFinger()->isVisible()) << "reaching the bowl ends the demonstration";
  EXPECT_FALSE(layer->node("down")->isVisible());
}

// --- dragging --------------------------------------------------------------------------------------

TEST_F(AddIngredientsTest, AContainerReleasedAwayFromTheBowlFliesBackAndCanBeDraggedAgain) {
  AddIngredients* layer = enter(CUPCAKE_NORMAL);
  waitForFirstBatch();
  Node* flour = layer->node("flour");
  const Vec2 home = flour->getPosition();
  // A point far from the bowl, so the release has to count as a miss.
  dragTo(flour, {560, 860});
  runSeconds(0.4f);
  EXPECT_EQ(flour->getPosition(), home);
  EXPECT_EQ(layer->getPourCount(), 0);
  EXPECT_TRUE(touchOn());

  // Shows that the miss left the container usable and not merely back in its place.
  pour(layer, "flour");
  EXPECT_EQ(layer->getPourCount(), 1);
}

TEST_F(AddIngredientsTest, TheSecondEggIsDraggableOnlyOnceTheFirstHasFlownInAndBothGoToTheEggSpot) {
  AddIngredients* layer = enter(CUPCAKE_RAINBOW);
  waitForFirstBatch();
  pourAll(layer, {"sugar", "butter", "flour"});
  Node* egg1 = layer->node("egg1");
  EXPECT_EQ(egg1->getComponent("DragFall"), nullptr);
  // The fourth pour is done by hand, because pourAll would also wait a second and run past the
  // second batch's flight, which is what this test looks at.
  startPour(layer, "raising");
  for (int frame = 0; frame < 300 && layer->getPourCount() < 4; ++frame) runFrames(1);
  ASSERT_EQ(layer->getPourCount(), 4);
  // The second batch is on its way: vanilla, water, then the first egg.
  runSeconds(2 * AddIngredients::kFlyInterval + 0.1f);
  EXPECT_TRUE(layer->node("egg0")->isVisible());
  EXPECT_FALSE(egg1->isVisible());
  EXPECT_EQ(egg1->getComponent("DragFall"), nullptr) << "not draggable before the first egg has landed";
  runSeconds(AddIngredients::kFlySeconds);
  ASSERT_NE(egg1->getComponent("DragFall"), nullptr);
  EXPECT_TRUE(egg1->isVisible());
  EXPECT_TRUE(egg1->getComponent("DragFall")->isEnabled());
  EXPECT_EQ(layer->getContainerCount(), 8);

  // A point over the bowl but off the eggs' spot does not take an egg.
  Node* eggSpot = layer->node("egglimit");
  Rect spot = CocosHelper::getNodeRectInWorld(eggSpot);
  Node* egg0 = layer->node("egg0");
  const Vec2 home = egg0->getPosition();
  // Touch is still off after the fourth pour, and a drag made too early would miss for that reason
  // instead of for its target.
  runSeconds(AddIngredients::kTouchBackDelay);
  // Lets go 20 units above the top edge of the eggs' spot, close enough to show that the limit is
  // the spot itself.
  dragTo(egg0, {spot.getMidX(), spot.getMaxY() + 20});
  runSeconds(0.4f);
  EXPECT_EQ(egg0->getPosition(), home);
  // The second egg is poured while the first is still on the table, so their order is free.
  pour(layer, "egg1");
  EXPECT_EQ(layer->getPourCount(), 5);
}

// --- pouring ---------------------------------------------------------------------------------------

struct TouchCase {
  const char* name;
  float pourSeconds;  // from the start of the pour until its in-bowl picture is in
  float backSeconds;  // from its end until touch input is back
};

class TouchDuringPourTest : public AddIngredientsTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchDuringPourTest, TouchIsOffFromTheStartOfATiltPourUntilShortlyAfterItsEnd) {
  AddIngredients* layer = enter(CUPCAKE_NORMAL);
  waitForFirstBatch();
  const std::string name = GetParam().name;
  if (name == "water") {
    // Water belongs to the second batch, so the first four have to be poured before it can be
    // reached.
    pourAll(layer, {"sugar", "butter", "flour", "raising", "vanilla"});
  }
  startPour(layer, name);
  EXPECT_FALSE(touchOn()) << "off as the pour starts";
  // Another container cannot be taken meanwhile.
  Node* other = layer->node(name == "sugar" ? "flour" : "egg0");
  const Vec2 home = other->getPosition();
  dragTo(other, centre(layer->node("limit")));
  EXPECT_EQ(other->getPosition(), home);
  // Stops 0.05 s before the pour's expected end. The drag above already took 10 frames: one for
  // the press, eight for the moves and one for the release. For sugar that leaves about 0.85 * 60
  // - 10 = 41 frames.
  runFrames(static_cast<int>((GetParam().pourSeconds - 0.05f) * 60) - 10);
  EXPECT_FALSE(touchOn());
  const int before = layer->getPourCount();
  // This window runs from 0.05 s before the expected end to 0.05 s after it, so the count must
  // rise inside it.
  runSeconds(0.1f);
  EXPECT_EQ(layer->getPourCount(), before + 1) << "the pour has ended";
  // Brings the clock to 0.05 s before touch is due back; the next 0.1 s then passes that moment.
  runSeconds(GetParam().backSeconds - 0.1f);
  EXPECT_FALSE(touchOn()) << "still off just before";
  runSeconds(0.1f);
  EXPECT_TRUE(touchOn());
}

INSTANTIATE_TEST_SUITE_P(SugarAndWater, TouchDuringPourTest,
                         ::testing::Values(TouchCase{"sugar", 0.9f, AddIngredients::kTouchBackDelay},
                                           TouchCase{"water", 1.6f, AddIngredients::kWaterTouchBackDelay}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AddIngredientsTest, TheButterWaitsForItsTapWithTouchOnThenSlidesIntoTheBowl) {
  AddIngredients* layer = enter(CUPCAKE_NORMAL);
  waitForFirstBatch();
  Node* butter = layer->node("butter");
  dragTo(butter, centre(layer->node("limit")));
  // A full second without a tap shows that arriving at the bowl does not start this pour.
  runSeconds(1.0f);
  EXPECT_TRUE(touchOn()) << "a tap pour needs its tap";
  EXPECT_TRUE(layer->getFinger()->isVisible()) << "the finger points at the butter";
  EXPECT_EQ(layer->getPourCount(), 0);
  Node* inBowl = layer->node("butterInbowl");
  EXPECT_FALSE(inBowl->isVisible());

  tap(butter);
  EXPECT_FLOAT_EQ(butter->getRotation(), -31);
  EXPECT_FALSE(layer->getFinger()->isVisible());
  runSeconds(0.35f);
  EXPECT_TRUE(inBowl->isVisible());
  // Allows for four picture changes of 0.4 s each, 1.6 s in all, before the last frames are
  // checked.
  runSeconds(4 * 0.4f);
  EXPECT_EQ(layer->getPourCount(), 1);
  EXPECT_NE(picture(inBowl).find("PNG/2/bowl_butter3.png"), std::string::npos) << "the last frame";
  EXPECT_NE(picture(butter).find("PNG/2/make_butter4.png"), std::string::npos) << picture(butter);
}

TEST_F(AddIngredientsTest, EachPourSendsUpThreeHeartsAndTheContainerLeavesTowardItsSide) {
  AddIngredients* layer = enter(CUPCAKE_NORMAL);
  waitForFirstBatch();
  Node* sugar = layer->node("sugar");
  startPour(layer, "sugar");
  // Just past the 0.9 s that the sugar's pour takes, while its hearts are still on the screen.
  runSeconds(0.95f);
  int hearts = 0;
  for (Node* child : layer->getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // Hearts are known by both their z-order and their picture, since other sprites among the
    // children may share one of the two.
    if (sprite && child->getLocalZOrder() == AddIngredients::kHeartZOrder && picture(sprite).find("heart.png") != std::string::npos) {
      ++hearts;
    }
  }
  EXPECT_EQ(hearts, 3);
  runSeconds(0.35f);
  EXPECT_EQ(played(AddIngredients::kHeartSound), 1u);
  // The sugar pours right of the bowl's middle, so it leaves to the right.
  const float startX = sugar->convertToWorldSpaceAR({0, 0}).x;
  runSeconds(0.6f);
  EXPECT_GT(sugar->convertToWorldSpaceAR({0, 0}).x, startX);
  runSeconds(0.6f);
  // The container is looked up again by name, as the pointer taken earlier must not be used once
  // the node has gone.
  EXPECT_EQ(layer->node("sugar"), nullptr);
}

// --- the end ---------------------------------------------------------------------------------------

TEST_F(AddIngredientsTest, TheCelebrationStartsOnceWhenTheLastTwoPoursEndTogether) {
  AddIngredients* layer = enter(CUPCAKE_RAINBOW);
  waitForFirstBatch();
  pourAll(layer, {"sugar", "butter", "flour", "raising", "vanilla", "water"});
  runSeconds(1.0f);
  // Both eggs on their spot, cracked one frame apart: their pours end one frame apart.
  Node* egg0 = layer->node("egg0");
  Node* egg1 = layer->node("egg1");
  Vec2 spot = centre(layer->node("egglimit"));
  dragTo(egg0, spot);
  // Placed 40 units to the side of the first egg, still on the spot, so that the two do not lie
  // exactly on top of each other when tapped.
  dragTo(egg1, spot + Vec2{40, 0});
  runSeconds(0.5f);
  tap(egg1);
  tap(egg0);
  runSeconds(2.0f);
  EXPECT_EQ(layer->getPourCount(), 8);
  runSeconds(AddIngredients::kCelebrationDelay);
  EXPECT_TRUE(layer->isFinished());
  // Both pours end before the celebration's delay has run out, so if each had started its own
  // there would be two layers here.
  EXPECT_EQ(celebrations(layer), 1u);
  runSeconds(AddIngredients::kNextScreenDelay + 0.1f);
  EXPECT_EQ(SceneFlow::currentScreen(), "MixLayer");
}

}  // namespace
}  // namespace frosting::test
