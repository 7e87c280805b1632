/*
 * Plays the cupcake decorating screen in process, from the fly-in through categories, pieces,
 * candies and sprinkles to the reset and the picture written on leaving. The fixture fills
 * FoodData before the screen starts, because the cup and the cream are taken from there, and puts
 * the defaults back afterwards. Its helpers work in world coordinates and send fingers through the
 * director's touch input, with frames run between the steps. Decorations are children of the cream
 * and are found by name, a fruit being "fruitdec". Input is locked during flights, so a test has
 * to run the flight time before it touches the screen again.
 */
#include "game/screens/DecorationLayer.h"

#include <gtest/gtest.h>

#include "engine/events/EventDispatcher.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "game/app/FoodData.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/PolygonHelp.h"
#include "game/framework/kds/MultiSprite.h"
#include "game/framework/kds/MyScollView.h"
#include "game/platform/FilePathUtil.h"
#include "game/screens/AddSprinkle.h"
#include "game/screens/ChooseServeEat.h"
#include "tests/engine/resources/TestSupport.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

// The mint swirl: tall, and green where every piece tested here is red or brown.
constexpr int kMintCream = 3;
constexpr const char* kCandySound = "sound/general/decoration_tap.mp3";
constexpr const char* kSprinkleSound = "sound/general/decoration_sprinkle.mp3";

