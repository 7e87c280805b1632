/*
 * Plays the jar-choosing screen in process: simulated time is run forward, jars are tapped, and
 * the outcome is read from the nodes, the sounds played, the dispatcher's touch lock and the
 * flavour stored in FoodData. The fixture starts the screen through SceneFlow and looks nodes up
 * by name in its studio layer. Waits within a case add up, so a check belongs to the total time
 * since the entry and moves if an earlier wait is changed. The last suite repeats the shelf check
 * on several frame shapes.
 */
#include <gtest/gtest.h>

#include "engine/events/EventDispatcher.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/framework/StudioLayer.h"
#include "game/screens/ChooseLayer.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/particleLayer.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

class ChooseLayerTest : public HomeFlowTest {
 protected:
  // The null check is an EXPECT because an ASSERT can be used only in a function that returns
  // void, and this one hands back the layer.
  ChooseLayer* showChooseLayer() {
    SceneFlow::runFirst("ChooseLayer");
    runFrames(1);
    auto* layer = screen<ChooseLayer>();
    EXPECT_NE(layer, nullptr);
    return layer;
  }
  Node* node(ChooseLayer* layer, const std::string& name) { return layer->getStudioLayer()->getNodeByName(name); }
  // The dispatcher reports the lock, so the answer is turned round: true means that touches are
  // let through.
  bool touchOn() const { return !Director::getInstance()->getEventDispatcher()->isTouchLocked(); }
  // Looks at the screen's direct children and returns the first match. Null is a normal answer and
  // means that no celebration is showing.
  particleLayer* celebration(ChooseLayer* layer) {
    for (Node* child : layer->getChildren()) {
      if (auto* cheer = dynamic_cast<particleLayer*>(child)) return cheer;
    }
    return nullptr;
  }
  // Item 1 lands 0.6 + 0.8 s (its turn) + 0.5 s (the jump) + 0.2 s (the fade) after the entry.
  static constexpr float kItemOneLands = 0.6f + 0.8f + 0.5f + 0.2f;
};

TEST_F(ChooseLayerTest, TheFirstFourJarsFlyInRightmostFirstAndTouchesWaitForTheSecond) {
  ChooseLayer* layer = showChooseLayer();
  // Fatal on purpose: the loop below indexes items 0 to 3 and would read past the end of a shorter
  // list.
  ASSERT_EQ(layer->getItems().size(), 4u);
  const char* names[] = {"Chocolate", "Key-Lime", "Vanilla", "Strawberry"};
  std::vector<Vec2> places;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(layer->getItems()[i]->getName(), names[i]);
    EXPECT_FALSE(layer->getItems()[i]->isVisible());
  }
  EXPECT_FALSE(touchOn());

  runSeconds(0.65f);
  EXPECT_EQ(played(ChooseLayer::kVoice), 1u);
  EXPECT_TRUE(layer->getItems()[3]->isVisible()) << "the rightmost jar comes first";
  EXPECT_FALSE(layer->getItems()[2]->isVisible());
  // The clock is now at 0.65 + 1.2 = 1.85 s. Item 1 is two places behind item 3, so its 0.8 s turn
  // means 0.4 s per jar, and the last jar starts at 0.6 + 3 x 0.4 = 1.8 s. That is why four fly
  // sounds are due.
  runSeconds(1.2f);
  EXPECT_EQ(played(ChooseLayer::kFlySound), 4u);
  EXPECT_FALSE(touchOn()) << "the second jar is still on its way";
  // Strawberry started first, yet the lock covers the whole screen until item 1 has landed. A tap
  // that got through would change the flavour to Strawberry.
  tap(node(layer, "Strawberry"));
  EXPECT_EQ(FoodData::getFlavor(), "Chocolate") << "a tap before it lands does nothing";

  // Item 1 lands at 2.1 s and 1.85 s have passed, so this runs 0.3 s more and stops just after the
  // landing.
  runSeconds(kItemOneLands - 1.85f + 0.05f);
  EXPECT_TRUE(touchOn());
  runSeconds(1.0f);
  // Every jar ends on its own place on the shelf; the ones right of the middle slide there.
  for (Node* item : layer->getItems()) EXPECT_EQ(item->getNumberOfRunningActions(), 0u) << item->getName();
  EXPECT_LT(layer->getItems()[0]->getPositionX(), layer->getItems()[1]->getPositionX());
  EXPECT_LT(layer->getItems()[2]->getPositionX(), layer->getItems()[3]->getPositionX());
}

