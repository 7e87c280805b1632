/*
 * Drives the cream-piping screen with simulated touches and checks its entrance, the choice of a
 * cream, piping and pausing, the bag's resting place and the step on to decoration. A test opens
 * the screen with showCream, picks from the strip with chooseCream, then works one finger through
 * pressBag, moveNozzleTo and lift. Those three share grip_ and nozzleToGrip_, so pressBag has to
 * come first: it measures the offset the moves depend on. Progress is read either from mint pixels
 * in a freshly drawn frame or from the cream's own running and ended state.
 */
#include "game/screens/AddCreamLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/effects/RenderTexture.h"
#include "engine/resources/Image.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "engine/studio/Armature.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/framework/ButtonClearance.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/CupcakeParts.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/TouchMoveComponent.h"
#include "game/framework/kds/MyScollView.h"
#include "game/framework/kds/ShadeMaskSprite.h"
#include "game/platform/FilePathUtil.h"
#include "game/screens/particleLayer.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

// The mint swirl: its colour is nowhere else on the cupcake, so its pixels tell how much is piped.
constexpr unsigned kMintCream = 3;
constexpr Color4B kMint{0x9f, 0xe3, 0xc9, 255};
constexpr const char* kCheer = "sound/cheer_star.mp3";

class AddCreamLayerTest : public HomeFlowTest {
 protected:
  // The cupcake type, flavour, cup and cream are held in static FoodData, which outlives the
  // screen, so they are put back before the next test starts.
  void TearDown() override {
    FoodData::resetToDefaults();
    HomeFlowTest::TearDown();
  }

