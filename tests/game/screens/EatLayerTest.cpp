// The eating screen, played with real taps on the headless GL context: the pixels left of the cupcake
// are counted in drawn pictures, bite by bite.
#include "game/screens/EatLayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene2d/Sprite.h"
#include "game/framework/AblumLayer.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/eat/CheckEatPercent.h"
#include "game/framework/eat/EatCount.h"
#include "game/framework/eat/EatSprite.h"
#include "tests/game/screens/EndScreensTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

constexpr Color4B kMint{0x9f, 0xe3, 0xc9, 255};

// Drives the eating screen for the tests below and measures it from outside. The reader is made at
// the first measurement and kept for the later ones of the same test, so all counts in a test come
// from the same way of drawing.
class EatLayerTest : public EndScreensTest {
 protected:
  void TearDown() override {
    reader_.reset();  // its target is an engine object, counted by the leak check
    EndScreensTest::TearDown();
  }
  // Pushed and arrived: the people are in and the cupcake has landed on the plate.
  EatLayer* showEat() {
    // One frame has to run before the screen can be looked up. The wait after that covers the
    // delay, the flight and 0.2 s to spare. The fixture has cleared the first-eat flag, so no
    // rating dialog holds the cupcake back.
    SceneFlow::runFirst("EatLayer");
    runFrames(1);
    EatLayer* layer = screen<EatLayer>();
    EXPECT_NE(layer, nullptr);
    if (layer) runSeconds(EatLayer::kArriveDelay + EatLayer::kFlySeconds + 0.2f);
    return layer;
  }
  Node* node(EatLayer* layer, const std::string& name) { return layer->getStudioLayer()->getNodeByName(name); }

  // What is left of the cupcake: the bite layers drawn as the eating check draws them, over the whole
  // frame (the check itself draws only the food's bounds), pixels counted.
  size_t remaining(EatLayer* layer) {
    // The check's own node list is used, so a cupcake without cream is counted from one node and
    // one with cream from two.
    std::vector<Node*> nodes;
    for (const auto& n : layer->getEatCheck()->getCheckNodes()) nodes.push_back(n.get());
    if (!reader_) reader_ = std::make_unique<FoodPictureReader>();
    const Size frame = layer->getEatCheck()->getRenderSize();
    EXPECT_TRUE(reader_->drawAndRead(nodes, frame, Rect(Vec2(), frame)));
    return countVisibleFoodPixels(reader_->picture());
  }
  // Taps over every food picture, `step` apart, starting at row `row` of the grid.
  std::vector<Vec2> biteGrid(EatLayer* layer, float step) {
    // Points go row by row from the bottom, the cupcake's first and then the cream's. Each row and
    // column starts half a step inside the box: across a box 300 wide, a step of 55 gives 27.5,
    // 82.5, 137.5, 192.5 and 247.5, and 302.5 falls outside.
    std::vector<Vec2> points;
    for (EatSprite* bites : {layer->getCupcakeBites(), layer->getCreamBites()}) {
      // There are no cream bites when no cream picture was saved.
      if (!bites) continue;
      Rect box = CocosHelper::getNodeRectInWorld(bites->getFoodSprites().front().get());
      for (float y = box.getMinY() + step / 2; y < box.getMaxY(); y += step) {
        for (float x = box.getMinX() + step / 2; x < box.getMaxX(); x += step) points.push_back({x, y});
      }
    }
    return points;
  }

  std::unique_ptr<FoodPictureReader> reader_;
};

// Each top corner holds two buttons: home over back on the left, the camera over the more-games button
// on the right. Under the back button the more-games button hung alone over the table's back edge.
TEST_F(EatLayerTest, TheMoreGamesButtonStandsUnderTheCameraClearOfTheTable) {
  // The three frames have the proportions 2:3, 9:16 and 3:4, because a layout that clears the
  // table on one may not on another.
  for (const auto& [width, height] : std::vector<std::pair<float, float>>{{640, 960}, {1080, 1920}, {768, 1024}}) {
    setFrame(width, height);
    EatLayer* layer = showEat();
    ASSERT_NE(layer, nullptr);
    Node* more = node(layer, "moreGames");
    ASSERT_NE(more, nullptr);
    const Rect box = CocosHelper::worldBoundingBox(more);
    const Rect camera = CocosHelper::worldBoundingBox(node(layer, "btn_camer"));
    const Rect table = CocosHelper::worldBoundingBox(node(layer, "tableEdge"));
    EXPECT_NEAR(box.getMidX(), camera.getMidX(), 1) << width << " x " << height;
    // World y grows upward, so a top edge lower than the camera's bottom edge means the two
    // buttons do not overlap.
    EXPECT_LT(box.getMaxY(), camera.getMinY()) << width << " x " << height;
    EXPECT_GT(box.getMinY(), table.getMaxY()) << "over the table's back edge at " << width << " x " << height;
  }
}

