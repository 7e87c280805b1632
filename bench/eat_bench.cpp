// Eating-check benchmark: one CheckEatPercent measurement of a full 1080 × 1920 screen — draw the food
// off screen (a full-screen picture through the bite clips, with a dozen bites), read it back, count —
// the three parts of it on their own, and the eating screen's own case, a cupcake of 310 × 318 on the
// visible area of a 1080 × 1920 phone (the check draws and reads only the food's bounds). Software GL (Mesa llvmpipe) on the EGL surfaceless context the
// tests use; each iteration ends with the GPU idle, so the figures are whole costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/effects/RenderTexture.h"
#include "engine/render/GL.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene2d/Sprite.h"
#include "game/framework/eat/CheckEatPercent.h"
#include "game/framework/eat/EatCount.h"
#include "game/framework/eat/EatSprite.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// The engine on a GL context, a design screen of width × height units (one pixel each in the off-screen
// picture), and a food covering it with bites.
struct EatScreen {
  // The food is width × height unless a smaller size is given.
  EatScreen(int width, int height, int foodWidth = 0, int foodHeight = 0) {
    if (foodWidth == 0) foodWidth = width, foodHeight = height;
    if (!whisk::testing::makeTestContextCurrent()) return;
    sceneRenderer = whisk::SceneRenderer::create();
    if (!sceneRenderer) return;
    whisk::SceneRenderer::setCurrent(sceneRenderer.get());
    whisk::Director* director = whisk::Director::getInstance();
    director->setFrameSize({float(width), float(height)});
    director->setDesignResolutionSize(width, height, whisk::ResolutionPolicy::noBorder);

    std::vector<uint8_t> rgba(size_t(foodWidth) * foodHeight * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = 200, rgba[i + 1] = uint8_t(i / 4 % 200), rgba[i + 2] = 50, rgba[i + 3] = 255;
    }
    food = whisk::Texture2D::create(rgba.data(), foodWidth, foodHeight);
    std::vector<uint8_t> biteRgba(64 * 64 * 4, 255);
    bite = whisk::Texture2D::create(biteRgba.data(), 64, 64);

    eat = whisk::createAutoreleased<EatSprite>();
    whisk::Sprite* picture = whisk::Sprite::createWithTexture(food.get());
    picture->setPosition(width / 2.0f, height / 2.0f);
    eat->addSprite(picture);
    eat->CloneSprite();
    for (int i = 0; i < 12; ++i) {
      for (whisk::Node* stencil : {eat->getBiteStencil(), eat->getRimStencil()}) {
        whisk::Sprite* mark = whisk::Sprite::createWithTexture(bite.get());
        // Across the screen's food as before; across a smaller food's diagonal.
        const bool wholeScreen = foodWidth == width && foodHeight == height;
        mark->setPosition(wholeScreen ? whisk::Vec2(100.0f + 70 * i, 300.0f + 120 * i)
                                      : whisk::Vec2((width - foodWidth) / 2.0f + 32 + (foodWidth - 64) * i / 11.0f,
                                                    (height - foodHeight) / 2.0f + 32 + (foodHeight - 64) * i / 11.0f));
        if (stencil == eat->getRimStencil()) mark->setScale(EatSprite::kRimScale);
        stencil->addChild(mark);
      }
    }
    check = CheckEatPercent::create();
    check->addCheckNode(eat.get());
    whisk::AutoreleasePool::current().drain();
  }
  ~EatScreen() {
    check = nullptr;
    eat = nullptr;
    food = bite = nullptr;
    whisk::AutoreleasePool::current().drain();
    whisk::SceneRenderer::setCurrent(nullptr);
    sceneRenderer.reset();
  }
  bool ready() const { return check != nullptr; }

  std::unique_ptr<whisk::SceneRenderer> sceneRenderer;
  whisk::RefPtr<whisk::Texture2D> food, bite;
  whisk::RefPtr<EatSprite> eat;
  whisk::RefPtr<CheckEatPercent> check;
};