TEST_F(ChooseLayerTest, VanillaIsChosenTheOthersLeaveAndTheJarIsCelebratedBeforeTheIngredients) {
  ChooseLayer* layer = showChooseLayer();
  // Item 0 starts last, at about 1.8 s, and needs 0.7 s to jump and fade in. At 2.1 + 0.6 = 2.7 s
  // it is down as well, so the positions read below are at rest.
  runSeconds(kItemOneLands + 0.6f);
  Node* vanilla = node(layer, "Vanilla");
  Node* chocolate = node(layer, "Chocolate");
  Node* strawberry = node(layer, "Strawberry");
  ASSERT_TRUE(vanilla && chocolate && strawberry);
  // Taken in world space because the chosen jar changes its parent, after which its local position
  // could not be compared with the old one.
  float startX = vanilla->convertToWorldSpaceAR({0, 0}).x;
  tap(vanilla);
  EXPECT_EQ(FoodData::getFlavor(), "Vanilla");
  EXPECT_FALSE(touchOn());
  EXPECT_EQ(vanilla->getParent(), layer) << "moved onto the screen layer";
  // One frame of the 0.7 s move to the middle has passed since the release, and nothing more.
  EXPECT_NEAR(vanilla->convertToWorldSpaceAR({0, 0}).x, startX, 2.0f) << "without a jump";
  // The jar's own touch flag is separate from the dispatcher's lock checked above, so both have to
  // be off.
  EXPECT_FALSE(dynamic_cast<ui::Widget*>(vanilla)->isTouchEnabled());

  runSeconds(ChooseLayer::kCentreSeconds + 0.05f);
  Size size = layer->getContentSize();
  // The jar is now a child of the layer, so its local position can be compared directly with half
  // the layer's size.
  EXPECT_NEAR(vanilla->getPositionX(), size.width / 2, 0.01);
  EXPECT_NEAR(vanilla->getPositionY(), size.height / 2, 0.01);
  EXPECT_NEAR(vanilla->getScale(), ChooseLayer::kChosenScale, 1e-4);
  EXPECT_NE(celebration(layer), nullptr);
  // The others have left the shelf, and the shelf with them once a jar went left.
  for (const std::string& name : FoodData::getAllFlavor()) {
    if (name != "Vanilla") {
      EXPECT_EQ(node(layer, name), nullptr) << name;
    }
  }
  // Null here means that the shelf has left the tree, which is a stronger demand than being
  // hidden.
  EXPECT_EQ(node(layer, "ScrollView"), nullptr);

  runSeconds(ChooseLayer::kCelebrationSeconds);
  EXPECT_EQ(SceneFlow::currentScreen(), "AddIngredients");
  // The next screen's name is already current before the slide is over, so the touch check waits
  // out the slide too.
  runSeconds(SceneFlow::kSlideSeconds + 0.1f);
  EXPECT_TRUE(touchOn()) << "the next screen is not left deaf";
}

TEST_F(ChooseLayerTest, TheCustomersWatchFromBehindTheShelfAndCheerTheChoice) {
  ChooseLayer* layer = showChooseLayer();
  Node* options = node(layer, "optionLayer");
  ASSERT_NE(options, nullptr);
  GamePeopleLayer* customers = nullptr;
  // The customers are found by type among the option layer's direct children, which also pins down
  // the parent that their z-order of -1 counts in.
  for (Node* child : options->getChildren()) {
    if (auto* found = dynamic_cast<GamePeopleLayer*>(child)) customers = found;
  }
  ASSERT_NE(customers, nullptr) << "made on the first entry";
  EXPECT_EQ(customers->getLocalZOrder(), -1);
  EXPECT_NE(customers->getCurrentModel(), nullptr) << "the chef is there";
  EXPECT_EQ(customers->getOtherModel(), nullptr);
  runSeconds(kItemOneLands + 0.6f);
  tap(node(layer, "Vanilla"));
  // No time is run after the tap, so the customer has to appear with the choice and not later,
  // when the jar reaches the middle.
  EXPECT_NE(customers->getOtherModel(), nullptr) << "the choice brings a customer to cheer";
}

TEST_F(ChooseLayerTest, TheLeftmostJarChosenKeepsTheShelfAndSendsEveryOtherJarRight) {
  ChooseLayer* layer = showChooseLayer();
  runSeconds(kItemOneLands + 0.6f);
  Node* keyLime = node(layer, "Key-Lime");
  ASSERT_NE(keyLime, nullptr);
  float limeX = keyLime->convertToWorldSpaceAR({0, 0}).x;
  // Chocolate is item 0, so no jar stands to its left and the rest can leave only to the right.
  tap(node(layer, "Chocolate"));
  runSeconds(0.3f);
  // Read while the jar is still leaving: keyLime is a plain pointer that does not keep the node
  // alive once the jar is taken off the shelf.
  EXPECT_GT(keyLime->convertToWorldSpaceAR({0, 0}).x, limeX) << "leaving to the right";
  runSeconds(0.35f);
  EXPECT_NE(node(layer, "ScrollView"), nullptr) << "no jar went left";
  EXPECT_EQ(FoodData::getFlavor(), "Chocolate");
}

