#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/effects/ClippingNode.h"
#include "engine/studio/Armature.h"
#include "game/framework/CocosHelper.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/app/FoodData.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/ComponentEvents.h"
#include "game/framework/components/TouchAccleRoteComponent.h"
#include "game/framework/kds/MyScollView.h"
#include "game/platform/FilePathUtil.h"
#include "game/screens/ChooseCup.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

class ChooseCupTest : public HomeFlowTest {
 protected:
  // Entered, with the strip slid in and the tin arrived.
  ChooseCup* showChooseCup() {
    FoodData::setFlavor("Strawberry");
    // The host lists the shipped liner pictures, as the phone's asset manager does.
    host.assetFiles = 15;
    FilePathUtil::clearCache();
    SceneFlow::runFirst("ChooseCup");
    runFrames(1);
    auto* layer = screen<ChooseCup>();
    EXPECT_NE(layer, nullptr);
    if (layer) runSeconds(ChooseCup::kStartDelay + 2.0f);
    return layer;
  }
  Node* node(ChooseCup* layer, const std::string& name) { return layer->getStudioLayer()->getNodeByName(name); }
  Node* cup(ChooseCup* layer, int k) { return node(layer, "cup" + std::to_string(k)); }
  Vec2 worldCentre(Node* n) { return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2}); }
  // Where a liner dropped counts for cup k: the middle of its box raised by the drop raise.
  Vec2 dropPoint(ChooseCup* layer, int k) { return worldCentre(cup(layer, k)) + Vec2(0, ChooseCup::kDropRaise); }

  // A finger pulls liner `item` out of the strip and lets it go at `to`, then the glide home ends.
  void dropLiner(ChooseCup* layer, unsigned item, Vec2 to) {
    Node* liner = layer->getItemStrip()->getItems().at(item).get();
    Vec2 from = worldCentre(liner);
    auto& touches = Director::getInstance()->getTouchInput();
    touches.began(1, from);
    runFrames(1);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
      touches.moved(1, from + (to - from) * (static_cast<float>(i) / steps));
      runFrames(1);
    }
    touches.ended(1, to);
    runSeconds(0.45f);
  }
  void fillEveryCup(ChooseCup* layer, const std::vector<unsigned>& liners) {
    for (int k = 0; k < ChooseCup::kCupCount; ++k) dropLiner(layer, liners[k], dropPoint(layer, k));
  }
  // Liner and batter layers in cup k: one clipping node each.
  int layersIn(Node* cupNode) {
    int count = 0;
    for (Node* child : cupNode->getChildren()) count += dynamic_cast<ClippingNode*>(child) ? 1 : 0;
    return count;
  }
  int batterLayers(ChooseCup* layer) {
    int count = 0;
    for (int k = 0; k < ChooseCup::kCupCount; ++k) count += layersIn(cup(layer, k)) - 1;
    return count;
  }
  void tiltDevice(double x) {
    Acceleration reading;
    reading.x = x;
    reading.z = -0.9;
    EventAcceleration event(reading);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    runFrames(1);
  }
  // The reading that turns the bowl to `degrees` (magnification 120).
  static double tiltFor(float degrees) { return degrees / ChooseCup::kMagnification; }
  // The bowl has come in and the tilt is ready.
  ChooseCup* bowlReady(const std::vector<unsigned>& liners = {0, 1, 2, 3, 0, 1}) {
    ChooseCup* layer = showChooseCup();
    if (!layer) return nullptr;
    fillEveryCup(layer, liners);
    runSeconds(ChooseCup::kEnterSeconds + 0.1f);
    EXPECT_NE(layer->getTilt(), nullptr);
    return layer;
  }
};

TEST_F(ChooseCupTest, TheTinComesInWithTheLinerStripAndTheBowlWaitsHidden) {
  ChooseCup* layer = showChooseCup();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getCupCount(), 6);
  EXPECT_EQ(layer->getItemStrip()->getItems().size(), 15u) << "every liner is in the strip";
  EXPECT_TRUE(node(layer, "mould")->isVisible());
  EXPECT_NEAR(node(layer, "mould")->getScale(), 1.0f, 1e-4);
  EXPECT_FALSE(node(layer, "bowl")->isVisible());
  EXPECT_TRUE(node(layer, "shade")->isVisible());
  EXPECT_EQ(played(ChooseCup::kLinerVoice), 1u);
  EXPECT_EQ(cup(layer, 0)->getOpacity(), 0) << "a cup's own picture only gives its shape";
}

// Where a liner is let go, and whether it goes into a cup.
struct Drop {
  const char* what;
  int cupAlreadyLined;  // -1: none
  int targetCup;        // -1: the point below is used
  Vec2 offset;          // from the target cup's drop point (or from cup 0's when no target)
  int expectedCup;      // -1: it glides back
};

class ChooseCupDropTest : public ChooseCupTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(ChooseCupDropTest, ALinerGoesIntoTheFreeCupUnderItOrGlidesBack) {
  const Drop& drop = GetParam();
  ChooseCup* layer = showChooseCup();
  ASSERT_NE(layer, nullptr);
  if (drop.cupAlreadyLined >= 0) dropLiner(layer, 3, dropPoint(layer, drop.cupAlreadyLined));
  const int before = layer->getFilledCups();
  effects.clear();

