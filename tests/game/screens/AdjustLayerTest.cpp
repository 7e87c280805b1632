// Fitting a photo, played with fingers in process: one finger moves it (a move that would take its centre
// out of the work rect is refused whole), two turn and zoom it about the window's middle within 0.4..1.5,
// a third finger is ignored, lifting one of two goes on without a jump; OK cuts the face with the head
// mask and keeps it as the photographed person's photo.
#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Image.h"
#include "game/framework/StudioLayer.h"
#include "game/people/PeopleData.h"
#include "game/platform/MainThreadCall.h"
#include "game/screens/AdjustLayer.h"
#include "game/screens/CamerSprite.h"
#include "tests/game/people/PeopleTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

constexpr int kWidth = 300, kHeight = 400;

// Cream all over with a blue square in the middle: the face's centre.
Texture2D* testPicture() {
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      bool middle = std::abs(x - kWidth / 2) < 30 && std::abs(y - kHeight / 2) < 30;
      uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 4];
      p[0] = middle ? 40 : 250;
      p[1] = middle ? 90 : 240;
      p[2] = middle ? 230 : 210;
      p[3] = 255;
    }
  }
  return Texture2D::create(pixels.data(), kWidth, kHeight, PixelAlpha::premultiplied);
}

class AdjustLayerTest : public PeopleTest {
 protected:
  void SetUp() override {
    PeopleTest::SetUp();
    screen = AdjustLayer::create();
    ASSERT_NE(screen, nullptr);
    picture = CamerSprite::createWithTex(testPicture());
    ASSERT_NE(picture, nullptr);
    screen->setPicSprite(picture);
    Scene* scene = Scene::create();
    scene->addChild(screen);
    Director::getInstance()->runWithScene(scene);
    runFrames(2);
    Rect work = AdjustLayer::workRect();
    middle = {work.getMidX(), work.getMidY()};
  }
  TouchInput& fingers() { return Director::getInstance()->getTouchInput(); }
  Vec2 centre() const {
    return picture->convertToWorldSpace({picture->getContentSize().width / 2, picture->getContentSize().height / 2});
  }
  // The picture's own point that lies under `world`.
  Vec2 under(Vec2 world) const { return picture->convertToNodeSpace(world); }

  AdjustLayer* screen = nullptr;
  CamerSprite* picture = nullptr;
  Vec2 middle;
};

bool near(Vec2 a, Vec2 b, float tolerance = 0.05f) { return a.distance(b) <= tolerance; }

TEST_F(AdjustLayerTest, OneFingerMovesAndAMoveOutOfTheWorkRectIsRefusedWhole) {
  EXPECT_TRUE(near(centre(), middle)) << "the picture starts in the window's middle";
  fingers().began(1, middle);
  runFrames(1);
  fingers().moved(1, middle + Vec2(40, -30));
  runFrames(1);
  EXPECT_TRUE(near(centre(), middle + Vec2(40, -30)));
  // 300 more to the right would take the centre past the work rect's right edge: nothing moves, not even
  // the part of the way that would still fit.
  fingers().moved(1, middle + Vec2(340, -30));
  runFrames(1);
  EXPECT_TRUE(near(centre(), middle + Vec2(40, -30)));
  fingers().ended(1, middle + Vec2(340, -30));
  runFrames(1);
  // A touch that begins outside the work rect is not taken.
  Rect work = AdjustLayer::workRect();
  Vec2 outside(work.getMinX() - 20, work.getMidY());
  fingers().began(2, outside);
  fingers().moved(2, outside + Vec2(30, 0));
  runFrames(1);
  fingers().ended(2, outside + Vec2(30, 0));
  runFrames(1);
  EXPECT_TRUE(near(centre(), middle + Vec2(40, -30)));
}

TEST_F(AdjustLayerTest, TwoFingersTurnAndZoomAboutTheWindowsMiddleWithinTheLimits) {
  Vec2 pinned = under(middle);
  fingers().began(1, middle - Vec2(100, 0));
  fingers().began(2, middle + Vec2(100, 0));
  runFrames(1);
  // Spread and turn: the two fingers go to 150 either side, turned 30 degrees.
  float angle = float(M_PI) / 6;
  Vec2 arm(150 * std::cos(angle), 150 * std::sin(angle));
  for (int step = 1; step <= 10; ++step) {
    Vec2 part = arm * (float(step) / 10) + Vec2(100, 0) * (1 - float(step) / 10);
    fingers().moved(1, middle - part);
    fingers().moved(2, middle + part);
    runFrames(1);
  }
  EXPECT_NEAR(picture->getRotation(), -30, 1.5) << "turned with the fingers (counter-clockwise)";
  EXPECT_GT(picture->getScaleX(), 1.05f);
  EXPECT_TRUE(near(picture->convertToWorldSpace(pinned), middle, 0.5f)) << "the window's middle stays put";
  // Spreading much further would pass 1.5: refused.
  fingers().moved(1, middle - arm * 6);
  fingers().moved(2, middle + arm * 6);
  runFrames(1);
  EXPECT_LE(picture->getScaleX(), CamerSprite::kMaxScale);
  fingers().ended(1, middle - arm * 6);
  fingers().ended(2, middle + arm * 6);
  runFrames(1);
  // Pinching in hard stops at 0.4 or above.
  for (int round = 0; round < 20; ++round) {
    fingers().began(1, middle - Vec2(200, 0));
    fingers().began(2, middle + Vec2(200, 0));
    runFrames(1);
    fingers().moved(1, middle - Vec2(5, 0));
    fingers().moved(2, middle + Vec2(5, 0));
    runFrames(1);
    fingers().ended(1, middle - Vec2(5, 0));
    fingers().ended(2, middle + Vec2(5, 0));
    runFrames(1);
  }
  EXPECT_GE(picture->getScaleX(), CamerSprite::kMinScale);
  EXPECT_LT(picture->getScaleX(), 0.6f);
}