TEST_F(ChooseLayerTest, TheCelebrationPlaysItsEffectSoundAndExactlyOnePraise) {
  for (int run = 0; run < 6; ++run) {
    // Emptied at the start of a run, so that the counts below belong to one celebration and do not
    // add up over the six.
    effects.clear();
    // The layer gets no parent, so the RefPtr is what keeps it alive until the end of the run.
    RefPtr<particleLayer> cheer(particleLayer::create());
    ASSERT_TRUE(cheer);
    ASSERT_NE(cheer->getStudioLayer()->getNodeByName("particle"), nullptr);
    // No scene is shown and no frame is run, so the sounds have to be played during create.
    EXPECT_EQ(played("sound/cheer_star.mp3"), 1u);
    size_t praise = 0;
    for (const char* voice : particleLayer::kPraise) praise += played(voice);
    EXPECT_EQ(praise, 1u);
    EXPECT_EQ(effects.size(), 2u);
  }
}

}  // namespace
}  // namespace frosting::test

namespace frosting::test {
namespace {

// The shelf spans the screen: the jars that fly in stand wholly on it — four on a phone, five on a 4:3
// tablet — and the next one only peeks in at the right edge.
struct ShelfCase {
  float width, height;
  size_t wholeJars;
};

class ChooseLayerShelfTest : public ChooseLayerTest, public ::testing::WithParamInterface<ShelfCase> {};

TEST_P(ChooseLayerShelfTest, WholeJarsFillTheShelfAndTheNextOnlyPeeksIn) {
  const ShelfCase& shape = GetParam();
  // Has to come before the screen is started, because the list of flying jars is already filled
  // one frame after the entry.
  setFrame(shape.width, shape.height);
  ChooseLayer* layer = showChooseLayer();
  ASSERT_NE(layer, nullptr);
  // With five jars at 0.4 s apart the last one starts at 0.6 + 4 x 0.4 = 2.2 s and is down by
  // about 2.9 s, so 3.5 s leaves the shelf at rest.
  runSeconds(3.5f);
  const float screenWidth = Director::getInstance()->getVisibleSize().width;
  ASSERT_EQ(layer->getItems().size(), shape.wholeJars);
  for (Node* jar : layer->getItems()) {
    // The jar's lower corners are turned into world points, so scaling and scrolling of its
    // parents are included in the edges.
    Vec2 left = jar->convertToWorldSpace({0, 0});
    Vec2 right = jar->convertToWorldSpace({jar->getContentSize().width, 0});
    EXPECT_GE(left.x, 0) << jar->getName();
    EXPECT_LE(right.x, screenWidth) << jar->getName() << " is cut off at the right edge";
  }
  // The flavours stand on the shelf in list order, so the count of whole jars is also the index of
  // the next one: after four whole jars, index 4 is the fifth.
  Node* next = node(layer, FoodData::getAllFlavor().at(shape.wholeJars));
  float nextLeft = next->convertToWorldSpace({0, 0}).x;
  EXPECT_LT(nextLeft, screenWidth) << "the next jar peeks in, inviting a slide";
  // On a visible width of 640, for example, the jar's left edge has to lie between 600 and 640.
  EXPECT_GT(nextLeft, screenWidth - 40) << "only a sliver of it";
}

// 768x1024 and 1536x2048 have the same 3:4 shape and expect the same five jars, so the count has
// to follow the shape and not the number of pixels.
INSTANTIATE_TEST_SUITE_P(FrameShapes, ChooseLayerShelfTest,
                         ::testing::Values(ShelfCase{640, 960, 4}, ShelfCase{1080, 1920, 4}, ShelfCase{720, 1600, 4},
                                           ShelfCase{768, 1024, 5}, ShelfCase{1536, 2048, 5}),
                         [](const auto& testCase) {
                           // The cast drops the decimals, giving names such as 640x960; a decimal
                           // point is not allowed in a test name.
                           return std::to_string(static_cast<int>(testCase.param.width)) + "x" +
                                  std::to_string(static_cast<int>(testCase.param.height));
                         });

}  // namespace
}  // namespace frosting::test