  // Entered, with the cupcake arrived and the strip slid in.
  AddCreamLayer* showCream(CupCakeType type = CUPCAKE_NORMAL, Size frame = {640, 960}) {
    // Frame size and food data have to be in place before runFirst, because the screen is built
    // from them. The cup index 2 and the flavour chosen here come back as cup2.png and
    // Chocolate0.png in the entrance test.
    setFrame(frame.width, frame.height);
    FoodData::setCakeType(type);
    FoodData::setFlavor("Chocolate");
    FoodData::saveDecorationCupindex(2);
    // The host lists the shipped cream icons, as the phone's asset manager does.
    host.assetFiles = 10;
    // Cleared after the host's file count changes, so that no lookup remembered from an earlier
    // test stands in for the ten icons.
    FilePathUtil::clearCache();
    SceneFlow::runFirst("AddCreamLayer");
    runFrames(1);
    auto* layer = screen<AddCreamLayer>();
    // EXPECT_NE does not stop the function, so the wait below has its own null check and callers
    // assert on the returned pointer again.
    EXPECT_NE(layer, nullptr);
    if (layer) runSeconds(AddCreamLayer::kStartDelay + 1.6f);
    return layer;
  }
  // Looks the node up by its scene-file name on each call, so a test can ask again after the
  // screen has changed.
  Node* node(AddCreamLayer* layer, const std::string& name) { return layer->getStudioLayer()->getNodeByName(name); }
  // Converts the middle of the content box through the node's own transform, so the result holds
  // for any anchor, parent or scale. The node must not be null.
  Vec2 worldCentre(Node* n) { return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2}); }
  // Taps cream `index` in the strip; the first choice also waits for the bag to arrive.
  void chooseCream(AddCreamLayer* layer, unsigned index) {
    tapAt(worldCentre(layer->getItemStrip()->getItems().at(index).get()));
    runSeconds(AddCreamLayer::kBagSeconds + 0.1f);
  }

  // The finger on the bag; moves put its nozzle (the lower-left corner) on world points.
  void pressBag(AddCreamLayer* layer) {
    Node* bag = node(layer, "tool");
    grip_ = worldCentre(bag);
    // Keeps the finger's offset from the nozzle. With the bag's corner at (300, 200) and its
    // centre at (380, 290) the offset is (80, 90), so sending the nozzle to (320, 500) means
    // moving the finger to (400, 590). This holds as long as the bag is only moved, not turned or
    // scaled, during the stroke.
    nozzleToGrip_ = grip_ - bag->convertToWorldSpace({0, 0});
    Director::getInstance()->getTouchInput().began(1, grip_);
    runFrames(1);
  }
  // Moves in a straight line, one frame per step, and starts from wherever the last move ended
  // because grip_ is updated on the way. Piping can begin before the final step, as soon as the
  // nozzle enters the cupcake's area.
  void moveNozzleTo(Vec2 point, int steps = 6) {
    Vec2 from = grip_, to = point + nozzleToGrip_;
    for (int i = 1; i <= steps; ++i) {
      // The cast keeps the division in floating point; as integers 1 / 6 would be 0 and the finger
      // would stand still until the last step.
      grip_ = from + (to - from) * (static_cast<float>(i) / steps);
      Director::getInstance()->getTouchInput().moved(1, grip_);
      runFrames(1);
    }
  }
  // Ends the touch at the last point it was moved to, so letting go adds no movement of its own.
  void lift() {
    Director::getInstance()->getTouchInput().ended(1, grip_);
    runFrames(1);
  }
  Vec2 overCupcake(AddCreamLayer* layer) { return worldCentre(layer->getCream()); }
  // Measured from the current cream, so a cream must have been chosen first; the same goes for
  // overCupcake.
  Vec2 offCupcake(AddCreamLayer* layer) { return worldCentre(layer->getCream()) + Vec2(0, 400); }
  // Pipes the whole of the current cream in one stroke and lets go.
  void pipeWholeCream(AddCreamLayer* layer) {
    pressBag(layer);
    moveNozzleTo(overCupcake(layer));
    // Height over speed gives the full piping time: a cream 252 high at 70 a second needs 3.6 s,
    // and the extra 0.2 s makes sure the end has been passed.
    runSeconds(layer->getCream()->getContentSize().height / AddCreamLayer::kRevealSpeed + 0.2f);
    lift();
  }

  // Mint pixels drawn inside the cream's box now.
  int mintPixels(AddCreamLayer* layer) {
    // The canvas has the size of showCream's default frame, so one pixel is one world unit. Tests
    // that count pixels therefore have to keep that frame.
    RefPtr<RenderTexture> canvas(RenderTexture::create(640, 960));
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->drawNode(Director::getInstance()->getRunningScene());
    canvas->end();
    Image frame = canvas->newImage();
    Rect box = CocosHelper::getNodeRectInWorld(layer->getCream());
    int count = 0;
    for (int row = 0; row < frame.getHeight(); ++row) {
      for (int column = 0; column < frame.getWidth(); ++column) {
        // Takes the pixel's centre and turns the row over, since image rows run down while world y
        // runs up: row 0 of 960 becomes y = 959.5.
        float x = column + 0.5f, y = frame.getHeight() - row - 0.5f;
        // The whole scene is drawn, so mint outside the cream's box, for instance in the strip,
        // must not be counted.
        if (!box.containsPoint({x, y})) continue;
        Color4B c = frame.pixelAt(column, row);
        // Allows for small rounding in the blend. Against mint (159, 227, 201), a pixel (156, 230,
        // 197) differs by 3 + 3 + 4 = 10 and counts, while a total of 12 does not. Alpha is
        // ignored.
        count += std::abs(c.r - kMint.r) + std::abs(c.g - kMint.g) + std::abs(c.b - kMint.b) < 12 ? 1 : 0;
      }
    }
    return count;
  }
  // Each cheer is heard twice: from the customers and from the celebration that goes with it.
  int cheers() const { return static_cast<int>(played(kCheer)) / 2; }
  // Counts direct children by their type, as the celebration layers are told apart from other
  // children by nothing else here.
  int particleLayers(AddCreamLayer* layer) {
    int count = 0;
    for (Node* child : layer->getChildren()) count += dynamic_cast<particleLayer*>(child) ? 1 : 0;
    return count;
  }

  // World position of the finger, as last sent to the touch input.
  Vec2 grip_;
  // Vector from the bag's lower-left corner to the finger, fixed by pressBag for the whole stroke.
  Vec2 nozzleToGrip_;
};

// --- entrance ---------------------------------------------------------------------------------------

