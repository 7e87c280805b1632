#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/render/RenderTestSupport.h"

namespace whisk::testing {
namespace {

using RendererTest = RenderTest;

TEST_F(RendererTest, RotatedQuadCornersLandWhereTheTransformSays) {
  // An 8 × 4 rectangle turned a quarter turn counter-clockwise about the origin, then moved to (20, 6):
  // it covers x 16..20, y 6..14.
  AffineTransform transform{0, 1, -1, 0, 20, 6};
  Quad quad = makeQuad(Rect(0, 0, 8, 4), kRed, transform);
  renderer->drawQuads(&quad, 1, {});
  PixelImage image = renderer->readPixels();
  ASSERT_EQ(image.width, kSize);
  ASSERT_EQ(image.height, kSize);
  // Just inside each corner, and just outside each edge.
  for (auto [x, y] : {std::pair{16, 6}, {19, 6}, {16, 13}, {19, 13}}) EXPECT_TRUE(colorNear(pixelAt(image, x, y), kRed)) << x << "," << y;
  for (auto [x, y] : {std::pair{15, 9}, {20, 9}, {17, 5}, {17, 14}}) EXPECT_TRUE(colorNear(pixelAt(image, x, y), kClear)) << x << "," << y;
}

TEST_F(RendererTest, TheProjectionFollowsTheScreenViewArea) {
  // Showing world x 100..132, y 50..82 on the 32-pixel target: world (100, 50) is the bottom-left pixel.
  renderer->popRenderTarget();
  RefPtr<RenderTarget> scaled = RenderTarget::create(Size(16, 16), 2.0f);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->pixelsWide(), 32);
  renderer->pushRenderTarget(scaled);
  renderer->clear({0, 0, 0, 0});
  EXPECT_EQ(renderer->visibleRect(), Rect(0, 0, 16, 16));
  drawRect(Rect(0, 0, 4, 4), kGreen);  // 8 × 8 pixels at two pixels a unit
  PixelImage image = renderer->readPixels();
  EXPECT_TRUE(colorNear(pixelAt(image, 7, 7), kGreen));
  EXPECT_TRUE(colorNear(pixelAt(image, 8, 8), kClear));
}

TEST_F(RendererTest, OverlappingTranslucentQuadsBlendPremultiplied) {
  // Half-transparent red, then half-transparent blue over part of it (premultiplied colours).
  drawRect(Rect(0, 0, 20, 32), {128, 0, 0, 128});
  drawRect(Rect(10, 0, 22, 32), {0, 0, 128, 128});
  PixelImage image = renderer->readPixels();
  EXPECT_TRUE(colorNear(pixelAt(image, 5, 16), {128, 0, 0, 128}));
  // blue + red × (1 − 0.5), alpha 0.5 + 0.5 × 0.5
  EXPECT_TRUE(colorNear(pixelAt(image, 15, 16), {64, 0, 128, 192}));
  EXPECT_TRUE(colorNear(pixelAt(image, 25, 16), {0, 0, 128, 128}));
}

TEST_F(RendererTest, TexturesAreUprightAndStraightAlphaIsPremultipliedOnUpload) {
  // 1 × 2 picture: top texel straight half-transparent white, bottom texel opaque green.
  const uint8_t pixels[] = {255, 255, 255, 128, 0, 255, 0, 255};
  RefPtr<Texture2D> texture = Texture2D::create(pixels, 1, 2, PixelAlpha::premultiply);
  ASSERT_TRUE(texture);
  EXPECT_TRUE(texture->hasPremultipliedAlpha());
  EXPECT_EQ(texture->contentSize(), Size(1, 2));
  // Texel centres only, so linear filtering does not mix the two rows.
  Quad quad = makeQuad(Rect(0, 0, 32, 32), {255, 255, 255, 255}, AffineTransform::identity(), 0, 0.25f, 1, 0.75f);
  renderer->drawQuads(&quad, 1, {texture});
  PixelImage image = renderer->readPixels();
  EXPECT_TRUE(colorNear(pixelAt(image, 16, 31), {128, 128, 128, 128}, 3));
  EXPECT_TRUE(colorNear(pixelAt(image, 16, 0), kGreen, 3));
}

TEST_F(RendererTest, IndexedTrianglesDrawAndBatchWithQuads) {
  RefPtr<Texture2D> white = solidTexture({255, 255, 255, 255});
  const V2F_C4B_T2F vertices[] = {{{0, 0}, kBlue, {0, 0}}, {{32, 0}, kBlue, {1, 0}}, {{0, 32}, kBlue, {0, 1}}};
  const uint16_t indices[] = {0, 1, 2};
  Quad quad = makeQuad(Rect(24, 24, 8, 8), kRed);
  renderer->drawQuads(&quad, 1, {white});
  renderer->drawTriangles(vertices, 3, indices, 3, {white});
  renderer->flush();
  EXPECT_EQ(renderer->statistics().drawCalls, 1);
  EXPECT_EQ(renderer->statistics().vertices, 7);
  PixelImage image = renderer->readPixels();
  EXPECT_TRUE(colorNear(pixelAt(image, 4, 4), kBlue));
  EXPECT_TRUE(colorNear(pixelAt(image, 28, 28), kRed));
  EXPECT_TRUE(colorNear(pixelAt(image, 20, 20), kClear));
}

TEST_F(RendererTest, QuadsAfterTrianglesInOneBatchDrawWhereTheirCornersAre) {
  // A batch of quads only is drawn with the shared quad indices; once triangles join it, the quads before
  // and after them carry indices of their own. Each of the four shapes must land in its own corner.
  RefPtr<Texture2D> white = solidTexture({255, 255, 255, 255});
  const V2F_C4B_T2F vertices[] = {{{0, 0}, kBlue, {0, 0}}, {{12, 0}, kBlue, {1, 0}}, {{0, 12}, kBlue, {0, 1}}};
  const uint16_t indices[] = {0, 1, 2};
  Quad first = makeQuad(Rect(24, 24, 8, 8), kRed);
  renderer->drawQuads(&first, 1, {white});
  renderer->drawTriangles(vertices, 3, indices, 3, {white});
  Quad second = makeQuad(Rect(24, 0, 8, 8), kGreen);
  renderer->drawQuads(&second, 1, {white});
  Quad third = makeQuad(Rect(0, 24, 8, 8), kGreen);
  V2F_C4B_T2F* inPlace = renderer->appendQuad({white});
  inPlace[0] = third.bottomLeft;
  inPlace[1] = third.bottomRight;
  inPlace[2] = third.topLeft;
  inPlace[3] = third.topRight;
  renderer->flush();
  EXPECT_EQ(renderer->statistics().drawCalls, 1);
  EXPECT_EQ(renderer->statistics().vertices, 15);
  PixelImage image = renderer->readPixels();
  EXPECT_TRUE(colorNear(pixelAt(image, 2, 2), kBlue));
  EXPECT_TRUE(colorNear(pixelAt(image, 28, 28), kRed));
  EXPECT_TRUE(colorNear(pixelAt(image, 28, 4), kGreen));
  EXPECT_TRUE(colorNear(pixelAt(image, 4, 28), kGreen));
  EXPECT_TRUE(colorNear(pixelAt(image, 16, 16), kClear));
}

TEST_F(RendererTest, AFrameWithMoreBatchesThanVertexBuffersDrawsEachWhereItWas) {
  // Alternating textures make every quad a batch of its own: 32 batches go round the renderer's ring of
  // vertex buffers twice in one frame, and each must still show its own quad in its own colour.
  RefPtr<Texture2D> red = solidTexture(kRed), green = solidTexture(kGreen);
  constexpr int kQuads = 32;
  for (int i = 0; i < kQuads; ++i) {
    Quad quad = makeQuad(Rect(float(i % 8 * 4), float(i / 8 * 4), 4, 4), {255, 255, 255, 255});
    renderer->drawQuads(&quad, 1, {i % 2 ? green.get() : red.get()});
  }
  PixelImage image = renderer->readPixels();
  EXPECT_EQ(renderer->statistics().drawCalls, kQuads);
  for (int i = 0; i < kQuads; ++i) {
    EXPECT_TRUE(colorNear(pixelAt(image, i % 8 * 4 + 2, i / 8 * 4 + 2), i % 2 ? kGreen : kRed)) << "quad " << i;
  }
  EXPECT_TRUE(colorNear(pixelAt(image, 16, 24), kClear));  // above the quads
}

struct BatchCase {
  const char* name;
  int quads;
  // Which of two textures / two blend functions quad i uses.
  bool alternateTextures;
  bool alternateBlend;
  int expectedDrawCalls;
};

void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }

