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
    [](const auto& testCase) { return std::string(testCase.param.name); });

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

// Ten clips side by side: the first ones after a clear take clean stencil bits, the later ones must reuse a
// bit and clear it first. Clip i marks column strip i and shows a row band i, so only the square where the
// two cross may be green; a stale mark would let a band show in an earlier clip's strip too. Inside an outer
// clip the siblings share one bit fewer, and the outer clip must still hold after them.
class SiblingClipTest : public RenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SiblingClipTest, EachOfManySiblingClipsSeesOnlyItsOwnMarks) {
  bool insideOuter = GetParam();
  constexpr int kClips = 10, kStep = 3;
  if (insideOuter) {
    ASSERT_TRUE(renderer->beginStencilLayer());
    drawRect(Rect(0, 0, kClips * kStep, kSize), kRed);  // leaves the two right-most columns out
    renderer->beginStencilContent(false);
  }
  for (int i = 0; i < kClips; ++i) {
    ASSERT_TRUE(renderer->beginStencilLayer()) << i;
    drawRect(Rect(float(i * kStep), 0, kStep, kSize), kRed);
    renderer->beginStencilContent(false);
    drawRect(Rect(0, float(i * kStep), kSize, kStep), kGreen);
    renderer->endStencilLayer();
  }
  if (insideOuter) {
    drawRect(Rect(0, 31, kSize, 1), kBlue);  // the top row, clipped by the outer layer only
    renderer->endStencilLayer();
  }
  PixelImage image = renderer->readPixels();
  for (int i = 0; i < kClips; ++i) {
    for (int j = 0; j < kClips; ++j) {
      Color4B expected = i == j ? kGreen : kClear;
      EXPECT_TRUE(colorNear(pixelAt(image, i * kStep + 1, j * kStep + 1), expected)) << "strip " << i << " band " << j;
    }
  }
  if (insideOuter) {
    EXPECT_TRUE(colorNear(pixelAt(image, 5, 31), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(image, 31, 31), kClear));
  }
}

INSTANTIATE_TEST_SUITE_P(Placement, SiblingClipTest, ::testing::Bool(),
                         [](const auto& testCase) { return testCase.param ? "insideAnOuterClip" : "onTheirOwn"; });

TEST_F(StencilLayerTest, AColourOnlyTargetRefusesAClipWithOneLineAndStillDraws) {
  RefPtr<RenderTarget> colourOnly = RenderTarget::create(Size(kSize, kSize), 1.0f, RenderTarget::Buffers::colorOnly);
  ASSERT_TRUE(colourOnly);
  EXPECT_FALSE(colourOnly->hasStencil());
  renderer->pushRenderTarget(colourOnly);
  renderer->clear({0, 0, 0, 0});
  EXPECT_FALSE(renderer->beginStencilLayer());
  EXPECT_EQ(logLines.size(), 1u);
  drawRect(Rect(0, 0, kSize, kSize), kGreen);  // unclipped
  PixelImage image = renderer->readPixels();
  renderer->popRenderTarget();
  EXPECT_TRUE(colorNear(pixelAt(image, 8, 16), kGreen));
  EXPECT_TRUE(colorNear(pixelAt(image, 24, 16), kGreen));
  // The target it was pushed over still clips.
  EXPECT_TRUE(renderer->beginStencilLayer());
  renderer->endStencilLayer();
}

TEST_F(StencilLayerTest, MarksLeftInATargetAreNotTakenForANewClipWhenItIsDrawnIntoAgain) {
  RefPtr<RenderTarget> drawnInto = RenderTarget::create(Size(kSize, kSize));
  renderer->pushRenderTarget(drawnInto);
  renderer->clear({0, 0, 0, 0});
  ASSERT_TRUE(renderer->beginStencilLayer());
  drawRect(kLeft, kRed);
  renderer->beginStencilContent(false);
  drawRect(Rect(0, 0, kSize, kSize), kGreen);
  renderer->endStencilLayer();
  renderer->popRenderTarget();

  renderer->pushRenderTarget(drawnInto);  // no clear: the left marks are still in the buffer
  ASSERT_TRUE(renderer->beginStencilLayer());
  drawRect(Rect(16, 0, 16, 32), kRed);
  renderer->beginStencilContent(false);
  drawRect(Rect(0, 0, kSize, 16), kBlue);
  renderer->endStencilLayer();
  PixelImage image = renderer->readPixels();
  renderer->popRenderTarget();
  EXPECT_TRUE(colorNear(pixelAt(image, 24, 8), kBlue));
  EXPECT_TRUE(colorNear(pixelAt(image, 8, 8), kGreen));  // the first drawing, not overdrawn
  EXPECT_TRUE(colorNear(pixelAt(image, 24, 24), kClear));
}

}  // namespace
}  // namespace whisk::testing
