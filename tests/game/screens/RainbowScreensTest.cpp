/*
 * Plays two rainbow cupcake screens with simulated touches, stepping the game frame by frame and
 * reading the layers' state back. FoodData is filled before SceneFlow starts a screen, so the
 * screen opens on known data. The touch helpers share one remembered finger position: a press sets
 * it, moves carry it on, and a release ends the touch there. That lets the stirring test lead one
 * unbroken touch in and out of the bowl, while the strip test needs only whole drags.
 */
#include <gtest/gtest.h>

#include "engine/effects/NodeGrid.h"
#include "engine/ui/ScrollView.h"
#include "game/app/FoodData.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/TimerChangeComponent.h"
#include "game/framework/kds/EventSprite.h"
#include "game/framework/kds/MyScollView.h"
#include "game/screens/ChooseRainbowFlavors.h"
#include "game/screens/RainbowChooseCup.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

class RainbowScreensTest : public HomeFlowTest {
 protected:
  Vec2 centre(Node* n) { return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2}); }
  void press(Vec2 at) {
    Director::getInstance()->getTouchInput().began(1, at);
    finger = at;
    runFrames(1);
  }
  // Spreads the way evenly over the frames, so the count sets the duration as well as the
  // smoothness: at the 60 frames a second that runSeconds assumes, 180 frames are 3 s. The start
  // is copied first because finger changes inside the loop.
  void moveTo(Vec2 to, int frames = 12) {
    Vec2 from = finger;
    for (int i = 1; i <= frames; ++i) {
      finger = from + (to - from) * (i / float(frames));
      Director::getInstance()->getTouchInput().moved(1, finger);
      runFrames(1);
    }
  }
  void release() {
    Director::getInstance()->getTouchInput().ended(1, finger);
    runFrames(1);
  }
  void drag(Vec2 from, Vec2 to) {
    press(from);
    moveTo(to);
    release();
  }
  // How far the ripple has moved the middle of the batter grid from its flat place.
  float ripple(NodeGrid* grid) { return grid->getVertex(2, 2).distance(grid->getOriginalVertex(2, 2)); }
  // Where the touch is now. moveTo starts from it and release ends at it, so press must come
  // before either.
  Vec2 finger;
};

TEST_F(RainbowScreensTest, TheRippleAndTheMixingFramesRunOnlyWhileTheSpoonStirsInsideTheBatter) {
  FoodData::resetToDefaults();
  FoodData::setCakeType(CUPCAKE_RAINBOW);
  SceneFlow::runFirst("ChooseRainbowFlavors");
  runFrames(1);
  auto* layer = screen<ChooseRainbowFlavors>();
  ASSERT_NE(layer, nullptr);
  runSeconds(4.5f);
  StudioLayer* studio = layer->getStudioLayer();
  ASSERT_NE(layer->getItemStrip(), nullptr);
  ASSERT_EQ(layer->getItemStrip()->getItems().size(), 7u);
  // Index 6 is the last of the seven items, which is why the size is asserted before this drag.
  drag(centre(layer->getItemStrip()->getItems()[6].get()), centre(studio->getNodeByName("bowl")));
  runSeconds(3.1f);
  ASSERT_NE(layer->getSpoonDrag(), nullptr);
  drag(centre(studio->getNodeByName("spoon")), centre(studio->getNodeByName("bowl")));
  runSeconds(0.3f);
  ASSERT_NE(layer->getMixing(), nullptr);
  ASSERT_NE(layer->getMixGrid(), nullptr);

  // Held over the batter and moved about: the frames advance and the batter ripples.
  press(centre(studio->getNodeByName("stir")));
  moveTo(centre(studio->getNodeByName("stir2")), 50);  // 0.8 s: past the first frame at 0.7 s
  EXPECT_TRUE(layer->isStirring());
  EXPECT_GT(ripple(layer->getMixGrid()), 0.5f);
  // Kept as the baseline: the index must equal it after the time outside the bowl and exceed it
  // after stirring resumes.
  const int stirred = layer->getMixing()->getCurrentIndex();
  EXPECT_GE(stirred, 0);

  // Out of the bowl: the frames and the ripple hold still however long the spoon moves there.
  moveTo(centre(studio->getNodeByName("bowl")) + Vec2(260, 300), 6);
  EXPECT_FALSE(layer->isStirring());
  const Vec2 held = layer->getMixGrid()->getVertex(2, 2);
  // Three seconds is far longer than the 0.7 s to the first frame, so a timer still running out
  // here would change the index.
  moveTo(centre(studio->getNodeByName("bowl")) + Vec2(280, 340), 180);
  EXPECT_EQ(layer->getMixGrid()->getVertex(2, 2), held);
  EXPECT_EQ(layer->getMixing()->getCurrentIndex(), stirred);

  // Back in: they go on from where they stopped.
  moveTo(centre(studio->getNodeByName("stir")), 6);
  moveTo(centre(studio->getNodeByName("stir2")), 60);
  EXPECT_TRUE(layer->isStirring());
  EXPECT_NE(layer->getMixGrid()->getVertex(2, 2), held);
  EXPECT_GT(layer->getMixing()->getCurrentIndex(), stirred);
  release();
  EXPECT_FALSE(layer->isStirring());
}

TEST_F(RainbowScreensTest, OneSavedColourGivesASingleBagCentredOnAStillStrip) {
  FoodData::resetToDefaults();
  FoodData::setCakeType(CUPCAKE_RAINBOW);
  FoodData::saveRainbowFlavorIndex({3});
  SceneFlow::runFirst("RainbowChooseCup");
  runFrames(1);
  auto* layer = screen<RainbowChooseCup>();
  ASSERT_NE(layer, nullptr);
  runSeconds(2.5f);
  StudioLayer* studio = layer->getStudioLayer();
  for (int cup = 0; cup < 4; ++cup) {
    // The strip is asked for again on each pass and after the loop, because its contents change:
    // index 3 is still valid for the fourth drag, yet afterwards it holds a single bag.
    KDS::MyScollView* strip = layer->getItemStrip();
    ASSERT_NE(strip, nullptr);
    drag(centre(strip->getItems()[cup].get()), centre(studio->getNodeByName("place" + std::to_string(cup))));
    runSeconds(0.5f);
  }
  EXPECT_EQ(layer->getLiners(), (std::vector<int>{0, 1, 2, 3}));
  runSeconds(1.5f);
  KDS::MyScollView* strip = layer->getItemStrip();
  ASSERT_EQ(strip->getItems().size(), 1u);
  // With the inner container no wider than the view there is no distance left to scroll.
  EXPECT_FLOAT_EQ(strip->getContentSize().width, strip->getInnerContainerSize().width);
  Node* shelf = studio->getNodeByName("icon_bg");
  KDS::EventSprite* bag = strip->getItems()[0].get();
  EXPECT_NEAR(centre(bag).x, centre(shelf).x, 2.0f);
  // A sideways swipe over the strip does not scroll it.
  const Vec2 before = strip->getInnerContainerPosition();
  drag(centre(bag) + Vec2(-20, 0), centre(bag) + Vec2(-220, 0));
  // Gives any glide or spring-back time to end before the position is compared.
  runSeconds(0.5f);
  EXPECT_EQ(strip->getInnerContainerPosition(), before);
  EXPECT_NEAR(centre(bag).x, centre(shelf).x, 2.0f);
}

}  // namespace
}  // namespace frosting::test