class DecorationLayerTest : public HomeFlowTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a test does not go on with
  // pictures going to some other folder.
  void SetUp() override {
    HomeFlowTest::SetUp();
    // A writable folder of the test's own, so a picture found there was written by this test.
    ASSERT_TRUE(FileUtils::getInstance().setWritablePath(scratch / "writable"));
  }
  void TearDown() override {
    // FoodData is static and outlives the test, so without this the flavour, cup and decorations
    // set here would leak into the next one.
    FoodData::resetToDefaults();
    HomeFlowTest::TearDown();
  }

  // Entered; with `settle` the cupcake has landed and the category buttons have grown.
  DecorationLayer* showDecoration(bool settle = true, CupCakeType type = CUPCAKE_NORMAL) {
    // These values have to be stored before runFirst, since the screen builds its cupcake from
    // them: cream index 3 becomes cream3.png.
    FoodData::setCakeType(type);
    FoodData::setFlavor("Strawberry");
    FoodData::saveDecorationCupindex(2);
    FoodData::saveIcecreamIndex(kMintCream);
    // The host lists eight pictures in every icon folder, as the phone's asset manager would.
    host.assetFiles = 8;
    // A folder listing cached by an earlier test would hide the new file count, so the cache is
    // dropped before the screen asks for its icons.
    FilePathUtil::clearCache();
    SceneFlow::runFirst("DecorationLayer");
    runFrames(1);
    auto* layer = screen<DecorationLayer>();
    EXPECT_NE(layer, nullptr);
    // Without `settle` one frame has run, which lets a test watch the fly-in from its start.
    if (layer && settle) runSeconds(2.5f);
    return layer;
  }
  Node* node(DecorationLayer* layer, const std::string& name) { return layer->getStudioLayer()->getNodeByName(name); }
  // Touches and the cream's outline are in world space, so the node's own middle is converted
  // before it is used with either.
  Vec2 centreOf(Node* n) { return n->convertToWorldSpace(CocosHelper::centreOf(n)); }
  bool touchOn() { return !Director::getInstance()->getEventDispatcher()->isTouchLocked(); }

  // Opens category `name` and taps item `index` of its strip.
  void choose(DecorationLayer* layer, const std::string& name, unsigned index) {
    // The category has to be closed beforehand, because a tap on the button of an open category
    // closes it.
    tap(node(layer, name));
    runSeconds(1.0f);
    // The position is read after the wait, when the strip has opened and its items stand still.
    // `at` throws if the strip is shorter than `index`.
    tapAt(centreOf(layer->getItemStrip()->getItems().at(index).get()));
  }
  // The pieces of one kind on the cream.
  std::vector<Node*> placed(DecorationLayer* layer, const std::string& name) {
    std::vector<Node*> found;
    for (Node* child : layer->getCream()->getChildren()) {
      if (child->getName() == name) found.push_back(child);
    }
    return found;
  }
  // Gives the piece back once it has landed, with 0.1 s to spare so that touches are on again. The
  // result is null unless exactly one fruit lies on the cream, so call it on a cream without fruit
  // and check what it returns.
  KDS::MultiSprite* flyStrawberry(DecorationLayer* layer) {
    choose(layer, "fruit", 0);
    runSeconds(DecorationLayer::kFlightSeconds + 0.1f);
    auto pieces = placed(layer, "fruitdec");
    return pieces.size() == 1 ? dynamic_cast<KDS::MultiSprite*>(pieces.front()) : nullptr;
  }
  // One finger from `from` by `by`, in small steps.
  void drag(Vec2 from, Vec2 by, int steps = 20) {
    auto& touches = Director::getInstance()->getTouchInput();
    touches.began(1, from);
    runFrames(1);
    for (int i = 1; i <= steps; ++i) {
      // Each point is worked out from the start and not from the previous point, so rounding does
      // not pile up. A drag by (400, 0) in 20 steps moves 20 units a frame. The cast is needed
      // because dividing two ints would give 0 until the last step.
      touches.moved(1, from + by * (static_cast<float>(i) / steps));
      runFrames(1);
    }
    touches.ended(1, from + by);
    runFrames(1);
  }
  // Two fingers `spread` apart across `centre`, moved until they are `to` apart.
  void pinch(Vec2 centre, float spread, float to, int steps = 20) {
    auto& touches = Director::getInstance()->getTouchInput();
    touches.began(1, centre - Vec2(spread / 2, 0));
    runFrames(1);
    // The second finger goes down a frame after the first, under its own id, so the two are
    // tracked as separate touches.
    touches.began(2, centre + Vec2(spread / 2, 0));
    runFrames(1);
    for (int i = 1; i <= steps; ++i) {
      // Going from 60 to 420 in 20 steps adds 18 a step, so step 10 stands at 240. Each finger
      // takes half of the spread, which keeps their middle on `centre`.
      float now = spread + (to - spread) * (static_cast<float>(i) / steps);
      touches.moved(1, centre - Vec2(now / 2, 0));
      touches.moved(2, centre + Vec2(now / 2, 0));
      runFrames(1);
    }
    touches.ended(1, centre - Vec2(to / 2, 0));
    touches.ended(2, centre + Vec2(to / 2, 0));
    runFrames(1);
  }
  Image savedPicture(const char* name) {
    Image image;
    // The result of the load is not looked at here; the caller recognises a missing picture by its
    // being empty.
    image.loadFromFile(FileUtils::getInstance().getWritablePath() + name);
    return image;
  }
  // gtest builds a new fixture object for each test, so tests do not share this folder, and
  // members are constructed before SetUp runs and needs it.
  whisk::testing::ScratchDirectory scratch;
  // The bounds are strict and take in the alpha: (220, 60, 50, 255) passes, while a pixel with
  // more green than red, such as the mint cream, cannot, since red must be over 200 and green
  // under 140.
  static bool reddish(Color4B c) { return c.a > 200 && c.r > 200 && c.g < 140 && c.b < 160; }
};

// --- entrance ---------------------------------------------------------------------------------------

