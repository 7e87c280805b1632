// Render benchmark: N textured, rotated, tinted, moving quads from one texture, their corners computed on the
// CPU every frame as nodes will do, drawn through whisk's Renderer on a GL ES 2 context of SDL's offscreen
// video driver (Mesa's software GL), and the same scene through SDL2's own renderer (SDL_RenderGeometry) on
// its GL ES 2 back end and on its software back end. Measures the CPU time of a frame's submission: for the
// GL cases the frame ends with glFlush, and the glFinish that waits for rasterisation is outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/MovingScene.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

namespace {

using bench::kHeight;
using bench::kWidth;
using bench::MovingScene;
using bench::MovingSprite;

constexpr int kTextureSize = 32;
const auto wholePicture = [](size_t) { return bench::UvRect{}; };

void BM_WhiskRenderer(benchmark::State& state) {
  if (!bench::startVideo()) return state.SkipWithError("SDL video does not start");
  SDL_Window* window = bench::openGLWindow("render_bench");
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return state.SkipWithError("no GL ES 2 context");
  {
    std::unique_ptr<whisk::Renderer> renderer = whisk::Renderer::create();
    std::vector<uint8_t> pixels = bench::checkPicture(kTextureSize);
    whisk::RefPtr<whisk::Texture2D> texture = whisk::Texture2D::create(pixels.data(), kTextureSize, kTextureSize);
    if (!renderer || !texture) return state.SkipWithError("renderer does not start");
    renderer->setScreenView(kWidth, kHeight, whisk::Rect(0, 0, kWidth, kHeight));
    MovingScene scene(int(state.range(0)));
    whisk::DrawState drawState{texture};
    // How much of the frame is whisk's own submission, before GL (and llvmpipe's vertex work) is called.
    double submitSeconds = 0;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      renderer->beginFrame();
      renderer->clear({0, 0, 0, 1});
      scene.step([&](const MovingSprite& s, whisk::Vec2 bl, whisk::Vec2 br, whisk::Vec2 tl, whisk::Vec2 tr) {
        whisk::Quad quad{{bl, s.tint, {0, 1}}, {br, s.tint, {1, 1}}, {tl, s.tint, {0, 0}}, {tr, s.tint, {1, 0}}};
        renderer->drawQuads(&quad, 1, drawState);  // one submission per sprite, as nodes draw
      });
      submitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      renderer->endFrame();
      glFlush();
      state.PauseTiming();
      glFinish();
      state.ResumeTiming();
    }
    state.counters["drawCalls"] = renderer->statistics().drawCalls;
    state.counters["submitMs"] = 1000 * submitSeconds / double(state.iterations());
    texture = nullptr;
    whisk::AutoreleasePool::current().drain();
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

void BM_SDLRenderGeometryGLES2(benchmark::State& state) {
  bench::drawWithSDLGLES2(state, bench::checkPicture(kTextureSize), kTextureSize, wholePicture);
}

void BM_SDLRenderGeometrySoftware(benchmark::State& state) {
  if (!bench::startVideo()) return state.SkipWithError("SDL video does not start");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) return state.SkipWithError("no SDL software renderer");
  // Software rasterisation happens on this thread, so it is part of the measured time.
  bench::drawWithSDL(state, renderer, bench::checkPicture(kTextureSize), kTextureSize, false, wholePicture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// The scene update alone (moving sprites, computing corners), the part both renderers share.
void BM_SceneStepOnly(benchmark::State& state) {
  MovingScene scene(int(state.range(0)));
  float sum = 0;
  for (auto _ : state) {
    scene.step([&](const MovingSprite&, whisk::Vec2 bl, whisk::Vec2, whisk::Vec2, whisk::Vec2 tr) { sum += bl.x + tr.y; });
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_SceneStepOnly)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhiskRenderer)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SDLRenderGeometryGLES2)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SDLRenderGeometrySoftware)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
