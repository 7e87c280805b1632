/*
 * Follows the loading screen from the picture loaded ahead at start-up, through its animation and
 * tune, to the fade into the home screen. The tests compare the sprite's frames, the texture
 * cache's counters and the current screen at set times. They also check the button and back-key
 * wiring that is in place once loading ends. The last test installs that wiring itself and starts
 * on a step screen.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/framework/StartOver.h"
#include "game/screens/HomeLayer.h"
#include "game/screens/LoadingLayer.h"
#include "tests/game/screens/HomeFlowTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

class LoadingLayerTest : public HomeFlowTest {
 protected:
  LoadingLayer* start() {
    SceneFlow::runFirst("LoadingLayer");
    runFrames(1);
    return screen<LoadingLayer>();
  }
};

TEST_F(LoadingLayerTest, ShowsFiftyThreeFramesWithoutTheTwentyNinth) {
  std::vector<std::string> names = LoadingLayer::frameNames();
  ASSERT_EQ(names.size(), 53u);
  EXPECT_EQ(names.front(), "001.png");
  // Before the gap a name's number is its index plus one, after it the index plus two: 27 gives
  // 028, 28 gives 030 and 52 gives 054.
  EXPECT_EQ(names[8], "009.png");
  EXPECT_EQ(names[27], "028.png");
  EXPECT_EQ(names[28], "030.png") << "029 is left out";
  EXPECT_EQ(names.back(), "054.png");

  LoadingLayer* loading = start();
  ASSERT_NE(loading, nullptr);
  auto* sprite = dynamic_cast<Sprite*>(loading->getChildByName("loading"));
  ASSERT_NE(sprite, nullptr);
  std::vector<SpriteFrame*> shown;
  // 5.3 s at 60 frames a second is 318 frames, or six for each of the 53 pictures. A picture is
  // noted only when it differs from the last one noted.
  for (int frame = 0; frame < 5.3 * 60; ++frame) {
    if (shown.empty() || shown.back() != sprite->getSpriteFrame()) shown.push_back(sprite->getSpriteFrame());
    runFrames(1);
  }
  EXPECT_EQ(shown.size(), 53u) << "every frame of the sheet but one, each in turn";
  EXPECT_EQ(shown.back(), SpriteFrameCache::getInstance().getSpriteFrameByName("054.png"));
}

TEST_F(LoadingLayerTest, ThePictureLoadedAheadAtStartUpIsTheSheetTheFirstFrameShowsDecodedOnce) {
  TextureCache& cache = TextureCache::getInstance();
  // Empties the cache so that the sheet has to be decoded afresh and the texture count below
  // covers just this test's pictures.
  cache.removeAllTextures();
  size_t decodesBefore = cache.getDecodeCount();
  AppDelegate().applicationWillOpenSurface();
  EXPECT_EQ(cache.getPendingCount(), 1u) << "the sheet is loading ahead";
  EXPECT_EQ(cache.getTextureForKey(LoadingLayer::kSheetPicture), nullptr) << "decoded ahead, not yet uploaded";

  LoadingLayer* loading = start();
  ASSERT_NE(loading, nullptr);
  auto* sprite = dynamic_cast<Sprite*>(loading->getChildByName("loading"));
  ASSERT_NE(sprite, nullptr);
  Texture2D* sheet = cache.getTextureForKey(LoadingLayer::kSheetPicture);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sprite->getTexture(), sheet);
  // A sheet decoded once ahead and again by the screen would make the decodes outnumber the
  // textures.
  EXPECT_EQ(cache.getDecodeCount() - decodesBefore, cache.getTextureCount())
      << "each picture decoded once: the load ahead is the one the screen uses";
  EXPECT_EQ(cache.getPendingCount(), 0u);
}

TEST_F(LoadingLayerTest, LastsFivePointThreeSecondsThenFadesToTheHomeScreen) {
  start();
  runSeconds(0.25f);
  EXPECT_EQ(played(LoadingLayer::kTune), 0u);
  runSeconds(0.1f);
  EXPECT_EQ(played(LoadingLayer::kTune), 1u) << "the tune starts after 0.3 s";
  // Brings the clock to 5.25 s, just short of the end; the next 0.1 s crosses it.
  runSeconds(5.3f - 0.35f - 0.05f);
  EXPECT_EQ(SceneFlow::currentScreen(), "LoadingLayer");
  EXPECT_TRUE(BaseStepLayer::clickBtns().empty());
  runSeconds(0.1f);
  EXPECT_EQ(SceneFlow::currentScreen(), "HomeLayer") << "the home screen is on its way";
  EXPECT_EQ(BaseStepLayer::clickBtns().count("btn_home"), 1u);
  ASSERT_TRUE(BaseStepLayer::keyBack);

  EXPECT_EQ(calls("showAd 2722"), 0u);
  runSeconds(1.5f);
  EXPECT_NE(screen<HomeLayer>(), nullptr);
  EXPECT_EQ(calls("showAd 2722"), 1u) << "an interstitial once the home screen has arrived";
  EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("001.png"), nullptr)
      << "the loading sheet went with the loading screen";
}

TEST_F(LoadingLayerTest, TheBackKeyOfAStepScreenThenAsksToStartOver) {
  StartOver::install();
  SceneFlow::runFirst("SelectPage");
  runFrames(1);
  pressBack();
  MyDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getMessage(), StartOver::kMessage);
}

}  // namespace
}  // namespace frosting::test
