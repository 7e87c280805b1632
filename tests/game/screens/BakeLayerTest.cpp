/*
 * Plays the baking screen from the tin's arrival to the chosen cupcake, running frames for set
 * times and dragging or tapping as a finger would. The fixture's helpers build on one another:
 * showBake() saves the food data and enters the screen, baking() adds the drag into the oven, and
 * baked() adds the wait until the tin is out again. The data has to be saved before the screen is
 * entered, as the tests compare what it shows with those values. Waits built from BakeLayer's
 * constants plus a small margin keep the checks in step with the stages if the timings change.
 */
#include <gtest/gtest.h>

#include "engine/effects/ClippingNode.h"
#include "engine/scene2d/Sprite.h"
#include "game/app/FoodData.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/TouchMoveComponent.h"
#include "game/platform/FilePathUtil.h"
#include "game/screens/BakeLayer.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

class BakeLayerTest : public HomeFlowTest {
 protected:
  // Indexed by cup, each value a liner index. All six differ, so a cup showing its neighbour's
  // liner fails, and no value equals its own cup number, so storing the cup instead of the liner
  // fails too.
  const std::vector<int> liners{4, 0, 7, 3, 12, 9};

  // Entered with the saved liners, the oven in and the tin arrived and draggable.
  BakeLayer* showBake() {
    // The reset comes first so that the values saved below survive it.
    FoodData::resetToDefaults();
    FoodData::setCakeType(CUPCAKE_NORMAL);
    FoodData::setFlavor("Cinnamon");
    FoodData::saveCupIndexs(liners);
    // A known start for the choice: a tap on cup 4 must change it from 0 to 12.
    FoodData::saveDecorationCupindex(0);
    host.assetFiles = 15;  // the host lists the shipped liner pictures
    FilePathUtil::clearCache();
    SceneFlow::runFirst("BakeLayer");
    runFrames(1);
    auto* layer = screen<BakeLayer>();
    EXPECT_NE(layer, nullptr);
    // EXPECT does not stop the helper, and ASSERT cannot be used in a function that returns a
    // value, so a null layer is passed back for the test to assert on.
    if (layer) runSeconds(BakeLayer::kTinDelay + BakeLayer::kTinSeconds + 0.3f);
    return layer;
  }
  Node* node(BakeLayer* layer, const std::string& name) { return layer->getStudioLayer()->getNodeByName(name); }
  Vec2 worldCentre(Node* n) { return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2}); }
  void dragTin(BakeLayer* layer, Vec2 to) { dragFinger(worldCentre(node(layer, "mould")), to); }
  // Dragged into the oven and shut in: baking has begun.
  BakeLayer* baking() {
    BakeLayer* layer = showBake();
    if (!layer) return nullptr;
    dragTin(layer, worldCentre(node(layer, "limit")));
    // Stops about 0.05 s into the bake, so callers that wait for part of it start from there.
    runSeconds(BakeLayer::kIntoOvenSeconds + 0.05f);
    return layer;
  }
  BakeLayer* baked() {
    BakeLayer* layer = baking();
    if (layer) runSeconds(BakeLayer::kBakeSeconds + BakeLayer::kOutOfOvenSeconds + 0.1f);
    return layer;
  }
  bool tapAreaEnabled(BakeLayer* layer, int k) {
    return dynamic_cast<ui::Widget*>(node(layer, "touch" + std::to_string(k)))->isTouchEnabled();
  }
};

TEST_F(BakeLayerTest, TheTinArrivesWithEachCupsSavedLinerAndRawBatterAndTheTapAreasOff) {
  BakeLayer* layer = showBake();
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(node(layer, "oven")->isVisible());
  EXPECT_TRUE(node(layer, "mould")->isVisible());
  EXPECT_NE(layer->getTinDrag(), nullptr);
  ASSERT_EQ(layer->getBatterSprites().size(), 6u);
  for (int k = 0; k < BakeLayer::kCupCount; ++k) {
    Node* cup = node(layer, "cup" + std::to_string(k));
    std::vector<ClippingNode*> clips;
    for (Node* child : cup->getChildren()) {
      if (auto* clip = dynamic_cast<ClippingNode*>(child)) clips.push_back(clip);
    }
    // Must stop the test on failure, since clips[0] is read next. Child order matters: the liner's
    // clip comes before the batter's.
    ASSERT_EQ(clips.size(), 2u) << "cup " << k << ": the liner and the batter";
    auto* paper = dynamic_cast<Sprite*>(clips[0]->getChildren().front());
    auto* liner = Sprite::create(FoodData::getIconPath("nomalCup")[liners[k]]);
    ASSERT_TRUE(paper && liner);
    // Compares texture pointers, so it holds only when both sprites share one texture object for
    // the same picture.
    EXPECT_EQ(paper->getTexture(), liner->getTexture()) << "cup " << k << " shows its own saved liner";
    EXPECT_FALSE(tapAreaEnabled(layer, k));
  }
  EXPECT_EQ(played(BakeLayer::kOvenVoice), 1u);
}

TEST_F(BakeLayerTest, ATinLetGoAwayFromTheOvenFliesBackAndCanBeDraggedInAgain) {
  BakeLayer* layer = showBake();
  ASSERT_NE(layer, nullptr);
  Node* tin = node(layer, "mould");
  const Vec2 home = tin->getPosition();
  dragTin(layer, {600, 80});
  runSeconds(0.4f);
  EXPECT_LT(tin->getPosition().distance(home), 1.0f) << "back where the drag began";
  EXPECT_FALSE(node(layer, "oven_close")->isVisible());
  EXPECT_EQ(layer->getOvenSoundId(), -1);

  // dragTin() reads the tin's position when called, so this drag starts from wherever the tin flew
  // back to.
  dragTin(layer, worldCentre(node(layer, "limit")));
  runSeconds(BakeLayer::kIntoOvenSeconds + 0.05f);
  EXPECT_TRUE(node(layer, "oven_close")->isVisible());
  EXPECT_FALSE(node(layer, "oven_open")->isVisible());
  EXPECT_NE(layer->getOvenSoundId(), -1);
  EXPECT_EQ(played(BakeLayer::kCloseDoorSound), 1u);
}

