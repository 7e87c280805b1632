// Decoration benchmark: the work the decoration screen does on the main thread at once — measuring the
// cream's opaque columns for the sprinkles (render the cream, read it back, scan it) and writing the two
// pictures of the decorated cupcake — and the frames while a burst of 15 sprinkles falls. The real
// pictures of the built asset tree, a 1080 × 1920 frame laid out as the game does (640 × 1138 design
// units), Mesa llvmpipe on the EGL surfaceless context the tests use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/effects/RenderTexture.h"
#include "engine/resources/Image.h"
#include "engine/render/GL.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene2d/Sprite.h"
#include "game/app/CMVisibleRect.h"
#include "game/framework/CupcakeParts.h"
#include "game/screens/AddSprinkle.h"
#include "game/screens/DecorationLayer.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

using namespace whisk;

// A decorated cupcake on a running scene: the cup, the baked top, the tall swirl and a piece of every
// kind on it, with a sprinkle layer inside the cream.
struct Cupcake {
  Cupcake() {
    if (!testing::makeTestContextCurrent()) return;
    renderer = SceneRenderer::create();
    if (!renderer) return;
    SceneRenderer::setCurrent(renderer.get());
    FileUtils& files = FileUtils::getInstance();
    files.setAssetRoot(WHISK_ASSET_DIR);
    files.setSearchPaths({"scenefiles/"});
    const auto writable = std::filesystem::temp_directory_path() / "decoration-bench";
    std::filesystem::create_directories(writable);
    files.setWritablePath(writable.string());
    Director* director = Director::getInstance();
    director->setFrameSize({1080, 1920});
    CMVisibleRect::setupVisibleRect(640, 960);
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(DecorationLayer::kFrames);

    Scene* scene = Scene::create();
    director->runWithScene(scene);
    cup = Sprite::create("PNG/7decoration/cup/cup2.png");
    if (!cup) return;
    cup->setPosition(350, 340);
    scene->addChild(cup);
    if (Sprite* top = Sprite::create("PNG/7decoration/Strawberry0.png")) {
      top->setPosition(cup->getContentSize().width / 2, CupcakeParts::kCupcakeY);
      cup->addChild(top);
    }
    cream = Sprite::create("PNG/decoration/cream/cream0.png");
    if (!cream) return;
    cream->setPosition(cup->getContentSize().width / 2, cup->getContentSize().height + 30);
    cup->addChild(cream, 1);
    const char* pieces[] = {"fruit/fruit0", "chocolate/chocolate0", "cookie/cookie5", "star/star0",
                            "flag/flag0",   "topper/topper5",       "candy/candy1",   "candy/candy4"};
    float x = 40;
    for (const char* piece : pieces) {
      if (Sprite* s = Sprite::create(std::string("PNG/decoration/") + piece + ".png")) {
        s->setPosition(x, 120);
        s->setScale(0.8f);
        cream->addChild(s, 2);
      }
      x += 22;
    }
    sprinkles = AddSprinkle::create();
    sprinkles->setSprinklePath({"PNG/decoration/sprinkle/sprinkle0.png", "PNG/decoration/sprinkle/sprinkle0_0.png",
                                "PNG/decoration/sprinkle/sprinkle0_1.png"});
    cream->addChild(sprinkles);
    director->mainLoop(1.0f / 60);
  }
  ~Cupcake() {
    Director::getInstance()->reset();
    AutoreleasePool::current().drain();
    SceneRenderer::setCurrent(nullptr);
    renderer.reset();
  }
  bool ready() const { return sprinkles != nullptr; }
  Size creamArea() const { return cream->getContentSize() + Size(0, 100); }

  std::unique_ptr<SceneRenderer> renderer;
  Sprite* cup = nullptr;
  Sprite* cream = nullptr;
  AddSprinkle* sprinkles = nullptr;
};

Cupcake& cupcake() {
  static Cupcake c;
  return c;
}

void BM_MeasureCream(benchmark::State& state) {
  Cupcake& c = cupcake();
  if (!c.ready()) return state.SkipWithError("no GL context or no built pictures");
  for (auto _ : state) {
    c.sprinkles->caculatePos(c.creamArea());
    glFinish();
  }
  state.counters["columns"] = static_cast<double>(c.sprinkles->getColumnTops().size());
}
BENCHMARK(BM_MeasureCream)->Unit(benchmark::kMillisecond);

void BM_WriteEatPicture(benchmark::State& state) {
  Cupcake& c = cupcake();
  if (!c.ready()) return state.SkipWithError("no GL context or no built pictures");
  for (auto _ : state) DecorationLayer::savePicture(c.cream, {50, 50}, {100, 100}, DecorationLayer::kEatPicture);
}
BENCHMARK(BM_WriteEatPicture)->Unit(benchmark::kMillisecond);

