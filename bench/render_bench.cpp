// Render benchmark: N textured, rotated, tinted, moving quads from one texture, their corners computed on the
// CPU every frame as nodes will do, drawn through whisk's Renderer on a GL ES 2 context of SDL's offscreen
// video driver (Mesa's software GL), and the same scene through SDL2's own renderer (SDL_RenderGeometry) on
// its GL ES 2 back end and on its software back end. Measures the CPU time of a frame's submission: for the
// GL cases the frame ends with glFlush, and the glFinish that waits for rasterisation is outside the timing.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/AffineTransform.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kTextureSize = 32;
constexpr float kQuadSize = 24;

struct Sprite {
  whisk::Vec2 position, velocity;
  float angle, spin;
  whisk::Color4B tint;
};

// The moving scene both renderers draw.
class Scene {
 public:
  explicit Scene(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < count; ++i) {
      sprites_.push_back({{unit(random) * kWidth, unit(random) * kHeight},
                          {unit(random) * 4 - 2, unit(random) * 4 - 2},
                          unit(random) * 6.28f,
                          unit(random) * 0.1f - 0.05f,
                          {uint8_t(unit(random) * 255), uint8_t(unit(random) * 255), uint8_t(unit(random) * 255), 255}});
    }
  }

  // Moves every sprite one step and hands its four corners (bottom-left, bottom-right, top-left, top-right)
  // to `emit`, as a node's transform would.
  template <typename Emit>
  void step(Emit&& emit) {
    for (Sprite& s : sprites_) {
      s.position += s.velocity;
      if (s.position.x < 0 || s.position.x > kWidth) s.velocity.x = -s.velocity.x;
      if (s.position.y < 0 || s.position.y > kHeight) s.velocity.y = -s.velocity.y;
      s.angle += s.spin;
      float c = std::cos(s.angle), sn = std::sin(s.angle);
      whisk::AffineTransform t{c, sn, -sn, c, s.position.x, s.position.y};
      float h = kQuadSize / 2;
      emit(s, t.apply({-h, -h}), t.apply({h, -h}), t.apply({-h, h}), t.apply({h, h}));
    }
  }

 private:
  std::vector<Sprite> sprites_;
};

std::vector<uint8_t> picture() {
  std::vector<uint8_t> pixels(kTextureSize * kTextureSize * 4);
  for (int i = 0; i < kTextureSize * kTextureSize; ++i) {
    uint8_t a = uint8_t(((i % kTextureSize) ^ (i / kTextureSize)) * 8);
    pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = pixels[i * 4 + 3] = a;
  }
  return pixels;
}

bool startVideo() {
  static bool started = [] {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    return SDL_Init(SDL_INIT_VIDEO) == 0;
  }();
  return started;
}

SDL_Window* openGLWindow() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  return SDL_CreateWindow("render_bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

void BM_WhiskRenderer(benchmark::State& state) {
  if (!startVideo()) return state.SkipWithError("SDL video does not start");
  SDL_Window* window = openGLWindow();
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return state.SkipWithError("no GL ES 2 context");
  {
    std::unique_ptr<whisk::Renderer> renderer = whisk::Renderer::create();
    std::vector<uint8_t> pixels = picture();
    whisk::RefPtr<whisk::Texture2D> texture = whisk::Texture2D::create(pixels.data(), kTextureSize, kTextureSize);
    if (!renderer || !texture) return state.SkipWithError("renderer does not start");
    renderer->setScreenView(kWidth, kHeight, whisk::Rect(0, 0, kWidth, kHeight));
    Scene scene(int(state.range(0)));
    whisk::DrawState drawState{texture};
    // How much of the frame is whisk's own submission, before GL (and llvmpipe's vertex work) is called.
    double submitSeconds = 0;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      renderer->beginFrame();
      renderer->clear({0, 0, 0, 1});
      scene.step([&](const Sprite& s, whisk::Vec2 bl, whisk::Vec2 br, whisk::Vec2 tl, whisk::Vec2 tr) {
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

// SDL's renderer on `renderer`; `finish` waits for the GPU when there is one (outside the timing).
void drawWithSDL(benchmark::State& state, SDL_Renderer* renderer, bool finish) {
  std::vector<uint8_t> pixels = picture();
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kTextureSize, kTextureSize);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), kTextureSize * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  Scene scene(int(state.range(0)));
  const int indices[6] = {0, 1, 2, 2, 1, 3};
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    scene.step([&](const Sprite& s, whisk::Vec2 bl, whisk::Vec2 br, whisk::Vec2 tl, whisk::Vec2 tr) {
      SDL_Color color{s.tint.r, s.tint.g, s.tint.b, s.tint.a};
      // SDL's y axis points down.
      SDL_Vertex vertices[4] = {{{bl.x, kHeight - bl.y}, color, {0, 1}}, {{br.x, kHeight - br.y}, color, {1, 1}},
                                {{tl.x, kHeight - tl.y}, color, {0, 0}}, {{tr.x, kHeight - tr.y}, color, {1, 0}}};
      SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
    });
    SDL_RenderFlush(renderer);
    if (finish) {
      glFlush();
      state.PauseTiming();
      glFinish();
      state.ResumeTiming();
    }
  }
  SDL_DestroyTexture(texture);
}

void BM_SDLRenderGeometryGLES2(benchmark::State& state) {
  if (!startVideo()) return state.SkipWithError("SDL video does not start");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  SDL_Window* window = openGLWindow();
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return state.SkipWithError("no SDL GL ES 2 renderer");
  drawWithSDL(state, renderer, true);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}

void BM_SDLRenderGeometrySoftware(benchmark::State& state) {
  if (!startVideo()) return state.SkipWithError("SDL video does not start");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) return state.SkipWithError("no SDL software renderer");
  // Software rasterisation happens on this thread, so it is part of the measured time.
  drawWithSDL(state, renderer, false);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// The scene update alone (moving sprites, computing corners), the part both renderers share.
void BM_SceneStepOnly(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  float sum = 0;
  for (auto _ : state) {
    scene.step([&](const Sprite&, whisk::Vec2 bl, whisk::Vec2, whisk::Vec2, whisk::Vec2 tr) { sum += bl.x + tr.y; });
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_SceneStepOnly)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhiskRenderer)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SDLRenderGeometryGLES2)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SDLRenderGeometrySoftware)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