  Vec2 at = dropPoint(layer, drop.targetCup >= 0 ? drop.targetCup : 0) + drop.offset;
  dropLiner(layer, 1, at);
  Node* liner = layer->getItemStrip()->getItems().at(1).get();
  runSeconds(0.5f);
  EXPECT_EQ(liner->getParent(), layer->getItemStrip()->getInnerContainer()) << "back in the strip";
  EXPECT_NEAR(liner->getScaleY(), 1.0f, 1e-4) << "whole again";
  if (drop.expectedCup >= 0) {
    EXPECT_EQ(layer->getFilledCups(), before + 1);
    EXPECT_EQ(layer->getCupLiners()[drop.expectedCup], 1);
    EXPECT_EQ(layersIn(cup(layer, drop.expectedCup)), 1);
    EXPECT_EQ(played(ChooseCup::kSparkleSound), 1u);
  } else {
    EXPECT_EQ(layer->getFilledCups(), before);
    for (int k = 0; k < ChooseCup::kCupCount; ++k) {
      EXPECT_EQ(layersIn(cup(layer, k)), k == drop.cupAlreadyLined ? 1 : 0) << "cup " << k;
      EXPECT_EQ(layer->getCupLiners()[k], k == drop.cupAlreadyLined ? 3 : 0) << "cup " << k;
    }
    EXPECT_EQ(played(ChooseCup::kSparkleSound), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drops, ChooseCupDropTest,
    ::testing::Values(Drop{"intoTheBackLeftCup", -1, 0, {0, 0}, 0}, Drop{"intoTheFrontMiddleCup", -1, 4, {0, 0}, 4},
                      Drop{"justInsideTheRaisedTop", -1, 1, {0, 68}, 1},
                      Drop{"overAFilledCup", 2, 2, {0, 0}, -1},
                      // The 10-unit gap between the two left cups of the back row.
                      Drop{"betweenTwoCups", -1, 0, {92.5f, 0}, -1},
                      Drop{"outsideTheTin", -1, 0, {0, 300}, -1}),
    [](const ::testing::TestParamInfo<Drop>& testCase) { return std::string(testCase.param.what); });

// The tilt hint shows beside the bowl on every frame shape, clear of the chef and of the corner buttons
// (it was drawn over the chef once she had moved aside for the reset button).
TEST_F(ChooseCupTest, TheTiltHintStandsClearOfTheChefAndTheButtons) {
  for (const auto& [width, height] :
       std::vector<std::pair<float, float>>{{640, 960}, {1080, 1920}, {768, 1024}, {720, 1600}}) {
    setFrame(width, height);
    ChooseCup* layer = bowlReady();
    ASSERT_NE(layer, nullptr);
    runSeconds(0.2f);
    Node* hint = node(layer, "incline");
    ASSERT_TRUE(hint->isVisible());
    // The phone and its arrow, the picture's middle (its edges are clear), turned as far as it turns.
    const Rect whole = CocosHelper::worldBoundingBox(hint);
    const Rect drawn(whole.getMidX() - 0.4f * whole.size.width, whole.getMidY() - 0.45f * whole.size.height,
                     0.8f * whole.size.width, 0.9f * whole.size.height);
    std::vector<std::pair<std::string, Rect>> others;
    CocosHelper::visitAllNode(Director::getInstance()->getRunningScene(), [&](Node* n) {
      if (auto* armature = dynamic_cast<studio::Armature*>(n)) {
        // An armature's box is the union of its shown parts, in its parent's space.
        const Rect box = armature->getBoundingBox();
        const Vec2 a = armature->getParent()->convertToWorldSpace(box.origin);
        const Vec2 b = armature->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        others.push_back({"the chef", Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y))});
      } else if (n->getName().rfind("btn_", 0) == 0 || dynamic_cast<SSCMoreGameButton*>(n)) {
        others.push_back({n->getName(), CocosHelper::worldBoundingBox(n)});
      }
    });
    for (const auto& [name, box] : others) {
      EXPECT_FALSE(drawn.intersectsRect(box)) << "the tilt hint (" << drawn.origin.x << ", " << drawn.origin.y << ", "
                                              << drawn.size.width << " x " << drawn.size.height << ") over " << name
                                              << " (" << box.origin.x << ", " << box.origin.y << ", " << box.size.width
                                              << " x " << box.size.height << ") at " << width << " x " << height;
    }
  }
}