TEST_F(EatLayerTest, TheCupcakeWithItsCreamLandsOnThePlateAndEveryTapBites) {
  // The picture has to be in the writable folder before the screen is built, or the cupcake
  // arrives without cream.
  putPicture("fileImage.png", 300, 352, kMint);
  EatLayer* layer = showEat();
  ASSERT_NE(layer, nullptr);
  Node* cup = node(layer, "cupdec");
  EXPECT_TRUE(cup->isVisible());
  EXPECT_FLOAT_EQ(cup->getScale(), 1.0f) << "grown from the scene file's 0.6 on the way";
  EXPECT_TRUE(node(layer, "plates_shadow")->isVisible());
  for (const char* name : {"btn_home", "btn_camer", "btn_pre"}) EXPECT_TRUE(node(layer, name)->isVisible()) << name;
  for (const char* name : {"eat_again", "btn_next"}) EXPECT_FALSE(node(layer, name)->isVisible()) << name;
  ASSERT_NE(layer->getCupcakeBites(), nullptr);
  ASSERT_NE(layer->getCreamBites(), nullptr);
  EXPECT_EQ(layer->getCupcakeBites()->getParent(), cup);
  EXPECT_EQ(layer->getEatCheck()->getCheckNodes().size(), 2u) << "the top and the cream are measured together";
  EXPECT_EQ(layer->getCustomers()->getOtherModel() != nullptr, true) << "the chef and a friend stand by";

  runSeconds(2.1f);  // the first measurement is the whole
  const size_t whole = remaining(layer);
  // The cream picture alone has 300 x 352 = 105,600 pixels. This guard catches an empty read-back
  // and also keeps the unsigned whole - 5000 below from wrapping round.
  ASSERT_GT(whole, 50000u);
  const Vec2 onTop = worldCentre(layer->getCupcakeBites()->getFoodSprites().front().get());
  // The centre of the cupcake's top also lies under the cream, so one tap reaches both bite layers
  // and the sound plays once for each.
  tapAt(onTop);
  EXPECT_EQ(played(EatLayer::kBiteSound), 2u) << "the top and the cream over it both bite";
  const size_t bitten = remaining(layer);
  EXPECT_LT(bitten, whole - 5000) << "one bite takes a mouthful";
  tapAt({20, 20});  // off the cupcake
  EXPECT_EQ(played(EatLayer::kBiteSound), 2u);
  EXPECT_EQ(remaining(layer), bitten);
}

TEST_F(EatLayerTest, MoreThan85PercentEatenCheersOnceAndBringsEatAgainAndNext) {
  putPicture("fileImage.png", 300, 352, kMint);
  EatLayer* layer = showEat();
  ASSERT_NE(layer, nullptr);
  runSeconds(2.1f);
  // The check reports its pixel count plus one, as the comparison with getCurrentCount below
  // shows. Adding the same one here keeps both ratios alike and the divisor above zero.
  const double whole = static_cast<double>(remaining(layer)) + 1;
  std::vector<Vec2> grid = biteGrid(layer, 55);
  ASSERT_GT(grid.size(), 20u);
  size_t next = 0;
  // Bites are taken four at a time with a measurement after each group, so the finish is caught
  // close to the limit. The loop also ends when the grid runs out, and the assertion after it then
  // tells whether enough was eaten.
  while (!layer->isFinished() && next < grid.size()) {
    for (int i = 0; i < 4 && next < grid.size(); ++i) tapAt(grid[next++]);
    runSeconds(2.05f);  // one measurement, and no bite since
    // With a whole of 100,000, a remainder of 19,999 pixels gives 1 - 20,000 / 100,000 = 0.80 and
    // the screen must not be finished; 11,999 gives 0.88 and it must be.
    const double eaten = 1 - (static_cast<double>(remaining(layer)) + 1) / whole;
    EXPECT_EQ(layer->isFinished(), eaten > EatLayer::kEatenEnough) << "eaten " << eaten;
    EXPECT_EQ(layer->getEatCheck()->getCurrentCount(), remaining(layer) + 1) << "the food's bounds hold all it shows";
    EXPECT_EQ(node(layer, "eat_again")->isVisible(), layer->isFinished());
  }
  ASSERT_TRUE(layer->isFinished()) << "the whole grid eats more than 85 %";
  // The next button is looked for a second later, while eat_again has to show as soon as the
  // screen is finished.
  runSeconds(1);
  EXPECT_TRUE(node(layer, "btn_next")->isVisible());
  EXPECT_EQ(played(EatLayer::kCheer), 1u);
  EXPECT_EQ(played(EatLayer::kHappyVoice), 1u) << "the people cheer with it";

  // Biting goes on, but the end comes once.
  const size_t left = remaining(layer);
  // The shift of 20 aims between the earlier bites. Some taps may still meet nothing, hence "no
  // more than before" below, and 4.2 s leaves time for two further measurements that could wrongly
  // cheer again.
  for (size_t i = 0; i < grid.size(); i += 3) tapAt(grid[i] + Vec2(20, 20));
  runSeconds(4.2f);
  EXPECT_LE(remaining(layer), left);
  EXPECT_EQ(played(EatLayer::kCheer), 1u);
}