TEST_F(BakeLayerTest, AllSixCupsBakeTogetherAndTheTinComesOutWhenTheyAreDone) {
  BakeLayer* layer = baking();
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->getBakedSprites().size(), 6u);
  runSeconds(BakeLayer::kBakeSeconds / 2);
  const int half = layer->getBakedSprites()[0]->getOpacity();
  EXPECT_GT(half, 60);
  EXPECT_LT(half, 200);
  for (Sprite* cake : layer->getBakedSprites()) EXPECT_EQ(cake->getOpacity(), half);
  // The two pictures cross-fade: with the cake at 128 the batter should be at 127, give or take 1
  // for rounding.
  for (Sprite* batter : layer->getBatterSprites()) EXPECT_NEAR(batter->getOpacity(), 255 - half, 1);
  // The tolerance of 3 degrees is 2% of the 150-degree turn, which leaves room for baking() having
  // already run slightly into the bake.
  EXPECT_NEAR(node(layer, "buttonRote")->getRotation(), 75.0f, 3.0f) << "half of its turn back from 150";

  runSeconds(BakeLayer::kBakeSeconds / 2 + BakeLayer::kOutOfOvenSeconds + 0.1f);
  for (Sprite* cake : layer->getBakedSprites()) EXPECT_EQ(cake->getOpacity(), 255);
  EXPECT_NEAR(node(layer, "buttonRote")->getRotation(), 0.0f, 1e-3);
  EXPECT_EQ(layer->getOvenSoundId(), -1);
  EXPECT_FALSE(node(layer, "oven_close")->isVisible());
  EXPECT_TRUE(node(layer, "oven_open")->isVisible());
  EXPECT_NEAR(node(layer, "mould")->getScale(), 0.72f, 1e-3) << "the tin is out";
  EXPECT_TRUE(node(layer, "finger2")->isVisible());
  for (int k = 0; k < BakeLayer::kCupCount; ++k) EXPECT_TRUE(tapAreaEnabled(layer, k));
  EXPECT_EQ(played(BakeLayer::kChooseVoice), 1u);
}

TEST_F(BakeLayerTest, TapsDuringBakingDoNothing) {
  BakeLayer* layer = baking();
  ASSERT_NE(layer, nullptr);
  runSeconds(2);
  for (int k = 0; k < BakeLayer::kCupCount; ++k) tap(node(layer, "touch" + std::to_string(k)));
  EXPECT_EQ(layer->getChosen(), nullptr);
  // Cup 1's liner is also 0, so this alone would miss a tap taken there; the null choice and the
  // visible cups cover that case.
  EXPECT_EQ(FoodData::getDecorationCupindex(), 0);
  for (int k = 0; k < BakeLayer::kCupCount; ++k) EXPECT_TRUE(node(layer, "cup" + std::to_string(k))->isVisible());

  // The same tap once the tin is out chooses the cup: the taps above were refused, not missed.
  runSeconds(BakeLayer::kBakeSeconds + BakeLayer::kOutOfOvenSeconds);
  tap(node(layer, "touch4"));
  EXPECT_NE(layer->getChosen(), nullptr);
  EXPECT_FALSE(node(layer, "cup4")->isVisible());
}

TEST_F(BakeLayerTest, TheTappedCupcakeIsLiftedInItsLinerSavedAndTheCreamScreenFollows) {
  BakeLayer* layer = baked();
  ASSERT_NE(layer, nullptr);
  tap(node(layer, "touch4"));
  ASSERT_NE(layer->getChosen(), nullptr);
  // What is saved is the cup's liner, 12, not the cup's number, 4.
  EXPECT_EQ(FoodData::getDecorationCupindex(), liners[4]);
  EXPECT_FALSE(node(layer, "cup4")->isVisible());
  EXPECT_FALSE(node(layer, "finger2")->isVisible());
  // The path is looked up after the tap because it depends on the choice just saved.
  Sprite* front = Sprite::create(FoodData::getDecorationCupPath().front());
  EXPECT_EQ(layer->getChosen()->getTexture(), front->getTexture()) << "the front view of liner 12";
  ASSERT_EQ(layer->getChosen()->getChildren().size(), 1u) << "the cupcake top";

  tap(node(layer, "touch1"));  // a second choice is not taken
  EXPECT_TRUE(node(layer, "cup1")->isVisible());
  runSeconds(BakeLayer::kLiftSeconds);
  EXPECT_NEAR(layer->getChosen()->getScale(), 1.0f, 1e-3);
  const Vec2 centre = layer->getChosen()->convertToWorldSpace(
      {layer->getChosen()->getContentSize().width / 2, layer->getChosen()->getContentSize().height / 2});
  EXPECT_LT(centre.distance({320, 480}), 1.0f);
  // The lift has ended but the cheer has not, so the screen must not have changed yet.
  EXPECT_EQ(SceneFlow::currentScreen(), "BakeLayer");
  runSeconds(BakeLayer::kCheerSeconds + 0.1f);
  EXPECT_EQ(SceneFlow::currentScreen(), "AddCreamLayer");
  // Had the second tap been taken, cup 1's liner, 0, would have replaced the 12.
  EXPECT_EQ(FoodData::getDecorationCupindex(), liners[4]);
}

}  // namespace
}  // namespace frosting::test