class RendererBatchTest : public RenderTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(RendererBatchTest, ConsecutiveQuadsWithTheSameStateShareADrawCall) {
  const BatchCase& c = GetParam();
  RefPtr<Texture2D> first = solidTexture(kRed), second = solidTexture(kGreen);
  for (int i = 0; i < c.quads; ++i) {
    DrawState state;
    state.texture = c.alternateTextures && i % 2 ? second.get() : first.get();
    state.blend = c.alternateBlend && i % 2 ? BlendFunc::additive() : BlendFunc::premultiplied();
    drawRect(Rect(float(i % 32), 0, 1, 1), {255, 255, 255, 255}, state);
  }
  renderer->flush();
  EXPECT_EQ(renderer->statistics().drawCalls, c.expectedDrawCalls);
  EXPECT_EQ(renderer->statistics().quads, c.quads);
  EXPECT_EQ(renderer->statistics().vertices, c.quads * 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererBatchTest,
                         ::testing::Values(BatchCase{"oneTexture", 100, false, false, 1},
                                           BatchCase{"alternatingTextures", 6, true, false, 6},
                                           BatchCase{"alternatingBlend", 6, false, true, 6},
                                           // 20000 quads are more than 16-bit indices can address at once
                                           BatchCase{"overflowSplits", 20000, false, false, 2}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RendererTest, AStandardProgramCompiledOnItsFirstRequestIsKeptAndAProgramAddedUnderItsNameWins) {
  ProgramCache& cache = renderer->programCache();
  Program* alphaTest = cache.get(ProgramCache::kPositionTextureColorAlphaTest);
  ASSERT_TRUE(alphaTest);
  EXPECT_EQ(cache.get(ProgramCache::kPositionTextureColorAlphaTest), alphaTest);

  // Before its first request: the program added under the name is the one given out from then on.
  ProgramCache fresh;
  ASSERT_TRUE(fresh.loadStandardPrograms());
  Program* own = fresh.addFromSource(ProgramCache::kPositionTextureColorAlphaTest,
                                     ProgramCache::positionTextureColorVertexShader(),
                                     ProgramCache::positionTextureColorFragmentShader());
  ASSERT_TRUE(own);
  EXPECT_EQ(fresh.get(ProgramCache::kPositionTextureColorAlphaTest), own);
}

TEST_F(RendererTest, ChangingAUniformDrawsTheQuadsSubmittedBeforeIt) {
  ProgramCache& cache = renderer->programCache();
  Program* tint = cache.addFromSource("test.tint", ProgramCache::positionTextureColorVertexShader(), R"(
precision mediump float;
uniform float u_level;
varying vec4 v_color;
void main() { gl_FragColor = vec4(u_level, 0.0, 0.0, 1.0); }
)");
  ASSERT_TRUE(tint);
  RefPtr<ProgramState> state = ProgramState::create(tint);
  ASSERT_TRUE(state->setUniform("u_level", 0.25f));
  drawRect(Rect(0, 0, 16, 32), kRed, {nullptr, state});
  ASSERT_TRUE(state->setUniform("u_level", 1.0f));
  drawRect(Rect(16, 0, 16, 32), kRed, {nullptr, state});
  PixelImage image = renderer->readPixels();
  EXPECT_TRUE(colorNear(pixelAt(image, 8, 16), {64, 0, 0, 255}));
  EXPECT_TRUE(colorNear(pixelAt(image, 24, 16), {255, 0, 0, 255}));
  EXPECT_EQ(renderer->statistics().drawCalls, 2);
}

TEST_F(RendererTest, CustomCommandsRunInOrderBetweenDraws) {
  std::vector<int> order;
  drawRect(Rect(0, 0, 32, 32), kRed);
  renderer->runCustomCommand([&] {
    // The red quad has been drawn before the command runs.
    order.push_back(pixelAt(renderer->readPixels(), 1, 1).r);
  });
  drawRect(Rect(0, 0, 32, 32), kGreen);
  order.push_back(pixelAt(renderer->readPixels(), 1, 1).g);
  EXPECT_EQ(order, (std::vector<int>{255, 255}));
}

TEST_F(RendererTest, ReadBackIsUprightAndATargetTextureShowsUprightWithVSwapped) {
  drawRect(Rect(0, 16, 32, 16), kRed);   // top half
  drawRect(Rect(0, 0, 32, 16), kGreen);  // bottom half
  PixelImage image = renderer->readPixels();
  // Top row first: the first pixel of the buffer is the red top-left corner.
  EXPECT_TRUE(colorNear({image.pixels[0], image.pixels[1], image.pixels[2], image.pixels[3]}, kRed));
  EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), kGreen));

  // Draw the first target's texture into a second one, as a sprite would: v swapped for upside-down textures.
  Texture2D* picture = target->texture();
  ASSERT_TRUE(picture->isUpsideDown());
  RefPtr<RenderTarget> copy = RenderTarget::create(Size(kSize, kSize));
  renderer->pushRenderTarget(copy);
  renderer->clear({0, 0, 0, 0});
  Quad quad = makeQuad(Rect(0, 0, kSize, kSize), {255, 255, 255, 255}, AffineTransform::identity(), 0, 1, 1, 0);
  renderer->drawQuads(&quad, 1, {picture});
  PixelImage copied = renderer->readPixels();
  renderer->popRenderTarget();
  EXPECT_TRUE(colorNear(pixelAt(copied, 16, 28), kRed));
  EXPECT_TRUE(colorNear(pixelAt(copied, 16, 3), kGreen));
  // Popping returned to the first target, with its own projection.
  EXPECT_EQ(renderer->currentRenderTarget(), target.get());
}

