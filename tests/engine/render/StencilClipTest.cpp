#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/render/RenderTestSupport.h"

namespace whisk::testing {
namespace {

// One clipping layer: the rectangle marked into the stencil and whether content shows outside it.
struct Layer {
  Rect mark;
  bool inverted;
};

struct StencilCase {
  const char* name;
  std::vector<Layer> layers;
  // Whether green content shows at the centres of the four 16 × 16 quarters:
  // bottom-left, bottom-right, top-left, top-right.
  bool shows[4];
};

void PrintTo(const StencilCase& c, std::ostream* out) { *out << c.name; }

constexpr Rect kLeft(0, 0, 16, 32), kBottom(0, 0, 32, 16);

class StencilClipTest : public RenderTest, public ::testing::WithParamInterface<StencilCase> {};

TEST_P(StencilClipTest, ContentShowsOnlyWhereEveryLayerPasses) {
  const StencilCase& c = GetParam();
  for (const Layer& layer : c.layers) {
    ASSERT_TRUE(renderer->beginStencilLayer());
    drawRect(layer.mark, kRed);  // never visible: colour writes are off while marking
    renderer->beginStencilContent(layer.inverted);
  }
  drawRect(Rect(0, 0, kSize, kSize), kGreen);
  for (size_t i = 0; i < c.layers.size(); ++i) renderer->endStencilLayer();
  EXPECT_EQ(renderer->stencilDepth(), 0);

  PixelImage image = renderer->readPixels();
  const std::pair<int, int> centres[4] = {{8, 8}, {24, 8}, {8, 24}, {24, 24}};
  for (int q = 0; q < 4; ++q)
    EXPECT_TRUE(colorNear(pixelAt(image, centres[q].first, centres[q].second), c.shows[q] ? kGreen : kClear))
        << "quarter " << q;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StencilClipTest,
    ::testing::Values(StencilCase{"normal", {{kLeft, false}}, {true, false, true, false}},
                      StencilCase{"inverted", {{kLeft, true}}, {false, true, false, true}},
                      StencilCase{"nested", {{kLeft, false}, {kBottom, false}}, {true, false, false, false}},
                      StencilCase{"nestedInnerInverted", {{kLeft, false}, {kBottom, true}}, {false, false, true, false}},
                      StencilCase{"nestedBothInverted", {{kLeft, true}, {kBottom, true}}, {false, false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

using StencilLayerTest = RenderTest;

TEST_F(StencilLayerTest, EndingAnInnerLayerRestoresTheOuterClip) {
  ASSERT_TRUE(renderer->beginStencilLayer());
  drawRect(kLeft, kRed);
  renderer->beginStencilContent(false);
  ASSERT_TRUE(renderer->beginStencilLayer());
  drawRect(kBottom, kRed);
  renderer->beginStencilContent(false);
  renderer->endStencilLayer();
  drawRect(Rect(0, 0, kSize, kSize), kGreen);  // clipped by the outer layer only
  renderer->endStencilLayer();
  drawRect(Rect(28, 28, 4, 4), kBlue);  // unclipped again
  PixelImage image = renderer->readPixels();
  EXPECT_TRUE(colorNear(pixelAt(image, 8, 24), kGreen));
  EXPECT_TRUE(colorNear(pixelAt(image, 24, 8), kClear));
  EXPECT_TRUE(colorNear(pixelAt(image, 30, 30), kBlue));
}

TEST_F(StencilLayerTest, AnAlphaTestStencilMarksOnlyItsOpaqueHalf) {
  // A 2 × 1 stencil picture: transparent left texel, opaque right texel.
  const uint8_t pixels[] = {0, 0, 0, 0, 255, 255, 255, 255};
  RefPtr<Texture2D> stencilPicture = Texture2D::create(pixels, 2, 1);
  ASSERT_TRUE(stencilPicture);
  RefPtr<ProgramState> alphaTest =
      ProgramState::create(renderer->programCache().get(ProgramCache::kPositionTextureColorAlphaTest));
  ASSERT_TRUE(alphaTest->setUniform("u_alphaValue", 0.01f));

  for (bool inverted : {false, true}) {
    renderer->clear({0, 0, 0, 0});
    ASSERT_TRUE(renderer->beginStencilLayer());
    drawRect(Rect(0, 0, kSize, kSize), {255, 255, 255, 255}, {stencilPicture, alphaTest});
    renderer->beginStencilContent(inverted);
    drawRect(Rect(0, 0, kSize, kSize), kGreen);
    renderer->endStencilLayer();
    PixelImage image = renderer->readPixels();
    // Away from the middle, where filtering blends the two texels.
    EXPECT_TRUE(colorNear(pixelAt(image, 2, 16), inverted ? kGreen : kClear)) << inverted;
    EXPECT_TRUE(colorNear(pixelAt(image, 29, 16), inverted ? kClear : kGreen)) << inverted;
  }
}

TEST_F(StencilLayerTest, EightLayersNestAndANinthIsRefused) {
  for (int level = 0; level < 8; ++level) {
    ASSERT_TRUE(renderer->beginStencilLayer()) << level;
    // Each layer keeps a smaller square around the centre; content must pass all of them.
    float inset = float(level);
    drawRect(Rect(inset, inset, kSize - 2 * inset, kSize - 2 * inset), kRed);
    renderer->beginStencilContent(false);
  }
  EXPECT_FALSE(renderer->beginStencilLayer());
  EXPECT_EQ(logLines.size(), 1u);
  drawRect(Rect(0, 0, kSize, kSize), kGreen);
  for (int level = 0; level < 8; ++level) renderer->endStencilLayer();
  PixelImage image = renderer->readPixels();
  EXPECT_TRUE(colorNear(pixelAt(image, 6, 16), kClear));  // outside the innermost square (inset 7)
  EXPECT_TRUE(colorNear(pixelAt(image, 7, 16), kGreen));
}

TEST_F(StencilLayerTest, EachRenderTargetHasItsOwnLayers) {
  ASSERT_TRUE(renderer->beginStencilLayer());
  drawRect(kLeft, kRed);
  renderer->beginStencilContent(false);
  RefPtr<RenderTarget> inner = RenderTarget::create(Size(kSize, kSize));
  renderer->pushRenderTarget(inner);
  EXPECT_EQ(renderer->stencilDepth(), 0);
  renderer->clear({0, 0, 0, 0});
  drawRect(Rect(0, 0, kSize, kSize), kGreen);
  PixelImage innerImage = renderer->readPixels();
  renderer->popRenderTarget();
  EXPECT_EQ(renderer->stencilDepth(), 1);
  drawRect(Rect(0, 0, kSize, kSize), kGreen);
  renderer->endStencilLayer();
  PixelImage outerImage = renderer->readPixels();
  EXPECT_TRUE(colorNear(pixelAt(innerImage, 24, 16), kGreen));
  EXPECT_TRUE(colorNear(pixelAt(outerImage, 24, 16), kClear));
  EXPECT_TRUE(colorNear(pixelAt(outerImage, 8, 16), kGreen));
}

}  // namespace
}  // namespace whisk::testing