TEST_F(DecorationLayerTest, TheCupcakeFliesInWithItsCreamAndTouchStaysOffUntilTheFirstCategoryGrows) {
  DecorationLayer* layer = showDecoration(false);
  ASSERT_NE(layer, nullptr);
  Node* cup = node(layer, "cupdec");
  EXPECT_TRUE(cup->isVisible());
  ASSERT_NE(layer->getCream(), nullptr);
  EXPECT_EQ(layer->getCream()->getParent(), cup);
  EXPECT_NE(layer->getCream()->getTexture()->path().find("PNG/decoration/cream/cream3.png"), std::string::npos);
  EXPECT_EQ(layer->getCreamPolygon().size(), 5u) << "the tall cream's outline";
  EXPECT_FALSE(touchOn()) << "from the start of the fly-in";
  EXPECT_EQ(played("sound/general/ingredients_fly_in.mp3"), 1u);

  Node* first = node(layer, "candy");
  // The top button starts growing last: (n - 1) x 0.15 s after the controls, 0.6 s after arriving.
  const float n = static_cast<float>(layer->getCategories().size());
  // Stops 0.1 s before the last button is due, and the 0.15 s run below ends 0.05 s after it, so
  // the unlocking is pinned to that short window. With eight buttons the gaps add up to 7 x 0.15 =
  // 1.05 s.
  runSeconds(DecorationLayer::kControlsDelay + (n - 1) * DecorationLayer::kCategoryGap - 0.1f);
  EXPECT_FALSE(touchOn());
  EXPECT_EQ(first->getScaleX(), 0);
  runSeconds(0.15f);
  EXPECT_TRUE(touchOn()) << "as the first button starts to grow";
  EXPECT_EQ(played("sound/Voice Over/decorate page.mp3"), 1u);
  runSeconds(1.0f);
  EXPECT_NEAR(first->getScaleX(), 1.0f, 0.02f) << "grown, after its bounce";
  EXPECT_NEAR(first->getScaleY(), 1.0f, 0.02f);
  EXPECT_TRUE(node(layer, "btn_next")->isVisible());
  EXPECT_TRUE(node(layer, "btn_reset")->isVisible());
  EXPECT_GE(layer->getCategories().size(), 8u);
}

TEST_F(DecorationLayerTest, TheRainbowCreamSitsFiftyLowerOnItsCup) {
  DecorationLayer* normal = showDecoration(true, CUPCAKE_NORMAL);
  ASSERT_NE(normal, nullptr);
  // Copied out as a number, because `normal` must not be used once the director has been reset for
  // the second screen.
  const float normalY = normal->getCream()->getPositionY();
  Director::getInstance()->reset();
  runFrames(1);
  DecorationLayer* rainbow = showDecoration(true, CUPCAKE_RAINBOW);
  ASSERT_NE(rainbow, nullptr);
  // Y grows upwards, so a positive difference means that the rainbow cream sits lower.
  EXPECT_FLOAT_EQ(normalY - rainbow->getCream()->getPositionY(), 50);
}

// --- categories -------------------------------------------------------------------------------------

TEST_F(DecorationLayerTest, ACategoryOpensItsStripOnItsBoardAndTheArrowsScrollTheColumnByOneButton) {
  DecorationLayer* layer = showDecoration();
  ASSERT_NE(layer, nullptr);
  tap(node(layer, "fruit"));
  runSeconds(1.0f);
  EXPECT_EQ(layer->getCurrentCategory(), "fruit");
  EXPECT_TRUE(node(layer, "icon_bg")->isVisible());
  auto* board = dynamic_cast<Sprite*>(node(layer, "icon_bg"));
  ASSERT_NE(board, nullptr);
  EXPECT_NE(board->getTexture()->path().find("ui/ui_dec/dec_board3.png"), std::string::npos);
  EXPECT_EQ(played("sound/Voice Over/fruit.mp3"), 1u) << "the button's own sound";
  EXPECT_EQ(layer->getItemStrip()->getItems().size(), 8u);

  auto* column = dynamic_cast<ui::ScrollView*>(node(layer, "scorllView"));
  ASSERT_NE(column, nullptr);
  const float step = layer->getCategoryButtons().getStep();
  // The scroll distance is pinned to a number first, so the checks below cannot pass with a step
  // of zero.
  EXPECT_FLOAT_EQ(step, 124);
  const float top = column->getInnerContainerPosition().y;
  tap(node(layer, "bottom"));
  runSeconds(0.4f);
  // Scrolling down the column pushes its inner container up, so y grows by one step, from `top` to
  // `top` + 124. The other arrow has to bring it back to `top`.
  EXPECT_NEAR(column->getInnerContainerPosition().y - top, step, 0.5f);
  tap(node(layer, "top"));
  runSeconds(0.4f);
  EXPECT_NEAR(column->getInnerContainerPosition().y, top, 0.5f);

  tap(node(layer, "fruit"));
  runSeconds(0.6f);
  EXPECT_EQ(layer->getCategoryButtons().getSelected(), nullptr) << "a second tap closes the category";
}

// --- pieces -----------------------------------------------------------------------------------------