TEST_F(EatLayerTest, EatAgainGivesAWholeCupcakeWithoutAskingForARatingAgain) {
  // Overrides the fixture's false, and must do so before the screen is made. showEat is not used
  // here because the cupcake waits for the dialog's answer.
  EatLayer::isFirstEat = true;
  putPicture("fileImage.png", 300, 352, kMint);
  SceneFlow::runFirst("EatLayer");
  runSeconds(3);
  EatLayer* layer = screen<EatLayer>();
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(EatLayer::isFirstEat);
  MyDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr) << "the first eating screen of a cupcake asks for a rating";
  EXPECT_FALSE(node(layer, "cupdec")->isVisible()) << "nothing comes before the answer";
  tap(dialog->getNodeByName("btn_yes"));
  runSeconds(0.4f + EatLayer::kArriveDelay + EatLayer::kFlySeconds + 2.2f);
  EXPECT_EQ(calls("rateUs"), 1u);
  ASSERT_NE(layer->getCreamBites(), nullptr);
  // The count includes the extra one, so a value of 1 would mean that nothing was drawn.
  const size_t whole = layer->getEatCheck()->getInitialCount();
  ASSERT_GT(whole, 1u);
  for (const Vec2& point : biteGrid(layer, 55)) tapAt(point);
  runSeconds(2.05f + 1);
  ASSERT_TRUE(layer->isFinished());
  // Set on the old screen to see that it is handed to the new one. After the tap below, the old
  // layer is only compared by address, not used.
  layer->setHasPeople(true);

  tap(node(layer, "eat_again"));
  runFrames(2);
  EatLayer* again = screen<EatLayer>();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, layer);
  EXPECT_TRUE(again->getHasPeople());
  runSeconds(EatLayer::kArriveDelay + EatLayer::kFlySeconds + 2.2f);
  EXPECT_EQ(openDialog(), nullptr);
  EXPECT_EQ(calls("rateUs"), 1u);
  EXPECT_TRUE(node(again, "cupdec")->isVisible());
  EXPECT_FALSE(node(again, "eat_again")->isVisible());
  EXPECT_EQ(again->getEatCheck()->getInitialCount(), whole) << "the same saved pictures, whole again";
}

TEST_F(EatLayerTest, TheCreamSitsOnTheCupAndFiftyHigherOnTheNormalCupcakeThanOnTheRainbow) {
  putPicture("fileImage.png", 300, 452, kMint);
  // Indexed by the cupcake type itself, so the two types have to have the values 0 and 1.
  float y[2];
  for (CupCakeType type : {CUPCAKE_NORMAL, CUPCAKE_RAINBOW}) {
    FoodData::setCakeType(type);
    EatLayer* layer = showEat();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getCreamBites(), nullptr);
    Node* cup = node(layer, "cupdec");
    Sprite* cream = layer->getCreamBites()->getFoodSprites().front().get();
    y[type] = cream->getPositionY();
    EXPECT_FLOAT_EQ(cream->getPositionX(), cup->getContentSize().width / 2);
    // The cream stands 30 + 65 = 95 above the cup's height here, and the rainbow's therefore 45
    // above its own.
    if (type == CUPCAKE_NORMAL) {
      // 452 tall: 100 above the reference, raised by 0.65 of that.
      EXPECT_FLOAT_EQ(y[type], cup->getContentSize().height + 30 + 100 * 0.65f);
    }
    // Clears the first screen away so the second type starts afresh. The heights are kept as plain
    // numbers because the cream sprite belongs to the screen being dropped.
    Director::getInstance()->reset();
  }
  EXPECT_FLOAT_EQ(y[CUPCAKE_NORMAL] - y[CUPCAKE_RAINBOW], 50);
}

TEST_F(EatLayerTest, WithoutASavedCreamOnlyTheCupcakeIsShownAndMeasured) {
  EatLayer* layer = showEat();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getCreamBites(), nullptr);
  ASSERT_NE(layer->getCupcakeBites(), nullptr);
  EXPECT_EQ(layer->getEatCheck()->getCheckNodes().size(), 1u);
  EXPECT_FALSE(layer->isFinished());
}

TEST_F(EatLayerTest, TheCameraButtonOpensTheAlbumPopUpWithAPictureOfTheScreen) {
  EatLayer* layer = showEat();
  ASSERT_NE(layer, nullptr);
  tap(node(layer, "btn_camer"));
  runSeconds(0.5f);
  EXPECT_EQ(played(EatLayer::kCameraSound), 1u);
  AblumLayer* album = nullptr;
  // The pop-up is a direct child of the eating screen, found by its type.
  for (Node* child : layer->getChildren()) {
    if (auto* found = dynamic_cast<AblumLayer*>(child)) album = found;
  }
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(album->getLocalZOrder(), AblumLayer::kZOrder);
  EXPECT_EQ(album->getImage().getWidth(), 640);
  EXPECT_EQ(album->getImage().getHeight(), 960);
  EXPECT_TRUE(node(layer, "uiLayer")->isVisible()) << "the buttons are back once the picture is taken";
}

}  // namespace
}  // namespace frosting::test