TEST_F(AdjustLayerTest, APictureThatStartsAboveTheLargestZoomCanStillZoomOut) {
  // The camera's picture is fitted to the visible height: on a tall phone that is above 1.5.
  picture->setScale(1.8f);
  auto pinch = [&](float from, float to) {
    fingers().began(1, middle - Vec2(from, 0));
    fingers().began(2, middle + Vec2(from, 0));
    runFrames(1);
    fingers().moved(1, middle - Vec2(to, 0));
    fingers().moved(2, middle + Vec2(to, 0));
    runFrames(1);
    fingers().ended(1, middle - Vec2(to, 0));
    fingers().ended(2, middle + Vec2(to, 0));
    runFrames(1);
  };
  pinch(100, 140);
  EXPECT_EQ(picture->getScaleX(), 1.8f) << "further out is refused";
  pinch(150, 100);
  EXPECT_LT(picture->getScaleX(), 1.8f) << "back towards the range is allowed";
}

TEST_F(AdjustLayerTest, AThirdFingerIsIgnoredAndLiftingOneOfTwoGoesOnWithoutAJump) {
  fingers().began(1, middle - Vec2(80, 0));
  fingers().began(2, middle + Vec2(80, 0));
  fingers().began(3, middle + Vec2(0, 60));
  runFrames(1);
  EXPECT_EQ(picture->trackedFingers(), 2u);
  float scale = picture->getScaleX(), rotation = picture->getRotation();
  Vec2 position = centre();
  fingers().moved(3, middle + Vec2(90, 160));
  runFrames(1);
  EXPECT_EQ(picture->getScaleX(), scale);
  EXPECT_EQ(picture->getRotation(), rotation);
  EXPECT_TRUE(near(centre(), position)) << "the third finger moves nothing";
  fingers().ended(2, middle + Vec2(80, 0));
  runFrames(1);
  EXPECT_EQ(picture->trackedFingers(), 1u);
  // The finger that stays drags from where it is: a 12-unit move moves the picture 12 units.
  fingers().moved(1, middle - Vec2(80, 0) + Vec2(12, 0));
  runFrames(1);
  EXPECT_TRUE(near(centre(), position + Vec2(12, 0)));
  fingers().ended(1, middle - Vec2(68, 0));
  fingers().ended(3, middle + Vec2(90, 160));
  runFrames(1);
  EXPECT_EQ(picture->trackedFingers(), 0u);
}

TEST_F(AdjustLayerTest, OkCutsTheFaceWithTheHeadMaskAndKeepsIt) {
  PeopleData::setCamerPeople(6);
  PeopleData::removePeopleFace(6);
  ASSERT_NE(screen->getStudioLayer()->getNodeByName("btn_ok"), nullptr);
  tap(screen->getStudioLayer()->getNodeByName("btn_ok"));
  Image face;
  ASSERT_TRUE(face.loadFromFile(PeopleData::facePath(6)));
  EXPECT_EQ(face.getWidth(), 192);
  EXPECT_EQ(face.getHeight(), 192);
  Color4B middlePixel = face.pixelAt(96, 96);
  EXPECT_EQ(middlePixel.a, 255);
  EXPECT_LT(middlePixel.r, 80) << "the picture's middle (blue) is the face's middle";
  EXPECT_GT(middlePixel.b, 200);
  EXPECT_EQ(face.pixelAt(2, 2).a, 0) << "outside the head mask nothing is kept";
  EXPECT_EQ(face.pixelAt(189, 189).a, 0);
  Color4B cream = face.pixelAt(96, 40);
  EXPECT_GT(cream.r, 230) << "around the middle, the rest of the picture";
  EXPECT_NE(PeopleData::getPeopleFace(6), nullptr) << "the people screens find it";
}

}  // namespace
}  // namespace frosting::test