TEST_F(DecorationLayerTest, APieceFliesOntoTheCreamAndItsCentreCannotBeDraggedOff) {
  DecorationLayer* layer = showDecoration();
  ASSERT_NE(layer, nullptr);
  choose(layer, "fruit", 0);
  EXPECT_FALSE(touchOn()) << "while the piece flies";
  runSeconds(DecorationLayer::kFlightSeconds + 0.1f);
  EXPECT_TRUE(touchOn());
  auto pieces = placed(layer, "fruitdec");
  ASSERT_EQ(pieces.size(), 1u);
  auto* piece = dynamic_cast<KDS::MultiSprite*>(pieces.front());
  ASSERT_NE(piece, nullptr);
  EXPECT_FLOAT_EQ(piece->getScale(), DecorationLayer::kPieceScale);
  // A distance is checked and not an exact point, so the landing place may differ a little from
  // one flight to the next.
  EXPECT_LT(centreOf(piece).distance(centreOf(layer->getCream())), 36) << "it lands near the cream's middle";
  EXPECT_EQ(played("sound/general/decoration_others.mp3"), 1u);

  const std::vector<Vec2>& cream = layer->getCreamPolygon();
  for (Vec2 away : {Vec2(400, 0), Vec2(-400, 0), Vec2(0, 400), Vec2(0, -400)}) {
    // Read afresh for each direction, because the finger has to come down on the piece and the
    // piece stops at the edge, not where the last finger was lifted.
    const Vec2 before = centreOf(piece);
    drag(before, away);
    const Vec2 after = centreOf(piece);
    // Both the centre and the outline are in world space, so they can be compared without
    // converting.
    EXPECT_TRUE(PolygonHelp::isPointInPolygon(after, cream)) << "dragged by " << away.x << ", " << away.y;
    EXPECT_GT(after.distance(before), 20) << "it follows the finger up to the edge";
    // Without the return, the next direction would start at the edge reached by this one, and the
    // 20 units asked for above might not be there to travel.
    drag(after, (centreOf(layer->getCream()) - after));  // back to the middle
  }
}

TEST_F(DecorationLayerTest, APinchStopsAtThePiecesScaleLimits) {
  DecorationLayer* layer = showDecoration();
  ASSERT_NE(layer, nullptr);
  KDS::MultiSprite* piece = flyStrawberry(layer);
  ASSERT_NE(piece, nullptr);
  EXPECT_FLOAT_EQ(piece->getMaxScale(), 1.0f) << "a 110-wide piece has a diagonal over 120";
  // The fingers end seven times as far apart as they began, much more than the piece may grow, so
  // the result shows the upper limit and not the size of the gesture.
  pinch(centreOf(piece), 60, 420);
  EXPECT_GT(piece->getScale(), 0.9f);
  EXPECT_LE(piece->getScale(), 1.0f);
  // Fingers that start on the piece, squeezed twice: the second squeeze would go below the minimum.
  pinch(centreOf(piece), 80, 10);
  pinch(centreOf(piece), 80, 10);
  // The two bounds belong together: at least 0.5 shows that the minimum holds, and under 0.53
  // shows that the squeezes really got down to it.
  EXPECT_GE(piece->getScale(), 0.5f);
  EXPECT_LT(piece->getScale(), 0.53f);
}

TEST_F(DecorationLayerTest, OnlyTheOpenCategorysPiecesMove) {
  DecorationLayer* layer = showDecoration();
  ASSERT_NE(layer, nullptr);
  KDS::MultiSprite* strawberry = flyStrawberry(layer);
  ASSERT_NE(strawberry, nullptr);
  choose(layer, "chocolate", 0);
  runSeconds(DecorationLayer::kFlightSeconds + 0.1f);
  EXPECT_FALSE(strawberry->isEnable());
  // Fatal because `front` on an empty list is undefined.
  ASSERT_EQ(placed(layer, "chocolatedec").size(), 1u);
  EXPECT_TRUE(dynamic_cast<KDS::MultiSprite*>(placed(layer, "chocolatedec").front())->isEnable());
  // A plain tap on the button and not `choose`, which would also tap an item and put a second
  // fruit on the cream.
  tap(node(layer, "fruit"));
  runSeconds(0.5f);
  EXPECT_TRUE(strawberry->isEnable());
}

