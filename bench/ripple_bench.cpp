// Ripple benchmark: the mixing screen's batter (a 420 × 300 picture) drawn plain and through the ripple's
// grid (NodeGrid: the children drawn into an off-screen target, then a 4 × 4 tile mesh of it), on a
// 1080 × 1920 frame of SDL's offscreen GL ES 2 context (Mesa's software GL). Times the calling thread's
// frame (visit and submission, ended by glFlush); the glFinish that waits for rasterising is outside the
// timing, so this is the engine's CPU, not the GPU's fill. "first" is the frame a ripple starts on: a new
// grid, whose target is made in that frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/MovingScene.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/effects/NodeGrid.h"
#include "engine/render/Renderer.h"
#include "engine/scene2d/Sprite.h"

namespace {

constexpr int kFrameWide = 1080, kFrameHigh = 1920;

enum class Kind { plain, grid, firstGridFrame };

void rippleFrame(benchmark::State& state, Kind kind) {
  if (!bench::startVideo()) return state.SkipWithError("SDL video does not start");
  SDL_Window* window = bench::openGLWindow("ripple_bench");
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return state.SkipWithError("no GL ES 2 context");
  {
    whisk::Director* director = whisk::Director::getInstance();
    director->setFrameSize({kFrameWide, kFrameHigh});
    director->setDesignResolutionSize(640, 960, whisk::ResolutionPolicy::noBorder);
    std::unique_ptr<whisk::Renderer> renderer = whisk::Renderer::create();
    std::vector<uint8_t> pixels = bench::checkPicture(64);
    whisk::RefPtr<whisk::Texture2D> texture = whisk::Texture2D::create(pixels.data(), 64, 64);
    if (!renderer || !texture) return state.SkipWithError("renderer does not start");
    whisk::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    auto makeScene = [&]() -> whisk::RefPtr<whisk::Node> {
      whisk::Sprite* batter = whisk::Sprite::createWithTexture(texture.get());
      batter->setScale(420.0f / 64, 300.0f / 64);
      batter->setPosition(320, 420);
      if (kind == Kind::plain) return whisk::RefPtr<whisk::Node>(batter);
      whisk::NodeGrid* grid = whisk::NodeGrid::create();
      grid->setGridSize(4, 4);
      grid->setGridActive(true);
      grid->addChild(batter);
      return whisk::RefPtr<whisk::Node>(grid);
    };
    whisk::RefPtr<whisk::Node> scene = makeScene();
    for (auto _ : state) {
      if (kind == Kind::firstGridFrame) {
        state.PauseTiming();
        scene = makeScene();
        whisk::AutoreleasePool::current().drain();
        state.ResumeTiming();
      }
      renderer->beginFrame();
      renderer->setScreenView(kFrameWide, kFrameHigh, visible);
      renderer->clear({0, 0, 0, 1});
      scene->visit(renderer.get(), whisk::AffineTransform::identity());
      renderer->endFrame();
      glFlush();
      state.PauseTiming();
      glFinish();
      state.ResumeTiming();
    }
    scene = nullptr;
    texture = nullptr;
    whisk::AutoreleasePool::current().drain();
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

void BM_BatterPlain(benchmark::State& state) { rippleFrame(state, Kind::plain); }
void BM_BatterThroughTheGrid(benchmark::State& state) { rippleFrame(state, Kind::grid); }
void BM_BatterGridFirstFrame(benchmark::State& state) { rippleFrame(state, Kind::firstGridFrame); }

BENCHMARK(BM_BatterPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatterThroughTheGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatterGridFirstFrame)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace
