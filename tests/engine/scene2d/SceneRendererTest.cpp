/*
 * Draws small scenes through SceneRenderer and checks the pixels that come out. The fixture gives
 * the shared director a 64 × 64 frame before each test and puts other sizes back afterwards. Whole
 * frames reach the screen either from the director's loop, once attachToDirector() has been
 * called, or by handing a scene straight to drawScene(); screenshot() then reads them back. Tests
 * of single nodes go through draw() of the base fixture instead and look at its 32 × 32 target.
 */
#include "engine/render/SceneRenderer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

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
    // 64 pixels over 32 units is a scale of 2 on both axes, so noBorder has nothing to crop and
    // one design unit covers two pixels.
    director->setFrameSize(Size(64, 64));
    director->setDesignResolutionSize(32, 32, ResolutionPolicy::noBorder);
  }
  void TearDown() override {
    // The director is shared by the tests, so its colour and sizes are set back here, before the
    // base class releases the renderer.
    director->setClearColor({0, 0, 0, 0});
    director->setFrameSize(Size(640, 960));
    director->setDesignResolutionSize(640, 960, ResolutionPolicy::noBorder);
    SceneDrawingTest::TearDown();
  }

  // Fetched when the fixture is constructed, before SetUp runs, so it relies on the director
  // staying the same instance through SetUp.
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
  // Columns 31 and 32 straddle the layer's edge: 16 units × 2 = 32 pixels, so 31 is the last red
  // column and 32 the first that shows the clear colour.
  EXPECT_TRUE(colorNear(pixelAt(shot, 31, 40), kRed));
  EXPECT_TRUE(colorNear(pixelAt(shot, 32, 40), kBlue));
  EXPECT_TRUE(colorNear(pixelAt(shot, 63, 0), kBlue));
}

TEST_F(SceneRendererTest, AFramePlacedInALargerSurfaceDrawsAndReadsInsideItWithTheSurroundAround) {
  // (pixelAt counts rows from the bottom, as GL does.) A 32 x 64 frame in the middle of the 64 x 64 surface, as a square desktop window shows the game.
  director->setFramePlacement(Size(64, 64), Rect(16, 0, 32, 64));
  // 32 / 16 and 64 / 32 are both 2, so a unit is again two pixels. The 4 × 4 corner layer below
  // then covers pixels 0..7, and pixel 8 is the first red one.
  director->setDesignResolutionSize(16, 32, ResolutionPolicy::noBorder);
  director->setClearColor({0, 0, 1, 1});
  sceneRenderer->setSurroundColor({0, 1, 0, 1});
  Scene* scene = Scene::create();
  // Far larger than the design area: only the frame may show it.
  LayerColor* big = LayerColor::create(kRed, 200, 200);
  // Spans -100..100 on both axes around a design area of 16 × 32, so without clipping its red
  // would spill over the surround on either side.
  big->setPosition(Vec2(-100, -100));
  scene->addChild(big);
  LayerColor* corner = LayerColor::create(kBlue, 4, 4);  // the design area's bottom left corner
  scene->addChild(corner);
  sceneRenderer->drawScene(scene);
  PixelImage shot = sceneRenderer->screenshot();
  ASSERT_EQ(shot.width, 32);
  ASSERT_EQ(shot.height, 64);
  EXPECT_TRUE(colorNear(pixelAt(shot, 0, 0), kBlue)) << "the read-back starts at the frame's corner";
  EXPECT_TRUE(colorNear(pixelAt(shot, 8, 0), kRed));
  EXPECT_TRUE(colorNear(pixelAt(shot, 0, 63), kRed));
  EXPECT_TRUE(colorNear(pixelAt(shot, 31, 0), kRed));
  // The whole surface: the surround either side, the game between.
  std::vector<uint8_t> surface(64 * 64 * 4);
  // Reads the surface directly, because screenshot() returns just the frame's 32 × 64 pixels.
  glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, surface.data());
  auto at = [&surface](int x, int y) {
    const uint8_t* p = &surface[size_t(y * 64 + x) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
  };
  // The frame covers columns 16..47, so 15 and 48 are the surround's nearest columns. Column 16 is
  // blue at row 0, inside the 8 pixel corner, and red at rows 32 and 63 above it.
  for (int y : {0, 32, 63}) {
    EXPECT_TRUE(colorNear(at(0, y), kGreen)) << y;
    EXPECT_TRUE(colorNear(at(15, y), kGreen)) << y;
    EXPECT_TRUE(colorNear(at(16, y), y == 0 ? kBlue : kRed)) << y;
    EXPECT_TRUE(colorNear(at(47, y), kRed)) << y;
    EXPECT_TRUE(colorNear(at(48, y), kGreen)) << y;
    EXPECT_TRUE(colorNear(at(63, y), kGreen)) << y;
  }
  // This scene went straight to drawScene() and was not run by the director, so the test cleans it
  // up itself.
  scene->cleanup();
}

TEST_F(SceneRendererTest, DestroyingTheRendererDetachesIt) {
  sceneRenderer->attachToDirector();
  // Destroyed while still attached: both current() and the director's hook have to let go of it.
  // The second reset() in TearDown then finds an empty pointer.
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
  // Results are premultiplied: green 255 at opacity 128 reads back as 255 × 128 / 255 = 128, with
  // alpha 128.
  LayerColor* translucent = LayerColor::create({0, 255, 0, 128}, 8, 8);
  LayerColor* resized = LayerColor::create(kBlue, 2, 2);
  resized->changeWidthAndHeight(8, 8);
  ColorCover* cover = ColorCover::create({255, 255, 0}, Size(8, 8));
  ColorCover* faded = ColorCover::create({255, 255, 255}, Size(8, 8));
  faded->setOpacity(64);
  LayerColor* additive = LayerColor::create({255, 0, 0, 255}, 8, 8);
  // Added to a target cleared to zero, the colour comes out unchanged.
  additive->setBlendFunc(BlendFunc::additive());
  const Case cases[] = {
      {"translucent layer", translucent, {0, 128, 0, 128}},
      {"resized layer", resized, kBlue},
      {"cover", cover, {255, 255, 0, 255}},
      {"faded cover", faded, {64, 64, 64, 64}},
      {"additive layer", additive, kRed},
  };
  for (const Case& c : cases) {
    // An 8 × 8 node placed at 12 covers pixels 12..19, so 11 and 20 are the first ones outside.
    // This holds when the position is the node's bottom left corner, not its centre.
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