// Design units equal to the frame's pixels: the hardest case, every pixel of the phone measured.
EatScreen& screen() {
  static EatScreen s(kWidth, kHeight);
  return s;
}

// As the game lays a 1080 × 1920 frame out: the visible area is 640 × 1138 design units
// (CMVisibleRect), and the check's picture is the visible size.
constexpr int kGameWidth = 640;
constexpr int kGameHeight = 1138;
EatScreen& gameScreen() {
  static EatScreen s(kGameWidth, kGameHeight);
  return s;
}

// The eating screen's cupcake (its top and cream together are about 310 × 318 design units).
EatScreen& cupcakeScreen() {
  static EatScreen s(kGameWidth, kGameHeight, 310, 318);
  return s;
}

// Repeated measurements of one screen, after the first (which takes the whole).
void measureRepeatedly(benchmark::State& state, EatScreen& s) {
  if (!s.ready()) return state.SkipWithError("no GL context");
  s.check->checkSchedle(0);
  for (auto _ : state) s.check->checkSchedle(0);
  state.counters["visible"] = s.check->getCurrentCount();
}

void BM_CheckEatPercentMeasurement(benchmark::State& state) { measureRepeatedly(state, screen()); }
BENCHMARK(BM_CheckEatPercentMeasurement)->Unit(benchmark::kMillisecond);

void BM_CheckEatPercentMeasurementGameLayout(benchmark::State& state) { measureRepeatedly(state, gameScreen()); }
BENCHMARK(BM_CheckEatPercentMeasurementGameLayout)->Unit(benchmark::kMillisecond);

void BM_CheckEatPercentMeasurementCupcake(benchmark::State& state) { measureRepeatedly(state, cupcakeScreen()); }
BENCHMARK(BM_CheckEatPercentMeasurementCupcake)->Unit(benchmark::kMillisecond);

// The parts: drawing into the kept target (finished), reading it back into a kept picture, counting.
void BM_DrawIntoKeptTarget(benchmark::State& state) {
  EatScreen& s = screen();
  if (!s.ready()) return state.SkipWithError("no GL context");
  whisk::RefPtr<whisk::RenderTexture> target(whisk::RenderTexture::create(kWidth, kHeight));
  for (auto _ : state) {
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(s.eat.get());
    target->end();
    glFinish();
  }
  whisk::AutoreleasePool::current().drain();
}
BENCHMARK(BM_DrawIntoKeptTarget)->Unit(benchmark::kMillisecond);

void BM_ReadBackOnly(benchmark::State& state) {
  EatScreen& s = screen();
  if (!s.ready()) return state.SkipWithError("no GL context");
  whisk::RefPtr<whisk::RenderTexture> target(whisk::RenderTexture::create(kWidth, kHeight));
  target->beginWithClear(0, 0, 0, 0);
  target->drawNode(s.eat.get());
  target->end();
  glFinish();
  whisk::Image picture;
  for (auto _ : state) benchmark::DoNotOptimize(target->readImage(picture));
  whisk::AutoreleasePool::current().drain();
}
BENCHMARK(BM_ReadBackOnly)->Unit(benchmark::kMillisecond);

void BM_CountOnly(benchmark::State& state) {
  EatScreen& s = screen();
  if (!s.ready()) return state.SkipWithError("no GL context");
  FoodPictureReader reader;
  reader.drawAndRead({s.eat.get()}, {kWidth, kHeight}, s.eat->drawnBounds());
  for (auto _ : state) benchmark::DoNotOptimize(countVisibleFoodPixels(reader.picture()));
}
BENCHMARK(BM_CountOnly)->Unit(benchmark::kMillisecond);

// Creating (and dropping) a 1080 × 1920 target with its depth / stencil buffer.
void BM_TargetCreationOnly(benchmark::State& state) {
  if (!screen().ready()) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    whisk::RefPtr<whisk::RenderTexture> target(whisk::RenderTexture::create(kWidth, kHeight));
    glFinish();
  }
  whisk::AutoreleasePool::current().drain();
}
BENCHMARK(BM_TargetCreationOnly)->Unit(benchmark::kMillisecond);

}  // namespace
