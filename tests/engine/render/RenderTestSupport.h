// Small helpers shared by the render tests: a fixture with a renderer drawing into an off-screen target,
// quad builders and pixel access in world coordinates (origin bottom-left).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/math/AffineTransform.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/GLTestContext.h"

namespace whisk::testing {

// A quad covering `rect` after `transform`, one colour, texture corners (u0, v0 top-left) to (u1, v1).
inline Quad makeQuad(const Rect& rect, Color4B color, const AffineTransform& transform = AffineTransform::identity(),
                     float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
  auto vertex = [&](float x, float y, float u, float v) {
    return V2F_C4B_T2F{transform.apply({x, y}), color, {u, v}};
  };
  return {vertex(rect.getMinX(), rect.getMinY(), u0, v1), vertex(rect.getMaxX(), rect.getMinY(), u1, v1),
          vertex(rect.getMinX(), rect.getMaxY(), u0, v0), vertex(rect.getMaxX(), rect.getMaxY(), u1, v0)};
}

// Solid-colour pixels, `width` × `height`, top row first.
inline std::vector<uint8_t> solidPixels(int width, int height, Color4B color) {
  std::vector<uint8_t> pixels(size_t(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = color.r;
    pixels[i + 1] = color.g;
    pixels[i + 2] = color.b;
    pixels[i + 3] = color.a;
  }
  return pixels;
}

// The pixel at world (x, y) of an upright read-back whose world unit is one pixel.
inline Color4B pixelAt(const PixelImage& image, int x, int y) {
  size_t i = (size_t(image.height - 1 - y) * image.width + x) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

inline ::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 2) {
  auto near = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
  if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
      near(actual.a, expected.a))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                       << "," << int(actual.a) << ") expected (" << int(expected.r) << ","
                                       << int(expected.g) << "," << int(expected.b) << "," << int(expected.a) << ")";
}

// A renderer drawing into a cleared `kSize` × `kSize` target; log lines are collected, not printed.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 32;
  static constexpr Color4B kRed{255, 0, 0, 255};
  static constexpr Color4B kGreen{0, 255, 0, 255};
  static constexpr Color4B kBlue{0, 0, 255, 255};
  static constexpr Color4B kClear{0, 0, 0, 0};

  void SetUp() override {
    setLogToStderr(false);
    forgetLinesLoggedOnceForTesting();
    setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
    ASSERT_TRUE(makeTestContextCurrent());
    renderer = Renderer::create();
    ASSERT_TRUE(renderer);
    target = RenderTarget::create(Size(kSize, kSize));
    ASSERT_TRUE(target);
    renderer->beginFrame();
    renderer->pushRenderTarget(target);
    renderer->clear({0, 0, 0, 0});
  }

  void TearDown() override {
    if (renderer && renderer->currentRenderTarget()) renderer->popRenderTarget();
    target = nullptr;
    AutoreleasePool::current().drain();
    renderer.reset();
    setLogSink({});
    setLogToStderr(true);
  }

  Texture2D* solidTexture(Color4B color, int size = 4) {
    std::vector<uint8_t> pixels = solidPixels(size, size, color);
    return Texture2D::create(pixels.data(), size, size);
  }

  void drawRect(const Rect& rect, Color4B color, const DrawState& state = {}) {
    Quad quad = makeQuad(rect, color);
    renderer->drawQuads(&quad, 1, state);
  }

  std::unique_ptr<Renderer> renderer;
  RefPtr<RenderTarget> target;
  std::vector<std::string> logLines;
};

}  // namespace whisk::testing
