// The eating check played with a finger: bites cut the food where the finger lifts, with a darker rim,
// and the eaten fraction is measured from really rendered pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/effects/ClippingNode.h"
#include "engine/effects/ParticleSystem.h"
#include "game/framework/eat/CheckEatPercent.h"
#include "game/framework/eat/EatSprite.h"
#include "tests/game/framework/kds/KdsTestSupport.h"
#include "tests/game/support/DummySoundOutput.h"

namespace kds_test {
namespace {

using whisk::Color4B;
using whisk::Image;
using whisk::Sprite;

// Chosen so that the rim at 0.8 of it comes out in whole numbers: 160, 80, 40.
constexpr Color4B kCake{200, 100, 50, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

class EatTest : public KdsTest {
 protected:
  void SetUp() override {
    game_test::playThroughDummySoundOutput();
    whisk::AudioEngine::getInstance();  // process-wide: made before the leak count starts
    KdsTest::SetUp();
    whisk::AudioEngine::getInstance().setObserver([this](const whisk::AudioEvent& e) {
      if (e.kind == whisk::AudioEvent::Kind::effectPlay) sounds.push_back(e.path);
    });
    whisk::ParticleSystem::setDefaultSeed(3);
    writePicture("cake.png", 100, 100, kCake);
    writePicture("eat.png", 20, 20, kWhite);  // a square bite: easy to count
    writePicture("particles/dot.png", 4, 4, kWhite);
    writePlist("biting.plist", whisk::ValueMap{{"maxParticles", 5},
                                                {"duration", 0.1},
                                                {"emitterType", 0},
                                                {"particleLifespan", 0.3},
                                                {"startParticleSize", 4.0},
                                                {"finishParticleSize", 4.0},
                                                {"textureFileName", "particles/dot.png"}});
  }
  void TearDown() override {
    whisk::AudioEngine::getInstance().setObserver(nullptr);
    KdsTest::TearDown();
  }

  // A cake centred at (150, 150): it covers (100, 100)–(200, 200).
  EatSprite* makeCake(bool selfCheck, bool rim) {
    // With selfCheck the sprite measures its own eaten fraction; tests of the separate component
    // turn that off. The rim is made from the food already added, so CloneSprite follows
    // addSprite.
    EatSprite* eat = EatSprite::create();
    eat->setCheckEnable(selfCheck);
    Sprite* cake = Sprite::create("cake.png");
    cake->setPosition(150, 150);
    eat->addSprite(cake);
    if (rim) eat->CloneSprite();
    return eat;
  }
  void bite(Vec2 at) {
    press(at);
    release(at);
  }
  whisk::PixelImage frame() { return drawAlone(scene, 640, 960); }

  std::vector<std::string> sounds;
};

TEST_F(EatTest, ABiteCutsTheFoodAndLeavesADarkerRim) {
  EatSprite* eat = makeCake(false, true);
  int bites = 0;
  eat->biteCallback = [&] { ++bites; };
  scene->addChild(eat);
  runFrames(1);
  bite({150, 150});
  EXPECT_EQ(bites, 1);
  EXPECT_EQ(sounds, std::vector<std::string>{"eat.mp3"});
  ASSERT_EQ(eat->getBiteStencil()->getChildrenCount(), 1u);
  ASSERT_EQ(eat->getRimStencil()->getChildrenCount(), 1u);
  // The rim's stamp is 0.85 of the bite's, 17 pixels wide against 20. That leaves a band from 8.5
  // to 10 pixels off the centre where the darker copy shows.
  EXPECT_FLOAT_EQ(eat->getRimStencil()->getChildren()[0]->getScaleX(), 0.85f);
  // The crumbs fly in the eat node's parent, above it.
  int particles = 0;
  for (whisk::Node* child : scene->getChildren()) {
    if (dynamic_cast<whisk::ParticleSystem*>(child)) {
      ++particles;
      EXPECT_EQ(child->getLocalZOrder(), 15);
      EXPECT_EQ(child->getPosition(), Vec2(150, 150));
    }
  }
  EXPECT_EQ(particles, 1);

  // The three points are 0, 9 and 15 pixels from the centre of the bite, which puts them in the
  // hole, in the rim band and beyond the bite.
  whisk::PixelImage pixels = frame();
  EXPECT_TRUE(colorNear(pixelAt(pixels, 150, 150), {0, 0, 0, 0}));           // the hole
  EXPECT_TRUE(colorNear(pixelAt(pixels, 150, 159), {160, 80, 40, 255}));     // the rim: 0.8 of the cake
  EXPECT_TRUE(colorNear(pixelAt(pixels, 150, 165), kCake));                  // untouched food
}

TEST_F(EatTest, TheBiteIsStampedWhereTheFingerLifts) {
  EatSprite* eat = makeCake(false, false);
  scene->addChild(eat);
  runFrames(1);
  press({150, 150});
  slide({150, 150}, {300, 400}, 5);  // far off the cake: the bite still happens, where the finger is
  release({300, 400});
  ASSERT_EQ(eat->getBiteStencil()->getChildrenCount(), 1u);
  EXPECT_EQ(eat->getBiteStencil()->getChildren()[0]->getPosition(), Vec2(300, 400));
  // Pressing and sliding make no bite of their own; the one sound belongs to the release.
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(EatTest, ATouchOffTheFoodIsIgnoredButAClearCornerOfThePictureStillBites) {
  // The left half of this picture is fully transparent.
  std::vector<uint8_t> rgba(100 * 100 * 4, 0);
  // Columns 50 to 99 are opaque, which is x from 150 to 199 once the picture is centred at (150,
  // 150). Rows are identical, so the vertical direction of the image does not matter.
  for (int y = 0; y < 100; ++y) {
    for (int x = 50; x < 100; ++x) {
      uint8_t* p = &rgba[(y * 100 + x) * 4];
      p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
    }
  }
  ASSERT_TRUE(Image(100, 100, rgba).saveToPNG(scratch / "half.png", true));
  EatSprite* eat = EatSprite::create();
  eat->setCheckEnable(false);
  Sprite* food = Sprite::create("half.png");
  food->setPosition(150, 150);
  eat->addSprite(food);
  scene->addChild(eat);
  runFrames(1);
  bite({400, 400});
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(eat->getBiteStencil()->getChildrenCount(), 0u);
  // Column 10 of the picture has alpha 0. The bite still counts, so the touch is tested against
  // the picture's rectangle and not its pixels.
  bite({110, 110});  // on the clear half
  EXPECT_EQ(sounds.size(), 1u);
  eat->setEnable(false);
  // On the opaque half, so the disabled state is the sole reason that no second sound comes.
  bite({160, 160});
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(EatTest, TheSelfMeasurementSetsTheWholeFirstAndReportsOneIntervalLater) {
  EatSprite* eat = makeCake(true, false);
  std::vector<float> reports;
  eat->percentCallback = [&](float eaten) { reports.push_back(eaten); };
  scene->addChild(eat);
  runFrames(1);
  runSeconds(2.0f);
  // The first measurement fixes the whole and reports nothing, as there is nothing yet to compare
  // it with.
  EXPECT_EQ(eat->getInitialCount(), 100u * 100u);
  EXPECT_TRUE(reports.empty());
  bite({150, 150});  // a 20 × 20 bite
  runSeconds(2.0f);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(reports[0], 400.0f / 10000.0f);
  EXPECT_FLOAT_EQ(eat->getEatPercentage(), 0.04f);
  // reset() puts the bites back and starts over: the next measurement is a new whole.
  eat->reset();
  EXPECT_EQ(eat->getBiteStencil()->getChildrenCount(), 0u);
  runSeconds(2.0f);
  EXPECT_EQ(eat->getInitialCount(), 10000u);
  // Still the one report from before: the measurement after reset() counted as a first one again.
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(EatTest, TheRimCountsAsFoodStillThere) {
  EatSprite* eat = makeCake(true, true);
  std::vector<float> reports;
  eat->percentCallback = [&](float eaten) { reports.push_back(eaten); };
  scene->addChild(eat);
  runSeconds(2.0f);
  bite({150, 150});
  runSeconds(2.0f);
  ASSERT_EQ(reports.size(), 1u);
  // Only the inner 17 × 17 of the bite is gone; its darker edge still shows.
  EXPECT_FLOAT_EQ(reports[0], 289.0f / 10000.0f);
}

TEST_F(EatTest, FoodThatShowsNothingAtFirstCountsAsEatenForTheSpriteAndUneatenForTheComponent) {
  EatSprite* empty = EatSprite::create();
  std::vector<float> own, component;
  empty->percentCallback = [&](float eaten) { own.push_back(eaten); };
  scene->addChild(empty);
  // The component adds 1 to its counts, so with nothing visible it works out 1 - 1/1 = 0. The
  // sprite has no such extra pixel and reports 1 for the same emptiness.
  CheckEatPercent* check = CheckEatPercent::create();
  check->addCheckNode(EatSprite::create());
  check->percentCallback = [&](float eaten) { component.push_back(eaten); };
  scene->addComponent(check);
  runSeconds(4.0f);
  EXPECT_EQ(own, std::vector<float>{1.0f});
  EXPECT_EQ(component, std::vector<float>{0.0f});
}

// Puts two layers of food under a common plate and prepares a CheckEatPercent that gathers its
// reports. The component is not attached here: each test picks the nodes and, where it needs
// measuring, the moment of attaching, from which the 2 s interval runs.
class EatComponentTest : public EatTest {
 protected:
  void SetUp() override {
    // First, because it makes the scene and the scratch pictures that the rest builds on.
    EatTest::SetUp();
    writePicture("cream.png", 60, 40, {250, 240, 250, 255});
    plate = whisk::Node::create();
    scene->addChild(plate);
    cake = makeCake(false, true);
    cream = EatSprite::create();
    cream->setCheckEnable(false);
    Sprite* top = Sprite::create("cream.png");
    // The layers meet at y = 200 without overlapping, so their pixel counts simply add up: 10000 +
    // 2400.
    top->setPosition(150, 220);  // (120, 200)–(180, 240), just above the cake
    cream->addSprite(top);
    plate->addChild(cake);
    plate->addChild(cream);
    check = CheckEatPercent::create();
    check->percentCallback = [this](float eaten) { reports.push_back(eaten); };
  }
  EatSprite* cake = nullptr;
  EatSprite* cream = nullptr;
  whisk::Node* plate = nullptr;
  CheckEatPercent* check = nullptr;
  std::vector<float> reports;
};

TEST_F(EatComponentTest, MeasuresBothLayersTogetherEveryInterval) {
  EXPECT_FLOAT_EQ(check->getCheckPercent(), 2.0f);
  EXPECT_EQ(check->getRenderSize(), whisk::Director::getInstance()->getVisibleSize());
  check->addCheckNode(cake);
  check->addCheckNode(cream);
  scene->addComponent(check);
  runSeconds(2.0f);
  // The 1 is part of the stored count itself, so it belongs in both the whole and the remainder of
  // the fraction below.
  EXPECT_EQ(check->getInitialCount(), 10000u + 2400u + 1u);
  EXPECT_TRUE(reports.empty());
  bite({130, 150});  // the cake only
  // Covers (140, 220) to (160, 240), which just fits under the cream's top edge, so the full 400
  // pixels are lost.
  bite({150, 230});  // the cream only
  runSeconds(2.0f);
  ASSERT_EQ(reports.size(), 1u);
  // The cream loses the whole 20 × 20 bite, the cake its inner 17 × 17 (its rim stays).
  EXPECT_FLOAT_EQ(reports[0], float(1.0 - (12401.0 - 400 - 289) / 12401.0));
}

TEST_F(EatComponentTest, MovingOrScalingAParentDoesNotChangeTheCount) {
  check->addCheckNode(cake);
  scene->addComponent(check);
  runSeconds(2.0f);
  // Done after the whole was measured. If the plate's transform reached the measurement, a scale
  // of 1.7 would change the pixel count and the report would not be 0.
  plate->setPosition(200, -50);
  plate->setScale(1.7f);
  runSeconds(2.0f);
  EXPECT_EQ(reports, std::vector<float>{0.0f});
}

TEST_F(EatComponentTest, AResetMakesTheNextMeasurementTheNewWholeWithBitesAlreadyMissing) {
  check->addCheckNode(cream);
  scene->addComponent(check);
  runSeconds(2.0f);
  bite({150, 220});
  check->reset();
  runSeconds(2.0f);
  // The bite made before the reset is missing from the new whole: 2001, not 2401. The report that
  // follows is therefore 0, although the bite is still there.
  EXPECT_EQ(check->getInitialCount(), 2400u - 400u + 1u);
  EXPECT_TRUE(reports.empty());
  runSeconds(2.0f);
  EXPECT_EQ(reports, std::vector<float>{0.0f});
  // Unlike EatSprite::reset(), the component's reset leaves the bites in the food.
  EXPECT_EQ(cream->getBiteStencil()->getChildrenCount(), 1u);
}

TEST_F(EatComponentTest, DeletingOutOfRangeChangesNothing) {
  check->addCheckNode(cake);
  check->addCheckNode(nullptr);
  check->addCheckNode(cream);
  // The null was dropped when added, so the cream has index 1 and index 2 is the first one out of
  // range.
  ASSERT_EQ(check->getCheckNodes().size(), 2u);
  check->deletNode(-1);
  check->deletNode(2);
  ASSERT_EQ(check->getCheckNodes().size(), 2u);
  check->deletNode(0);
  ASSERT_EQ(check->getCheckNodes().size(), 1u);
  EXPECT_EQ(check->getCheckNodes()[0].get(), cream);
}

TEST_F(EatComponentTest, WithNoNodesNothingIsMeasuredUntilTheFirstIntervalAfterOneIsAdded) {
  scene->addComponent(check);
  runSeconds(3.0f);
  EXPECT_EQ(check->getInitialCount(), 0u);
  // Adding a node does not restart the interval, which has been running since the component was
  // attached. The first measurement comes at 4 s, one second after this, and the first report at 6
  // s.
  check->addCheckNode(cake);
  runSeconds(0.9f);  // t = 3.9: the 4 s tick has not come yet
  EXPECT_EQ(check->getInitialCount(), 0u);
  runSeconds(0.2f);
  EXPECT_EQ(check->getInitialCount(), 10001u);
  EXPECT_TRUE(reports.empty());
  runSeconds(2.0f);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(EatComponentTest, DisablingStopsTheMeasurementAndEnablingStartsItAgain) {
  check->addCheckNode(cake);
  scene->addComponent(check);
  EXPECT_TRUE(check->isChecking());
  check->setEnabled(false);
  EXPECT_FALSE(check->isChecking());
  // Long enough for two intervals, so a count of 0 shows that the timer really stood still.
  runSeconds(5.0f);
  EXPECT_EQ(check->getInitialCount(), 0u);
  check->setEnabled(true);
  EXPECT_TRUE(check->isChecking());
  // The interval starts over on enabling; this is the first measurement, so it sets the whole.
  runSeconds(2.1f);
  EXPECT_EQ(check->getInitialCount(), 10001u);
  scene->removeComponent(check);
}

// The check draws only the food's bounds, not the whole frame: what it counts must be what the whole
// frame shows, wherever and however the food stands, bitten or not, and for a check node that is not food.
TEST_F(EatComponentTest, TheCountIsTheWholeFramesWhereverTheFoodStands) {
  struct Case {
    const char* what;
    Vec2 food;          // the cake's position in its EatSprite
    Vec2 node;          // the EatSprite's own position
    float rotation, scale;
    bool topping = false;  // a picture hung on the food, reaching past its rectangle
  };
  const whisk::Size frameSize = check->getRenderSize();
  for (Case c : {Case{"inside", {150, 150}, {0, 0}, 0, 1}, Case{"half a pixel over", {150.5f, 149.5f}, {0.25f, 0}, 0, 1},
                 Case{"over the left and bottom edges", {20, 30}, {0, 0}, 0, 1},
                 Case{"over the right and top edges", {frameSize.width - 10, frameSize.height - 25}, {0, 0}, 0, 1},
                 Case{"moved by its own position", {150, 150}, {300.3f, 410.7f}, 0, 1},
                 Case{"turned and grown", {150, 150}, {200, 200}, 33, 1.7f},
                 Case{"off the frame", {-300, -300}, {0, 0}, 0, 1},
                 Case{"with a topping hung on it", {150, 150}, {40, 0}, 10, 1, true}}) {
    EatSprite* food = makeCake(false, false);
    food->getFoodSprites().front()->setPosition(c.food);
    food->getFoodSprites().front()->setRotation(c.rotation);
    food->getFoodSprites().front()->setScale(c.scale);
    if (c.topping) {
      Sprite* topping = Sprite::create("cream.png");
      topping->setPosition(120, 90);  // its right half past the cake's right edge
      food->getFoodSprites().front()->addChild(topping);
    }
    food->CloneSprite();  // the darker copy where the food now stands
    food->setPosition(c.node);
    for (Vec2 at : {c.food, c.food + Vec2(45, -40), c.food + Vec2(-70, 10)}) {
      for (whisk::Node* stencil : {food->getBiteStencil(), food->getRimStencil()}) {
        Sprite* mark = Sprite::create("eat.png");
        mark->setPosition(at);
        mark->setScale(stencil == food->getRimStencil() ? EatSprite::kRimScale : 1.0f);
        stencil->addChild(mark);
      }
    }
    FoodPictureReader whole;
    ASSERT_TRUE(whole.drawAndRead({food}, frameSize, whisk::Rect(Vec2(), frameSize)));
    const size_t expected = countVisibleFoodPixels(whole.picture());
    EXPECT_EQ(whole.picture().getWidth(), int(std::ceil(frameSize.width)));

    CheckEatPercent* own = CheckEatPercent::create();
    own->addCheckNode(food);
    own->checkSchedle(0);
    EXPECT_EQ(own->getInitialCount(), expected + 1) << c.what;
    if (std::string(c.what) == "inside") EXPECT_GT(expected, 5000u) << "the cake shows";
    if (c.topping) EXPECT_GT(expected, 10000u) << "the topping shows beside the cake";

    FoodPictureReader bounded;
    ASSERT_TRUE(bounded.drawAndRead({food}, frameSize, food->drawnBounds()));
    EXPECT_EQ(countVisibleFoodPixels(bounded.picture()), expected) << c.what;
    EXPECT_LE(bounded.picture().getWidth() * bounded.picture().getHeight(), 250 * 250) << c.what << ": the food's size";
  }

  // A check node that is not food is measured over the whole frame.
  Sprite* plain = Sprite::create("cream.png");
  plain->setPosition(frameSize.width - 5, 100);
  CheckEatPercent* other = CheckEatPercent::create();
  other->addCheckNode(plain);
  other->checkSchedle(0);
  EXPECT_EQ(other->getInitialCount(), 35u * 40u + 1u) << "the 35 columns of it inside the frame";
}

}  // namespace
}  // namespace kds_test
