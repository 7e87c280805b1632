#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/ColorCover.h"
#include "engine/scene/Scene.h"
#include "engine/scene2d/LayerColor.h"
#include "engine/scene2d/Sprite.h"
#include "tests/engine/scene2d/SceneDrawingTest.h"

namespace whisk::test {
namespace {

// The test context's screen is a 64 × 64 pbuffer.
class SceneRendererTest : public SceneDrawingTest {
 protected:
  void SetUp() override {
    SceneDrawingTest::SetUp();
    director->setFrameSize(Size(64, 64));
    director->setDesignResolutionSize(32, 32, ResolutionPolicy::noBorder);
  }
  void TearDown() override {
    director->setClearColor({0, 0, 0, 0});
    director->setFrameSize(Size(640, 960));
    director->setDesignResolutionSize(640, 960, ResolutionPolicy::noBorder);
    SceneDrawingTest::TearDown();
  }

  Director* director = Director::getInstance();
};

TEST_F(SceneRendererTest, TheDirectorsFramesAreDrawnThroughTheHook) {
  sceneRenderer->attachToDirector();
  EXPECT_EQ(SceneRenderer::current(), sceneRenderer.get());
  director->setClearColor({0, 0, 1, 1});
  Scene* scene = Scene::create();
  // The design area is 32 units on 64 pixels: the left half of the scene is 32 pixels wide.
  scene->addChild(LayerColor::create(kRed, 16, 32));
  director->runWithScene(scene);
  runFrames(1);
  EXPECT_EQ(sceneRenderer->framesDrawn(), 1u);
  PixelImage shot = sceneRenderer->screenshot();
  ASSERT_EQ(shot.width, 64);
  ASSERT_EQ(shot.height, 64);
  EXPECT_TRUE(colorNear(pixelAt(shot, 31, 40), kRed));
  EXPECT_TRUE(colorNear(pixelAt(shot, 32, 40), kBlue));
  EXPECT_TRUE(colorNear(pixelAt(shot, 63, 0), kBlue));
}

TEST_F(SceneRendererTest, DestroyingTheRendererDetachesIt) {
  sceneRenderer->attachToDirector();
  sceneRenderer.reset();
  EXPECT_EQ(SceneRenderer::current(), nullptr);
  director->runWithScene(Scene::create());
  runFrames(1);  // must not draw through a dead renderer
}

TEST_F(SceneRendererTest, ColourNodesDrawTheirColourAndOpacity) {
  struct Case {
    const char* what;
    Node* node;
    Color4B expected;
  };
  LayerColor* translucent = LayerColor::create({0, 255, 0, 128}, 8, 8);
  LayerColor* resized = LayerColor::create(kBlue, 2, 2);
  resized->changeWidthAndHeight(8, 8);
  ColorCover* cover = ColorCover::create({255, 255, 0}, Size(8, 8));
  ColorCover* faded = ColorCover::create({255, 255, 255}, Size(8, 8));
  faded->setOpacity(64);
  LayerColor* additive = LayerColor::create({255, 0, 0, 255}, 8, 8);
  additive->setBlendFunc(BlendFunc::additive());
  const Case cases[] = {
      {"translucent layer", translucent, {0, 128, 0, 128}},
      {"resized layer", resized, kBlue},
      {"cover", cover, {255, 255, 0, 255}},
      {"faded cover", faded, {64, 64, 64, 64}},
      {"additive layer", additive, kRed},
  };
  for (const Case& c : cases) {
    c.node->setPosition(12, 12);
    PixelImage image = draw(c.node);
    EXPECT_TRUE(colorNear(pixelAt(image, 12, 12), c.expected)) << c.what;
    EXPECT_TRUE(colorNear(pixelAt(image, 19, 19), c.expected)) << c.what;
    EXPECT_TRUE(colorNear(pixelAt(image, 20, 20), kClear)) << c.what;
    EXPECT_TRUE(colorNear(pixelAt(image, 11, 11), kClear)) << c.what;
  }
}

TEST_F(SceneRendererTest, ALayerWithoutASizeFillsTheVisibleArea) {
  EXPECT_EQ(LayerColor::create(kRed)->getContentSize(), director->getVisibleSize());
}

}  // namespace
}  // namespace whisk::test