// --- candies ----------------------------------------------------------------------------------------

TEST_F(DecorationLayerTest, ACandyTapOutsideTheCreamPlacesNothingAndPlaysNothing) {
  DecorationLayer* layer = showDecoration();
  ASSERT_NE(layer, nullptr);
  choose(layer, "candy", 2);
  // A candy does not fly when its item is chosen; it is placed by later taps on the cream. Two
  // frames are therefore enough here.
  runFrames(2);
  Sprite* cream = layer->getCream();
  // Counts children of any name, so a stray node left by a refused tap would show up even if it
  // were not called "candydec".
  const size_t children = cream->getChildrenCount();
  // The cream picture's upper corners are transparent and outside its outline.
  for (Vec2 corner : {Vec2(4, cream->getContentSize().height - 4),
                      Vec2(cream->getContentSize().width - 4, cream->getContentSize().height - 4)}) {
    const Vec2 world = cream->convertToWorldSpace(corner);
    // Makes sure that the tap point really lies outside the outline. If the cream picture changed,
    // the check below could otherwise fail for a reason that is hard to see.
    ASSERT_FALSE(PolygonHelp::isPointInPolygon(world, layer->getCreamPolygon()));
    tapAt(world);
  }
  EXPECT_EQ(cream->getChildrenCount(), children);
  EXPECT_EQ(played(kCandySound), 0u);

  tapAt(centreOf(cream));
  runSeconds(0.3f);
  auto candies = placed(layer, "candydec");
  ASSERT_EQ(candies.size(), 1u);
  EXPECT_EQ(played(kCandySound), 1u);
  // A candy may get any scale from 0.4 up to but not including 0.7, so the test does not depend on
  // one exact size.
  EXPECT_GE(candies.front()->getScale(), 0.4f);
  EXPECT_LT(candies.front()->getScale(), 0.7f);
  EXPECT_LT(centreOf(candies.front()).distance(centreOf(cream)), 1) << "where the finger was";
}

// --- sprinkles --------------------------------------------------------------------------------------

TEST_F(DecorationLayerTest, SprinklesLandOnTheCreamInGroupsOfFour) {
  DecorationLayer* layer = showDecoration();
  ASSERT_NE(layer, nullptr);
  choose(layer, "sprinkle", 0);
  runFrames(2);
  AddSprinkle* sprinkles = layer->getSprinkleLayer();
  ASSERT_NE(sprinkles, nullptr);
  EXPECT_EQ(sprinkles->getName(), "sprinkledec");
  EXPECT_EQ(sprinkles->getSprinklePath().size(), 7u) << "the mix's picture and its six variants";
  // The tap is made 200 above the cream's middle, because sprinkles fall from the finger down onto
  // the cream.
  const Vec2 above = centreOf(layer->getCream()) + Vec2(0, 200);
  tapAt(above);
  EXPECT_EQ(played(kSprinkleSound), 1u);
  // A reference to the live child list, so the later counts see the layer as it is at that moment.
  const auto& drops = sprinkles->getChildren();
  // More than two groups of four are needed, or the count of eight below could not be told from
  // all of them showing.
  ASSERT_GT(drops.size(), 8u);
  // The drops are there from the tap on but stay hidden until their group's turn, so the visible
  // ones tell how far the fall has come.
  auto shown = [&] {
    size_t n = 0;
    for (Node* s : drops) n += s->isVisible() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 4u) << "the first group falls at once";
  // One delay brings out one further group: 4 + 4 = 8.
  runSeconds(AddSprinkle::kGroupDelay);
  EXPECT_EQ(shown(), 8u);
  runSeconds(2.0f);
  EXPECT_EQ(shown(), drops.size());
  // Each landed where the cream is opaque in its column.
  for (Node* s : drops) {
    // The drop's x in the sprinkle layer, cut to a whole number, picks the column: 57.8 reads
    // column 57. The two tables then give the lowest and highest y allowed there.
    const int x = static_cast<int>(s->getPositionX());
    EXPECT_GE(s->getPositionY(), sprinkles->getColumnBottoms().at(x));
    EXPECT_LE(s->getPositionY(), sprinkles->getColumnTops().at(x));
  }
}