TEST_F(ChooseCupTest, OneLinerMayLineSeveralCupsAndTheLastBringsTheBowl) {
  ChooseCup* layer = showChooseCup();
  ASSERT_NE(layer, nullptr);
  fillEveryCup(layer, {3, 3, 1, 3, 0, 2});
  EXPECT_EQ(layer->getCupLiners(), (std::vector<int>{3, 3, 1, 3, 0, 2}));
  EXPECT_TRUE(node(layer, "bowl")->isVisible());
  EXPECT_FLOAT_EQ(layer->getPourAngle(), -50) << "the editor's rotation";
  EXPECT_FLOAT_EQ(node(layer, "bowl")->getRotation(), 0);
  Node* batter = node(layer, "bowlInner");
  ASSERT_NE(batter, nullptr);
  EXPECT_EQ(batter->getParent()->getParent()->getName(), "clipingParent");
  runSeconds(ChooseCup::kEnterSeconds + 0.1f);
  ASSERT_NE(layer->getTilt(), nullptr);
  EXPECT_FLOAT_EQ(layer->getTilt()->getEndRote(), -50);
  EXPECT_EQ(played(ChooseCup::kPourVoice), 1u);
  EXPECT_TRUE(node(layer, "incline")->isVisible());
  runSeconds(3);
  EXPECT_EQ(batterLayers(layer), 0) << "nothing pours until the bowl is tilted";
}

TEST_F(ChooseCupTest, TiltingBackLessThanTwentyKeepsPouringTwentyPausesAndTiltingAgainResumes) {
  ChooseCup* layer = bowlReady();
  ASSERT_NE(layer, nullptr);
  Node* bowl = node(layer, "bowl");
  Node* fall = node(layer, "fall");
  tiltDevice(tiltFor(-55));
  EXPECT_FLOAT_EQ(bowl->getRotation(), -50);
  EXPECT_TRUE(fall->isVisible());
  EXPECT_FALSE(node(layer, "incline")->isVisible());

  // A cup takes 1.6 s (a layer at 0.4 s and at 1.2 s), then the bowl moves on for 0.3 s.
  runSeconds(1.3f);
  EXPECT_EQ(batterLayers(layer), 2) << "both layers of the first cup";
  tiltDevice(tiltFor(-31.2f));  // 18.8 back
  EXPECT_TRUE(fall->isVisible());
  runSeconds(1.1f);
  EXPECT_EQ(batterLayers(layer), 3) << "still pouring";

  tiltDevice(tiltFor(-55));     // readings closer than the filter's step are ignored
  tiltDevice(tiltFor(-30));     // 20 back
  const float poured = 2.45f;   // seconds of pouring so far
  EXPECT_FALSE(fall->isVisible());
  runSeconds(2.5f);
  EXPECT_TRUE(node(layer, "incline")->isVisible()) << "the hint is back after 2 s";
  runSeconds(2.5f);
  EXPECT_EQ(batterLayers(layer), 3) << "paused";

  tiltDevice(tiltFor(-55));
  EXPECT_TRUE(fall->isVisible());
  // The last layer comes 0.4 s before the end of the 11.1 s.
  runSeconds(ChooseCup::kPourSeconds - poured - 0.65f);
  EXPECT_EQ(batterLayers(layer), 11) << "resumed where it stopped";
  runSeconds(0.7f);
  EXPECT_EQ(batterLayers(layer), 12);
  EXPECT_FALSE(fall->isVisible()) << "the pour has ended";
}

TEST_F(ChooseCupTest, TappingTheBowlFinishesTheTiltAndThePourRunsToBakingWithTheLinersSaved) {
  ChooseCup* layer = bowlReady({2, 2, 1, 3, 0, 2});
  ASSERT_NE(layer, nullptr);
  Node* bowl = node(layer, "bowl");
  tap(bowl);
  EXPECT_FLOAT_EQ(bowl->getRotation(), -50);
  EXPECT_EQ(layer->getTilt()->getLastState(), ComponentEvents::ACCLE_ROTE_END);
  EXPECT_FALSE(layer->getTilt()->isEnabled());
  tiltDevice(0);  // an upright phone no longer matters
  EXPECT_TRUE(node(layer, "fall")->isVisible());

  runSeconds(ChooseCup::kPourSeconds + 0.8f);
  EXPECT_EQ(batterLayers(layer), 12);
  EXPECT_EQ(node(layer, "bowl"), nullptr) << "the bowl has left";
  EXPECT_NEAR(node(layer, "mould")->getScale(), 1.2f, 1e-4);
  EXPECT_EQ(SceneFlow::currentScreen(), "ChooseCup");
  runSeconds(ChooseCup::kCheerSeconds);
  EXPECT_EQ(FoodData::getCupIndexs(), (std::vector<int>{2, 2, 1, 3, 0, 2}));
  EXPECT_EQ(SceneFlow::currentScreen(), "BakeLayer");
}

TEST_F(ChooseCupTest, ResetStartsTheScreenAgainAtOnce) {
  ChooseCup* layer = showChooseCup();
  ASSERT_NE(layer, nullptr);
  dropLiner(layer, 2, dropPoint(layer, 0));
  tap(node(layer, "btn_reset"));
  EXPECT_EQ(played(ChooseCup::kResetSound), 1u);
  runFrames(1);
  ChooseCup* again = screen<ChooseCup>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, layer);
  EXPECT_EQ(again->getFilledCups(), 0);
}

}  // namespace
}  // namespace frosting::test