TEST_F(AddCreamLayerTest, TheCupcakeComesInWithItsTopAndTheStripWhileTheBagAndNextWait) {
  AddCreamLayer* layer = showCream();
  ASSERT_NE(layer, nullptr);
  Node* cup = node(layer, "cupdec");
  EXPECT_TRUE(cup->isVisible());
  auto* cupPicture = dynamic_cast<Sprite*>(cup);
  ASSERT_NE(cupPicture, nullptr);
  EXPECT_NE(cupPicture->getTexture()->path().find("PNG/7decoration/cup/cup2.png"), std::string::npos);
  // Asserted, not expected, because front() on an empty list below would be undefined.
  ASSERT_EQ(cup->getChildren().size(), 1u) << "the cupcake top, no front part";
  auto* top = dynamic_cast<Sprite*>(cup->getChildren().front());
  ASSERT_NE(top, nullptr);
  EXPECT_NE(top->getTexture()->path().find("PNG/7decoration/Chocolate0.png"), std::string::npos);
  EXPECT_EQ(top->getPosition(), Vec2(cup->getContentSize().width / 2, CupcakeParts::kCupcakeY));

  EXPECT_EQ(layer->getItemStrip()->getItems().size(), 10u) << "every cream is in the strip";
  EXPECT_FALSE(node(layer, "tool")->isVisible());
  EXPECT_FALSE(node(layer, "btn_next")->isVisible());
  EXPECT_TRUE(node(layer, "plates_shadow")->isVisible());
  EXPECT_EQ(node(layer, "plates_shadow")->getOpacity(), 255);
  EXPECT_EQ(played(AddCreamLayer::kVoice), 1u);
  EXPECT_EQ(layer->getCream(), nullptr);

  Node* finger = layer->getFinger();
  ASSERT_NE(finger, nullptr);
  EXPECT_TRUE(finger->isVisible());
  // The angle is compared over 0.3 s, as a single reading could not tell a rocking finger from a
  // tilted one.
  float before = finger->getRotation();
  runSeconds(0.3f);
  EXPECT_NE(finger->getRotation(), before) << "the prompt rocks";
}

// --- choosing ---------------------------------------------------------------------------------------

TEST_F(AddCreamLayerTest, ChoosingACreamSavesItBringsTheBagOnceAndPutsTheCreamOnTheCupcake) {
  AddCreamLayer* layer = showCream();
  ASSERT_NE(layer, nullptr);
  Node* item = layer->getItemStrip()->getItems().at(4).get();
  // Taps directly instead of using chooseCream, which would wait until the bag had arrived and so
  // skip the moment when it is visible but not yet draggable.
  tapAt(worldCentre(item));
  EXPECT_EQ(FoodData::getIcecreamIndex(), 4);
  EXPECT_EQ(layer->getHighlight()->getParent(), item) << "the glow sits behind the chosen cream";
  EXPECT_EQ(played("sound/other/category_selection_1.mp3"), 1u);
  ShadeMaskSprite* cream = layer->getCream();
  ASSERT_NE(cream, nullptr);
  EXPECT_EQ(cream->getParent(), node(layer, "cupdec"));
  EXPECT_EQ(cream->getLocalZOrder(), 1);
  EXPECT_FLOAT_EQ(cream->getSpeed(), AddCreamLayer::kRevealSpeed);
  EXPECT_FALSE(cream->isRunningAction()) << "nothing pipes until the bag moves over the cupcake";

  Node* finger = layer->getFinger();
  Node* cup = node(layer, "cupdec");
  const Vec2 hint = cup->getParent()->convertToWorldSpace(cup->getPosition()) + Vec2(-50, 100);
  EXPECT_TRUE(finger->isVisible()) << "the sideways hint over the cupcake";
  // The finger is already moving sideways around the hint point, so it is only required to be
  // within 12 units of it.
  EXPECT_LT(finger->getParent()->convertToWorldSpace(finger->getPosition()).distance(hint), 12);
  Node* bag = node(layer, "tool");
  EXPECT_TRUE(bag->isVisible());
  EXPECT_EQ(layer->getBagDrag(), nullptr) << "draggable only once it has arrived";
  runSeconds(AddCreamLayer::kBagSeconds + 0.1f);
  ASSERT_NE(layer->getBagDrag(), nullptr);
  // Kept to show that a second choice leaves the bag where it is and does not play its entrance
  // again.
  const Vec2 arrived = bag->getPosition();
  EXPECT_EQ(layer->getBagDrag()->getCheckPoint(), Vec2(0, 0)) << "the nozzle is the bag's lower-left corner";

  tapAt(worldCentre(layer->getItemStrip()->getItems().at(6).get()));
  runSeconds(AddCreamLayer::kBagSeconds + 0.1f);
  EXPECT_EQ(bag->getPosition(), arrived) << "the bag comes in only the first time";
  EXPECT_EQ(FoodData::getIcecreamIndex(), 6);
}