TEST_F(DecorationLayerTest, SprinklesAgainAfterAnotherCategoryMakeANewLayerAndKeepTheOldSprinkles) {
  DecorationLayer* layer = showDecoration();
  ASSERT_NE(layer, nullptr);
  choose(layer, "sprinkle", 1);
  runFrames(2);
  AddSprinkle* first = layer->getSprinkleLayer();
  ASSERT_NE(first, nullptr);
  tapAt(centreOf(layer->getCream()) + Vec2(0, 200));
  runSeconds(1.5f);
  // Taken after the fall, as the number that the old layer has to keep through everything that
  // follows.
  const size_t dropped = first->getSprinkleCount();
  ASSERT_GT(dropped, 0u);

  choose(layer, "chocolate", 0);
  runSeconds(1.0f);
  // The screen lets go of the sprinkle layer when another category opens, but the layer stays a
  // child of the cream. That is why `first` can still be used below.
  EXPECT_EQ(layer->getSprinkleLayer(), nullptr);
  EXPECT_FALSE(first->isEnable());
  choose(layer, "sprinkle", 2);
  runFrames(2);
  AddSprinkle* second = layer->getSprinkleLayer();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "a new layer";
  EXPECT_EQ(first->getParent(), layer->getCream()) << "the old sprinkles stay on the cream";
  EXPECT_EQ(first->getSprinkleCount(), dropped);
  // Old and new layers share one name, so a search by name finds both.
  EXPECT_EQ(placed(layer, "sprinkledec").size(), 2u);
  // The same spot as the first tap, so the old layer would gain sprinkles here if it still
  // listened.
  tapAt(centreOf(layer->getCream()) + Vec2(0, 200));
  runSeconds(1.5f);
  EXPECT_EQ(first->getSprinkleCount(), dropped) << "a tap drops only into the new layer";
  EXPECT_GT(second->getSprinkleCount(), 0u);
}

// --- starting over and the pictures -----------------------------------------------------------------

TEST_F(DecorationLayerTest, ResetBringsBackAnUndecoratedCupcakeThatFliesInAgain) {
  DecorationLayer* layer = showDecoration();
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(flyStrawberry(layer), nullptr);
  tap(node(layer, "btn_reset"));
  runFrames(2);
  DecorationLayer* fresh = screen<DecorationLayer>();
  ASSERT_NE(fresh, nullptr);
  // The reset has replaced the old screen, so `layer` serves here merely as an address to compare
  // and must not be followed.
  EXPECT_NE(fresh, layer);
  EXPECT_EQ(played("sound/7.reset.mp3"), 1u);
  EXPECT_FALSE(touchOn()) << "the fly-in again";
  ASSERT_NE(fresh->getCream(), nullptr);
  EXPECT_EQ(fresh->getCream()->getChildrenCount(), 0u);
  // FoodData outlives the screen, so an empty cream is not enough: the stored list of pieces has
  // to be cleared too.
  EXPECT_EQ(FoodData::getDecoration("fruitdec").size(), 0u);
  runSeconds(2.5f);
  EXPECT_TRUE(touchOn());
}

struct Choice {
  const char* button;
  const char* file;
  const char* next;
  // How much larger the picture is than the node drawn on it. The cream sits at (50, 50), so {100,
  // 100} is a margin of 50 on each side. The whole cupcake sits at (50, 0), so {100, 200} leaves
  // 50 left and right and puts the 200 above it.
  Size extra;
  // True if the cup with its cream is drawn, false for the cream alone. It selects the node that
  // the picture's size and the sampled points are measured against.
  bool wholeCupcake;
};

class DecorationPictureTest : public DecorationLayerTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(DecorationPictureTest, TheChoiceWritesThePictureWithTheDecorationsOnIt) {
  const Choice& choice = GetParam();
  DecorationLayer* layer = showDecoration();
  ASSERT_NE(layer, nullptr);
  KDS::MultiSprite* strawberry = flyStrawberry(layer);
  ASSERT_NE(strawberry, nullptr);
  tap(node(layer, "btn_next"));
  EXPECT_FALSE(node(layer, "uiLayer")->isVisible()) << "at once";
  runSeconds(1.0f);
  EXPECT_FALSE(node(layer, "uiLayer")->isVisible());
  ChooseServeEat* chooser = nullptr;
  // Keeps the first match: once `chooser` is set, the later children are passed over.
  for (Node* child : layer->getChildren()) chooser = chooser ? chooser : dynamic_cast<ChooseServeEat*>(child);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(played("sound/Voice Over/eat or serve_01.mp3"), 1u);
  tap(chooser->getStudioLayer()->getNodeByName(choice.button));
  runFrames(1);

