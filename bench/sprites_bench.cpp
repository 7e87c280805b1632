// Sprite benchmark: N sprites showing frames of one atlas, rotated, tinted and moved every frame by setting
// their node properties, drawn by the director's frame loop through the SceneRenderer (update, visit, batch
// building and GL submission) on a GL ES 2 context of SDL's offscreen video driver (Mesa's software GL);
// and in the same run the same moving scene through SDL2's renderer (SDL_RenderGeometry, GL ES 2 back end).
// CPU time per frame: each frame ends with glFlush; the glFinish that waits for rasterisation is untimed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/MovingScene.h"
#include "engine/director/Director.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/scene2d/Sprite.h"

namespace {

// The atlas: a 64 × 64 picture holding four 32 × 32 frames.
constexpr int kAtlasSize = 64;
constexpr int kFrameSize = 32;

bench::UvRect frameUv(size_t index) {
  float u = float(index % 2) * 0.5f, v = float(index / 2 % 2) * 0.5f;
  return {u, v, u + 0.5f, v + 0.5f};
}

void BM_WhiskSprites(benchmark::State& state) {
  if (!bench::startVideo()) return state.SkipWithError("SDL video does not start");
  SDL_Window* window = bench::openGLWindow("sprites_bench");
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return state.SkipWithError("no GL ES 2 context");
  {
    std::unique_ptr<whisk::SceneRenderer> sceneRenderer = whisk::SceneRenderer::create();
    std::vector<uint8_t> pixels = bench::checkPicture(kAtlasSize);
    whisk::RefPtr<whisk::Texture2D> atlas = whisk::Texture2D::create(pixels.data(), kAtlasSize, kAtlasSize);
    if (!sceneRenderer || !atlas) return state.SkipWithError("renderer does not start");
    whisk::Director* director = whisk::Director::getInstance();
    director->setFrameSize(whisk::Size(bench::kWidth, bench::kHeight));
    director->setDesignResolutionSize(bench::kWidth, bench::kHeight, whisk::ResolutionPolicy::noBorder);
    director->setClearColor({0, 0, 0, 1});
    sceneRenderer->attachToDirector();

    std::vector<whisk::RefPtr<whisk::SpriteFrame>> frames;
    for (int i = 0; i < 4; ++i) {
      whisk::Rect rect(float(i % 2 * kFrameSize), float(i / 2 * kFrameSize), kFrameSize, kFrameSize);
      frames.emplace_back(whisk::SpriteFrame::create(atlas, rect));
    }
    bench::MovingScene moving(int(state.range(0)));
    whisk::Scene* scene = whisk::Scene::create();
    std::vector<whisk::Sprite*> sprites;
    moving.move([&](size_t i, const bench::MovingSprite& s) {
      whisk::Sprite* sprite = whisk::Sprite::createWithSpriteFrame(frames[i % 4]);
      sprite->setScale(bench::kQuadSize / kFrameSize);
      sprite->setColor({s.tint.r, s.tint.g, s.tint.b});
      scene->addChild(sprite);
      sprites.push_back(sprite);
    });
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);  // the scene starts before the timing

    double updateSeconds = 0;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      moving.move([&](size_t i, const bench::MovingSprite& s) {
        sprites[i]->setPosition(s.position);
        sprites[i]->setRotation(-whisk::radiansToDegrees(s.angle));  // nodes turn clockwise
      });
      updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      director->mainLoop(1.0f / 60);
      glFlush();
      state.PauseTiming();
      glFinish();
      state.ResumeTiming();
    }
    const whisk::RenderStatistics& statistics = sceneRenderer->renderer().statistics();
    state.counters["drawCalls"] = statistics.drawCalls;
    state.counters["quads"] = statistics.quads;
    state.counters["updateMs"] = 1000 * updateSeconds / double(state.iterations());
    director->reset();
    frames.clear();
    atlas = nullptr;
    whisk::AutoreleasePool::current().drain();
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

void BM_SDLSprites(benchmark::State& state) {
  bench::drawWithSDLGLES2(state, bench::checkPicture(kAtlasSize), kAtlasSize, frameUv);
}

BENCHMARK(BM_WhiskSprites)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SDLSprites)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