// Frames drawn in a row by one renderer, with its vertex buffers mapped where the context can (each
// buffer from its second batch on) or every batch copied: each frame's pixels must be the same, and a
// batch that outgrows its mapped buffer costs one more draw call, in that frame only.
struct FramesCase {
  const char* name;
  bool mapping;
  // Quads of one texture drawn in each frame, and the draw calls each frame takes.
  std::vector<int> quads;
  std::vector<int> drawCalls;
};

void PrintTo(const FramesCase& c, std::ostream* out) { *out << c.name; }

class RendererFramesTest : public RenderTest, public ::testing::WithParamInterface<FramesCase> {};

TEST_P(RendererFramesTest, EveryFrameDrawsItsQuadsAndTrianglesWhereTheyAre) {
  const FramesCase& c = GetParam();
  renderer->popRenderTarget();
  renderer.reset();
  Renderer::setBufferMappingAllowedForTesting(c.mapping);
  renderer = Renderer::create();
  Renderer::setBufferMappingAllowedForTesting(true);
  ASSERT_TRUE(renderer);
  // Mesa, which the tests run on, maps buffers on GL ES 2 (GL_EXT_map_buffer_range).
  ASSERT_EQ(renderer->mapsVertexBuffers(), c.mapping);
  RefPtr<Texture2D> white = solidTexture({255, 255, 255, 255});
  // Pixel (x, y) is covered by quads of its own colour, in rounds over the whole target; a vertex written
  // to the wrong place or lost shows as a wrong colour or a hole.
  auto colorOf = [](int x, int y) { return Color4B{uint8_t(x * 8), uint8_t(y * 8), 200, 255}; };
  for (size_t frame = 0; frame < c.quads.size(); ++frame) {
    SCOPED_TRACE(::testing::Message() << "frame " << frame + 1 << ", " << c.quads[frame] << " quads");
    renderer->beginFrame();
    renderer->pushRenderTarget(target);
    renderer->clear({0, 0, 0, 0});
    for (int i = 0; i < c.quads[frame]; ++i) {
      int x = i % kSize, y = i / kSize % kSize;
      Quad quad = makeQuad(Rect(float(x), float(y), 1, 1), colorOf(x, y));
      renderer->drawQuads(&quad, 1, {white});
    }
    // Two triangles over the last row, joining the same batch (which then carries indices of its own).
    const V2F_C4B_T2F row[] = {{{0, 31}, kBlue, {0, 0}}, {{32, 31}, kBlue, {1, 0}}, {{0, 32}, kBlue, {0, 1}},
                               {{32, 32}, kBlue, {1, 1}}};
    const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    renderer->drawTriangles(row, 4, indices, 6, {white});
    PixelImage image = renderer->readPixels();
    EXPECT_EQ(renderer->statistics().drawCalls, c.drawCalls[frame]);
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        bool covered = y == kSize - 1 || y * kSize + x < c.quads[frame];
        Color4B expected = y == kSize - 1 ? kBlue : covered ? colorOf(x, y) : kClear;
        if (!colorNear(pixelAt(image, x, y), expected) && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
    renderer->popRenderTarget();
  }
}

// 10 quads, then 2,000 (8,000 vertices: more than the first buffer's 1,024 when it is first mapped), the
// same again, 20,000 (past what 16-bit indices address: two calls however it is written) and again.
INSTANTIATE_TEST_SUITE_P(Cases, RendererFramesTest,
                         ::testing::Values(FramesCase{"mapped", true, {10, 2000, 2000, 2000, 20000, 20000},
                                                      {1, 2, 1, 1, 3, 2}},
                                           FramesCase{"copied", false, {10, 2000, 2000, 2000, 20000, 20000},
                                                      {1, 1, 1, 1, 2, 2}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RendererTest, StatisticsStartAgainEachFrame) {
  drawRect(Rect(0, 0, 4, 4), kRed);
  renderer->popRenderTarget();
  renderer->beginFrame();
  EXPECT_EQ(renderer->statistics().quads, 0);
  EXPECT_EQ(renderer->statistics().drawCalls, 0);
}

}  // namespace
}  // namespace whisk::testing