void BM_WriteServePicture(benchmark::State& state) {
  Cupcake& c = cupcake();
  if (!c.ready()) return state.SkipWithError("no GL context or no built pictures");
  for (auto _ : state) DecorationLayer::savePicture(c.cup, {50, 0}, {100, 200}, DecorationLayer::kServePicture);
}
BENCHMARK(BM_WriteServePicture)->Unit(benchmark::kMillisecond);

// The parts of the serving picture: drawing and reading back, encoding, and the safe write (the file is
// flushed to the disk before it replaces the old one).
void BM_ServePictureParts(benchmark::State& state) {
  Cupcake& c = cupcake();
  if (!c.ready()) return state.SkipWithError("no GL context or no built pictures");
  const Size size = c.cup->getContentSize() + Size(100, 200);
  RefPtr<RenderTexture> target(RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height)));
  double draw = 0, encode = 0, write = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(c.cup);
    target->end();
    Image picture = target->newImage();
    auto t1 = std::chrono::steady_clock::now();
    std::vector<uint8_t> png = picture.encodePNG(true);
    auto t2 = std::chrono::steady_clock::now();
    FileUtils::getInstance().writeDataToFile(png,
                                             FileUtils::getInstance().getWritablePath() + "parts.png");
    auto t3 = std::chrono::steady_clock::now();
    draw += std::chrono::duration<double, std::milli>(t1 - t0).count();
    encode += std::chrono::duration<double, std::milli>(t2 - t1).count();
    write += std::chrono::duration<double, std::milli>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["draw_read_ms"] = draw / n;
  state.counters["encode_ms"] = encode / n;
  state.counters["write_ms"] = write / n;
}
BENCHMARK(BM_ServePictureParts)->Unit(benchmark::kMillisecond);

// The three together, as the screen does them once each: the measurement when the sprinkles are first
// chosen, and the two pictures (the screen writes one of them per choice; both is the worst case).
void BM_MeasureAndBothPictures(benchmark::State& state) {
  Cupcake& c = cupcake();
  if (!c.ready()) return state.SkipWithError("no GL context or no built pictures");
  for (auto _ : state) {
    c.sprinkles->caculatePos(c.creamArea());
    DecorationLayer::savePicture(c.cream, {50, 50}, {100, 100}, DecorationLayer::kEatPicture);
    DecorationLayer::savePicture(c.cup, {50, 0}, {100, 200}, DecorationLayer::kServePicture);
  }
}
BENCHMARK(BM_MeasureAndBothPictures)->Unit(benchmark::kMillisecond);

// A finger lifted over the cream, then the 50 frames in which its 15 sprinkles fall, each frame updated
// and drawn (the scene into a kept picture of the visible size, the GPU finished); the counter is the
// slowest frame in CPU time of the main thread (engine CPU; llvmpipe rasterises on threads of its own) and
// in wall time.
void BM_SprinkleBurstFrames(benchmark::State& state) {
  Cupcake& c = cupcake();
  if (!c.ready()) return state.SkipWithError("no GL context or no built pictures");
  c.sprinkles->caculatePos(c.creamArea());
  Director* director = Director::getInstance();
  const Vec2 above = c.cream->convertToWorldSpace({c.cream->getContentSize().width / 2, c.cream->getContentSize().height});
  const Size visible = director->getVisibleSize();
  RefPtr<RenderTexture> screen(RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height)));
  double slowest = 0, slowestWall = 0;
  auto threadMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  };
  for (auto _ : state) {
    c.sprinkles->removeAllChildren();
    director->getTouchInput().began(1, above);
    director->mainLoop(1.0f / 60);
    for (int frame = 0; frame < 51; ++frame) {
      if (frame == 0) director->getTouchInput().ended(1, above);
      const auto start = std::chrono::steady_clock::now();
      const double startCpu = threadMs();
      director->mainLoop(1.0f / 60);
      screen->beginWithClear(0, 0, 0, 0);
      screen->drawNode(director->getRunningScene());
      screen->end();
      glFinish();
      const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      slowest = std::max(slowest, threadMs() - startCpu);
      slowestWall = std::max(slowestWall, wall);
    }
  }
  state.counters["slowest_frame_cpu_ms"] = slowest;
  state.counters["slowest_frame_wall_ms"] = slowestWall;
  state.counters["sprinkles"] = static_cast<double>(c.sprinkles->getSprinkleCount());
}
BENCHMARK(BM_SprinkleBurstFrames)->Unit(benchmark::kMillisecond);

}  // namespace