  // Read one frame after the tap, before the next screen is checked, so the file has to be written
  // as part of handling the choice.
  Image picture = savedPicture(choice.file);
  ASSERT_FALSE(picture.empty()) << choice.file << " was written";
  Node* drawn = choice.wholeCupcake ? node(layer, "cupdec") : static_cast<Node*>(layer->getCream());
  EXPECT_EQ(picture.getWidth(), static_cast<int>(drawn->getContentSize().width + choice.extra.width));
  EXPECT_EQ(picture.getHeight(), static_cast<int>(drawn->getContentSize().height + choice.extra.height));
  // The strawberry's middle, where the picture drew it: the node's lower-left corner sits at (50, 50)
  // (the cream) or (50, 0) (the whole cupcake) in the picture.
  const Vec2 corner = choice.wholeCupcake ? Vec2(50, 0) : Vec2(50, 50);
  // Converting into the drawn node's space removes the node's place and scale on the screen;
  // adding `corner` then gives a point counted from the picture's lower-left corner.
  const Vec2 at = drawn->convertToNodeSpace(centreOf(strawberry)) + corner;
  // Picture rows count from the top and node y from the bottom, so y is turned over: in a picture
  // 400 high, y = 150 reads row 400 - 1 - 150 = 249.
  const Color4B middle = picture.pixelAt(static_cast<int>(at.x), picture.getHeight() - 1 - static_cast<int>(at.y));
  EXPECT_TRUE(reddish(middle)) << "the strawberry is on the picture: " << int(middle.r) << "," << int(middle.g) << ","
                               << int(middle.b) << "," << int(middle.a);
  // And the mint cream beside it.
  const Vec2 side = drawn->convertToNodeSpace(centreOf(layer->getCream()) + Vec2(-90, -60)) + corner;
  const Color4B cream = picture.pixelAt(static_cast<int>(side.x), picture.getHeight() - 1 - static_cast<int>(side.y));
  // Comparing green with red tells mint from the red and brown pieces without fixing a shade, and
  // the alpha check below rules out a see-through pixel.
  EXPECT_GT(cream.g, cream.r) << "mint cream";
  EXPECT_GT(cream.a, 200);
  EXPECT_FALSE(layer->isFirstEntry());
  runSeconds(1.0f);
  EXPECT_EQ(SceneFlow::currentScreen(), choice.next);

  // Back from eating or serving: the same decorated cupcake, the buttons again, the category still open.
  SceneFlow::pop();
  runSeconds(0.5f);
  // The same object has to come back, not a rebuilt screen: eating and serving are put on top of
  // this one, and popping uncovers it.
  ASSERT_EQ(screen<DecorationLayer>(), layer);
  EXPECT_TRUE(node(layer, "uiLayer")->isVisible());
  EXPECT_EQ(placed(layer, "fruitdec").size(), 1u);
  // Fatal, because the next line reads the name of the selected button, and that pointer is null
  // when no category is open.
  ASSERT_NE(layer->getCategoryButtons().getSelected(), nullptr);
  EXPECT_EQ(layer->getCategoryButtons().getSelected()->getName(), "fruit");
}

// One body serves both buttons, and the button's name becomes the case's name, so a failure tells
// whether eating or serving broke.
INSTANTIATE_TEST_SUITE_P(BothChoices, DecorationPictureTest,
                         ::testing::Values(Choice{"eat", DecorationLayer::kEatPicture, "EatLayer", {100, 100}, false},
                                           Choice{"serve", DecorationLayer::kServePicture, "ServeLayer", {100, 200}, true}),
                         [](const auto& testCase) { return std::string(testCase.param.button); });

}  // namespace
}  // namespace frosting::test
