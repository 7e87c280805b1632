/*
 * Draws clipping nodes into a small off-screen target and reads pixels back to see where the
 * content came through. Stencils are mostly red and content green, so a stencil that painted
 * itself would fail the colour check as surely as a wrong region. The tests go from stencils that
 * are plain geometry, alone and nested, to stencils whose alpha decides. The last one draws
 * nothing and follows the stencil's running state on a live scene.
 */
#include <gtest/gtest.h>

#include "engine/effects/ClippingNode.h"
#include "engine/scene2d/Sprite.h"
#include "tests/engine/effects/EffectsTestSupport.h"

namespace whisk::effects_test {
namespace {

using effects_test::PrintTo;

constexpr Rect kLeft(0, 0, 16, 32), kBottom(0, 0, 32, 16), kAll(0, 0, 32, 32);
// Centres of the four 16 × 16 quarters: bottom-left, bottom-right, top-left, top-right.
constexpr std::pair<int, int> kQuarters[4] = {{8, 8}, {24, 8}, {8, 24}, {24, 24}};

using ClippingNodeTest = EffectsTest;

::testing::AssertionResult showsGreenIn(const PixelImage& image, const bool (&expected)[4]) {
  // Samples the quarter centres, 8 pixels from the quarter's edges, so edge rounding does not
  // matter. The first wrong quarter ends the check and is named in the message.
  for (int q = 0; q < 4; ++q) {
    auto [x, y] = kQuarters[q];
    ::testing::AssertionResult near = colorNear(pixelAt(image, x, y), expected[q] ? kGreen : kClear);
    if (!near) return near << " in quarter " << q;
  }
  return ::testing::AssertionSuccess();
}

// --- stencils that are plain geometry --------------------------------------------------------------

struct ClipCase {
  const char* name;
  bool hasStencil;
  bool inverted;
  bool shows[4];
};

class ClippingNodeCaseTest : public EffectsTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClippingNodeCaseTest, ContentShowsWhereTheStencilSays) {
  const ClipCase& c = GetParam();
  ClippingNode* clip = ClippingNode::create(c.hasStencil ? ColorRectNode::create(kLeft, kRed) : nullptr);
  clip->setInverted(c.inverted);
  clip->addChild(ColorRectNode::create(kAll, kGreen));
  EXPECT_TRUE(showsGreenIn(drawAlone(clip, 32, 32), c.shows));
  // The clip must give its stencil layer back; one kept after drawing would leave fewer for later
  // clips.
  EXPECT_EQ(renderer->stencilDepth(), 0);
}

// Without a stencil no pixel passes, so the content is hidden; inverting that shows it everywhere.
INSTANTIATE_TEST_SUITE_P(Cases, ClippingNodeCaseTest,
                         ::testing::Values(ClipCase{"plain", true, false, {true, false, true, false}},
                                           ClipCase{"inverted", true, true, {false, true, false, true}},
                                           ClipCase{"noStencil", false, false, {false, false, false, false}},
                                           ClipCase{"noStencilInverted", false, true, {true, true, true, true}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ClippingNodeTest, NestedClipsShowOnlyWhereBothPass) {
  // Left covers quarters 0 and 2, bottom 0 and 1, so only quarter 0 passes both.
  ClippingNode* outer = ClippingNode::create(ColorRectNode::create(kLeft, kRed));
  ClippingNode* inner = ClippingNode::create(ColorRectNode::create(kBottom, kRed));
  inner->addChild(ColorRectNode::create(kAll, kGreen));
  outer->addChild(inner);
  outer->addChild(ColorRectNode::create(Rect(0, 28, 4, 4), kBlue));  // after the inner clip: the outer one only
  PixelImage image = drawAlone(outer, 32, 32);
  EXPECT_TRUE(showsGreenIn(image, {true, false, false, false}));
  EXPECT_TRUE(colorNear(pixelAt(image, 2, 30), kBlue));
}

TEST_F(ClippingNodeTest, TheStencilMovesWithTheClippingNode) {
  ClippingNode* clip = ClippingNode::create(ColorRectNode::create(Rect(0, 0, 16, 16), kRed));
  // Once moved, the content spans -16 to 48, more than the target, so the edges seen are the
  // stencil's: 0 to 16 becomes 16 to 32, the top-right quarter. A stencil left behind would show
  // quarter 0 instead.
  clip->addChild(ColorRectNode::create(Rect(-32, -32, 64, 64), kGreen));
  clip->setPosition(16, 16);  // stencil and content both in the clipping node's space
  EXPECT_TRUE(showsGreenIn(drawAlone(clip, 32, 32), {false, false, false, true}));
}

TEST_F(ClippingNodeTest, PastTheLastStencilLayerContentIsUnclippedAndLoggedOnce) {
  // Eight nested clips to the left half use every layer; a ninth (bottom half) cannot clip.
  Node* root = Node::create();
  Node* parent = root;
  for (int i = 0; i < 8; ++i) {
    ClippingNode* clip = ClippingNode::create(ColorRectNode::create(kLeft, kRed));
    parent->addChild(clip);
    parent = clip;
  }
  // If this one clipped, only quarter 0 would be green. As it cannot, the left half allowed by the
  // outer eight remains: quarters 0 and 2.
  ClippingNode* ninth = ClippingNode::create(ColorRectNode::create(kBottom, kRed));
  ninth->addChild(ColorRectNode::create(kAll, kGreen));
  parent->addChild(ninth);
  // Drawn twice, so a message logged on each frame would be counted twice below.
  for (int frame = 0; frame < 2; ++frame)
    EXPECT_TRUE(showsGreenIn(drawAlone(root, 32, 32), {true, false, true, false}));
  int lines = 0;
  for (const std::string& line : logLines) lines += line.find("unclipped") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// --- alpha-threshold stencils ----------------------------------------------------------------------

struct ThresholdCase {
  const char* name;
  // At 1 the stencil's whole geometry counts, whatever its alpha; below 1, pixels too transparent
  // for the threshold do not.
  float threshold;
  bool shows[4];
};

class ClippingThresholdTest : public EffectsTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ClippingThresholdTest, TransparentStencilPixelsDoNotCountBelowOne) {
  // A 32 × 32 stencil picture: transparent left half, opaque right half.
  std::vector<uint8_t> pixels = solidPixels(32, 32, kWhite);
  // The fourth byte of a pixel is its alpha: for pixel (15, 0) that is byte 15 * 4 + 3 = 63.
  // Columns 0 to 15 become transparent while their colour bytes stay white, so the texture is
  // created with premultiply.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) pixels[(size_t(y) * 32 + x) * 4 + 3] = 0;
  RefPtr<Texture2D> picture = Texture2D::create(pixels.data(), 32, 32, PixelAlpha::premultiply);
  Sprite* stencil = Sprite::createWithTexture(picture.get());
  stencil->setPosition(16, 16);
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->setAlphaThreshold(GetParam().threshold);
  clip->addChild(ColorRectNode::create(kAll, kGreen));
  EXPECT_TRUE(showsGreenIn(drawAlone(clip, 32, 32), GetParam().shows));
  EXPECT_EQ(stencil->getProgramState(), nullptr);  // the sprite has its own program back
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ClippingThresholdTest,
                         ::testing::Values(ThresholdCase{"plainGeometry", 1.0f, {true, true, true, true}},
                                           ThresholdCase{"onePercent", 0.01f, {false, true, false, true}},
                                           ThresholdCase{"eatingCheck", 0.05f, {false, true, false, true}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ClippingNodeTest, InvertedAlphaStencilCutsBiteShapedHoles) {
  // The eating check: an empty stencil layer shows all the food; each opaque bite mark hides its part.
  Node* bites = Node::create();
  ClippingNode* food = ClippingNode::create(bites);
  food->setAlphaThreshold(0.05f);
  food->setInverted(true);
  food->addChild(ColorRectNode::create(kAll, kGreen));
  EXPECT_TRUE(showsGreenIn(drawAlone(food, 32, 32), {true, true, true, true}));

  std::vector<uint8_t> mark = solidPixels(16, 16, kWhite);
  RefPtr<Texture2D> markPicture = Texture2D::create(mark.data(), 16, 16);
  Sprite* bite = Sprite::createWithTexture(markPicture.get());
  bite->setPosition(24, 24);
  // Changes the stencil after a first drawing, so the clip cannot reuse what it marked before. The
  // 16-pixel mark centred on (24, 24) covers 16 to 32 both ways, exactly quarter 3.
  bites->addChild(bite);
  EXPECT_TRUE(showsGreenIn(drawAlone(food, 32, 32), {true, true, true, false}));
}

// --- the stencil's lifecycle -----------------------------------------------------------------------

TEST_F(ClippingNodeTest, TheStencilEntersAndExitsWithTheClippingNode) {
  Scene* scene = runScene();
  // The test's own references, so both nodes can still be asked after the swap and after the clip
  // has left the scene.
  RefPtr<Node> first = ColorRectNode::create(kLeft, kRed);
  RefPtr<Node> second = ColorRectNode::create(kBottom, kRed);
  ClippingNode* clip = ClippingNode::create(first.get());
  EXPECT_EQ(clip->getStencil(), first.get());
  EXPECT_EQ(first->getParent(), nullptr);  // not a child
  EXPECT_EQ(clip->getChildrenCount(), 0u);
  // The stencil is not among the children, so the clip itself has to pass entering and leaving the
  // stage on to it.
  scene->addChild(clip);
  EXPECT_TRUE(first->isRunning());
  // A swap on stage takes effect at once, without waiting for a draw.
  clip->setStencil(second.get());
  EXPECT_FALSE(first->isRunning());
  EXPECT_TRUE(second->isRunning());
  clip->removeFromParent();
  EXPECT_FALSE(second->isRunning());
}

}  // namespace
}  // namespace whisk::effects_test
