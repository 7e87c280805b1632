// Shared by the drawing-node tests: a fresh engine (EngineTest) plus a SceneRenderer on the test GL context,
// a 32 × 32 render target that nodes are drawn into, a scratch asset folder, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/resources/TestSupport.h"
#include "tests/engine/support/EngineTest.h"

namespace whisk::test {

using whisk::testing::colorNear;
using whisk::testing::pixelAt;

// A picture of `width` × `height` whose pixel (x, y from the top-left) is paint(x, y).
template <typename Paint>
inline Image picture(int width, int height, Paint&& paint) {
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Color4B c = paint(x, y);
      uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
  return Image(width, height, std::move(rgba));
}

inline Image solid(int width, int height, Color4B color) {
  return picture(width, height, [color](int, int) { return color; });
}

class SceneDrawingTest : public EngineTest {
 protected:
  static constexpr int kSize = 32;
  static constexpr Color4B kRed{255, 0, 0, 255};
  static constexpr Color4B kGreen{0, 255, 0, 255};
  static constexpr Color4B kBlue{0, 0, 255, 255};
  static constexpr Color4B kWhite{255, 255, 255, 255};
  static constexpr Color4B kClear{0, 0, 0, 0};

  void SetUp() override {
    // Whatever an earlier test in this process cached must not count as made by this one.
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::current().drain();
    EngineTest::SetUp();
    ASSERT_TRUE(whisk::testing::makeTestContextCurrent());
    sceneRenderer = SceneRenderer::create();
    ASSERT_TRUE(sceneRenderer);
    SceneRenderer::setCurrent(sceneRenderer.get());
    target = RenderTarget::create(Size(kSize, kSize));
    ASSERT_TRUE(target);
    FileUtils& files = FileUtils::getInstance();
    files.setAssetRoot(scratch.path());
    files.setSearchPaths({});
  }

  void TearDown() override {
    target = nullptr;
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    Renderer::setMaxTextureSizeLimitForTesting(0);
    AutoreleasePool::current().drain();
    sceneRenderer.reset();
    EngineTest::TearDown();
  }

  Renderer& renderer() { return sceneRenderer->renderer(); }

  // Draws `node` (visited from the identity transform) into the cleared target and reads it back.
  PixelImage draw(Node* node) {
    renderer().beginFrame();
    renderer().pushRenderTarget(target);
    renderer().clear({0, 0, 0, 0});
    node->visit(&renderer(), AffineTransform::identity());
    PixelImage image = renderer().readPixels();
    renderer().popRenderTarget();
    return image;
  }

  // Saves a picture into the scratch asset folder; returns its name there.
  std::string savePicture(const Image& image, const std::string& name) {
    whisk::testing::putFile(scratch / name, "");  // makes the folders
    EXPECT_TRUE(image.saveToPNG(scratch / name, true));
    FileUtils::getInstance().purgeCachedEntries();
    return name;
  }

  whisk::testing::ScratchDirectory scratch;
  std::unique_ptr<SceneRenderer> sceneRenderer;
  RefPtr<RenderTarget> target;
};

}  // namespace whisk::test