// Where the cream sits on the cupcake: above the cup's top, lower on the rainbow cupcake, and raised
// by part of any height over the reference.
struct Placement {
  const char* name;
  CupCakeType type;
  unsigned cream;
};

// Runs the same placement check for each cupcake type and cream height in the list below.
class AddCreamPlacementTest : public AddCreamLayerTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(AddCreamPlacementTest, TheCreamSitsOnTheTopOfTheCupcake) {
  const Placement& c = GetParam();
  AddCreamLayer* layer = showCream(c.type);
  ASSERT_NE(layer, nullptr);
  chooseCream(layer, c.cream);
  ASSERT_NE(layer->getCream(), nullptr);
  const Size cup = node(layer, "cupdec")->getContentSize();
  const float height = layer->getCream()->getContentSize().height;
  const float raise = c.type == CUPCAKE_RAINBOW ? -20.0f : 30.0f;
  EXPECT_FLOAT_EQ(layer->getCream()->getPositionX(), cup.width / 2);
  // Heights other than 252 shift the centre by 65% of the difference. On the normal cupcake a
  // cream 300 high sits 30 + 48 * 0.65 = 61.2 above the cup's height, and one 232 high sits 30 -
  // 13 = 17 above it.
  EXPECT_NEAR(layer->getCream()->getPositionY(), cup.height + raise + (height - 252) * 0.65f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Creams, AddCreamPlacementTest,
                         ::testing::Values(Placement{"normalReferenceHeight", CUPCAKE_NORMAL, 0},
                                           Placement{"normalLow", CUPCAKE_NORMAL, 2},
                                           Placement{"normalTall", CUPCAKE_NORMAL, 6},
                                           Placement{"rainbowReferenceHeight", CUPCAKE_RAINBOW, 0},
                                           Placement{"rainbowTall", CUPCAKE_RAINBOW, 6}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// --- piping -----------------------------------------------------------------------------------------

TEST_F(AddCreamLayerTest, PipingPausesOffTheCupcakeAndResumesWhereItStoppedWhenTheNozzleIsBack) {
  AddCreamLayer* layer = showCream();
  ASSERT_NE(layer, nullptr);
  chooseCream(layer, kMintCream);
  EXPECT_EQ(mintPixels(layer), 0) << "nothing piped yet";

  pressBag(layer);
  moveNozzleTo(offCupcake(layer));
  runSeconds(1);
  EXPECT_EQ(mintPixels(layer), 0) << "the bag away from the cupcake pipes nothing";

  moveNozzleTo(overCupcake(layer));
  runSeconds(1);
  const int first = mintPixels(layer);
  EXPECT_GT(first, 500) << "a second of piping shows the cream's lower part";
  EXPECT_FALSE(node(layer, "btn_next")->isVisible());

  moveNozzleTo(offCupcake(layer));
  // Counted after the move, not before it, because the first steps of the move may still be over
  // the cupcake and pipe a little more.
  const int paused = mintPixels(layer);
  runSeconds(1.5f);
  EXPECT_EQ(mintPixels(layer), paused) << "off the cupcake the cream holds still";

  moveNozzleTo(overCupcake(layer));
  runSeconds(0.5f);
  // Half a second from an empty start would show less than the full second piped before, so a
  // higher count means the reveal carried on and did not begin again.
  EXPECT_GT(mintPixels(layer), paused) << "back over it, piping goes on from where it stopped";
  lift();
}

TEST_F(AddCreamLayerTest, LiftingTheFingerPausesEvenOverTheCupcake) {
  AddCreamLayer* layer = showCream();
  ASSERT_NE(layer, nullptr);
  chooseCream(layer, kMintCream);
  pressBag(layer);
  moveNozzleTo(overCupcake(layer));
  runSeconds(1);
  // Only the touch ends; the nozzle is still over the cupcake, so the pause comes from letting go
  // and not from the position.
  lift();
  EXPECT_FALSE(layer->getCream()->isRunningAction());
  const int lifted = mintPixels(layer);
  EXPECT_GT(lifted, 0);
  runSeconds(2);
  EXPECT_EQ(mintPixels(layer), lifted);
  EXPECT_FALSE(node(layer, "btn_next")->isVisible());
}

TEST_F(AddCreamLayerTest, TheWholeCreamTakesItsHeightOverTheSpeedHoweverOftenItIsPaused) {
  AddCreamLayer* layer = showCream();
  ASSERT_NE(layer, nullptr);
  chooseCream(layer, 0);  // 252 high: 3.6 s of piping
  Node* next = node(layer, "btn_next");
  for (int stroke = 0; stroke < 3; ++stroke) {
    pressBag(layer);
    moveNozzleTo(overCupcake(layer), 3);  // 0.05 s of piping
    runSeconds(1.1f);
    lift();
    // Idle time between strokes. Were it counted as piping, the cream would be finished before the
    // check after the loop.
    runSeconds(0.5f);
  }
  EXPECT_FALSE(layer->getCream()->isEnded()) << "3.45 s piped";
  EXPECT_FALSE(next->isVisible());
  pressBag(layer);
  moveNozzleTo(overCupcake(layer), 3);
  // Adds 0.05 s of moving and 0.2 s of holding to the 3.45 s so far, which makes 3.7 s and passes
  // the 3.6 s needed.
  runSeconds(0.2f);
  lift();
  EXPECT_TRUE(layer->getCream()->isEnded());
  EXPECT_TRUE(next->isVisible());
}

// The nozzle pipes over the cupcake whatever the screen's shape.
class AddCreamFrameTest : public AddCreamLayerTest, public ::testing::WithParamInterface<Size> {};

TEST_P(AddCreamFrameTest, TheNozzleOverTheCupcakePipesOnEveryFrameShape) {
  AddCreamLayer* layer = showCream(CUPCAKE_NORMAL, GetParam());
  ASSERT_NE(layer, nullptr);
  chooseCream(layer, kMintCream);
  pressBag(layer);
  moveNozzleTo(overCupcake(layer));
  // Checks the drag's own test of the nozzle as well as the cream's action, so a failure shows
  // whether the position or the piping is at fault.
  EXPECT_TRUE(layer->getBagDrag()->checkInlimit());
  EXPECT_TRUE(layer->getCream()->isRunningAction());
  moveNozzleTo(offCupcake(layer));
  EXPECT_FALSE(layer->getCream()->isRunningAction());
  lift();
}

// Let go after the whole cream, wherever the finger was (the piping runs above the cupcake, under the
// chef), the bag glides back to rest beside the cupcake: clear of the chef, the customer and the buttons.
TEST_P(AddCreamFrameTest, LetGoTheBagRestsBesideTheCupcakeClearOfThePeopleAndButtons) {
  AddCreamLayer* layer = showCream(CUPCAKE_NORMAL, GetParam());
  ASSERT_NE(layer, nullptr);
  chooseCream(layer, kMintCream);
  Node* bag = node(layer, "tool");
  // Read after chooseCream has waited for the bag's entrance, so this is the resting place and not
  // a point on the way in.
  const Vec2 rest = bag->getPosition();
  pipeWholeCream(layer);
  EXPECT_NE(bag->getPosition(), rest) << "let go where the nozzle piped";
  // Waits out both the glide and the next button's entrance, as the button has to be in place
  // before its box is compared with the bag's.
  runSeconds(AddCreamLayer::kBagRestSeconds + AddCreamLayer::kNextSeconds + 1.0f);
  EXPECT_EQ(bag->getPosition(), rest);
  Rect bagBox = CocosHelper::getNodeRectInWorld(bag);
  bagBox.size = bagBox.size * bag->getScale();
  Rect cup = CocosHelper::getNodeRectInWorld(node(layer, "cupdec"));
  EXPECT_GE(bagBox.getMinX(), cup.getMidX()) << "beside the cupcake, on its right";
  std::vector<Rect> shown = ButtonClearance::buttonBoxes(Director::getInstance()->getRunningScene());
  CocosHelper::visitAllNode(Director::getInstance()->getRunningScene(), [&](Node* n) {
    auto* person = dynamic_cast<studio::Armature*>(n);
    if (person) shown.push_back(ButtonClearance::personBoxAt(person, person->getPosition()));
  });
  // Without this, the loop below would pass on an empty list without comparing anything.
  ASSERT_GE(shown.size(), 4u) << "home, more games, next, the chef and the customer";
  for (const Rect& other : shown) {
    EXPECT_FALSE(bagBox.intersectsRect(other)) << "the bag (" << bagBox.origin.x << ", " << bagBox.origin.y
                                               << ") over (" << other.origin.x << ", " << other.origin.y << ", "
                                               << other.size.width << " x " << other.size.height << ")";
  }
  // Grabbed again at rest, it pipes as before.
  pressBag(layer);
  moveNozzleTo(overCupcake(layer));
  EXPECT_TRUE(layer->getBagDrag()->checkInlimit());
  lift();
}

INSTANTIATE_TEST_SUITE_P(Frames, AddCreamFrameTest,
                         ::testing::Values(Size{640, 960}, Size{1080, 1920}, Size{768, 1024}, Size{1536, 2048},
                                           Size{720, 1600}),
                         [](const auto& testCase) {
                           // The sizes are cast to whole numbers because to_string on a float
                           // gives "640.000000", and a dot is not allowed in a test name.
                           return std::to_string(static_cast<int>(testCase.param.width)) + "x" +
                                  std::to_string(static_cast<int>(testCase.param.height));
                         });

// --- completion -------------------------------------------------------------------------------------

TEST_F(AddCreamLayerTest, ACompleteCreamCheersAndAnotherCreamHidesNextUntilItIsCompleteToo) {
  AddCreamLayer* layer = showCream();
  ASSERT_NE(layer, nullptr);
  chooseCream(layer, kMintCream);
  pipeWholeCream(layer);
  Node* next = node(layer, "btn_next");
  EXPECT_TRUE(next->isVisible());
  EXPECT_EQ(cheers(), 1);
  EXPECT_EQ(particleLayers(layer), 1);
  runSeconds(2);
  EXPECT_EQ(cheers(), 1) << "once per cream";
  // Lets the button finish coming in, so that its hiding is tested from the settled state.
  runSeconds(AddCreamLayer::kNextSeconds + 0.1f);

  // Half of another cream: the first is gone and the button waits.
  // A weak handle: the new cream may be made where the old one lived.
  whisk::WeakNode<ShadeMaskSprite> first(layer->getCream());
  chooseCream(layer, 8);
  EXPECT_NE(layer->getCream(), first.get());
  EXPECT_EQ(node(layer, "cupdec")->getChildren().size(), 2u) << "the top and the new cream only";
  EXPECT_FALSE(next->isVisible());
  pressBag(layer);
  moveNozzleTo(overCupcake(layer));
  runSeconds(1);
  lift();
  EXPECT_FALSE(next->isVisible());

  // Choosing again discards the half-piped one; the next cream starts from nothing.
  chooseCream(layer, kMintCream);
  // This is the same cream index that was completed at the start, so a reveal kept from the first
  // time would show up as mint pixels here.
  EXPECT_EQ(mintPixels(layer), 0);
  pipeWholeCream(layer);
  EXPECT_TRUE(next->isVisible());
  // Three creams were started after the first choice was made or replaced, but only the completed
  // ones cheer; the half-piped one adds nothing.
  EXPECT_EQ(cheers(), 2) << "the customers cheer again";
  EXPECT_EQ(FoodData::getIcecreamIndex(), static_cast<int>(kMintCream));
}

TEST_F(AddCreamLayerTest, TheNextButtonGoesOnToDecoration) {
  AddCreamLayer* layer = showCream();
  ASSERT_NE(layer, nullptr);
  chooseCream(layer, 1);
  pipeWholeCream(layer);
  // The button becomes visible before its entrance has ended, so the tap waits until it stands
  // still.
  runSeconds(AddCreamLayer::kNextSeconds + 0.1f);
  tap(node(layer, "btn_next"));
  EXPECT_EQ(SceneFlow::currentScreen(), "DecorationLayer");
}

}  // namespace
}  // namespace frosting::test
